// A case's scratch folder, and RetroArch playing the core headless, for the core's tests.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"

// A scratch folder of its own for a case, named after it, empty; `prefix` keeps one test
// program's folders from another's, which ctest runs at the same time.
inline std::string Scratch(const std::string& prefix, std::string name) {
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  const std::string dir = ::testing::TempDir() + prefix + name;
  RunCommand("rm -rf '" + dir + "' && mkdir -p '" + dir + "'");
  return dir;
}

inline bool HaveFfmpeg() { return RunCommand("command -v ffmpeg").status == 0; }

// What RetroArch did: its run, and its screenshot after the last frame as 24-bit RGB rows
// (`converted` the status of that conversion).
struct RetroArchRun {
  CommandResult run;
  int converted = -1;
  std::string screenshot;
};

// RetroArch on its null drivers, its home and its retroarch.cfg in `dir`, plays `core` (a path,
// or a name its cores folder has) for `frames` frames from the working directory `cwd`, and
// saves its screenshot there as shot.png. `settings` are its lines of retroarch.cfg besides the
// drivers; `more` goes at the end of its command line. Where the environment has no session bus
// it is given one of its own (dbus-run-session, when installed).
inline RetroArchRun RunRetroArch(const std::string& dir, const std::string& cwd, const std::string& core, long frames,
                                 const std::string& settings, const std::string& more = "") {
  const bool needBus = RunCommand("command -v dbus-run-session").status == 0 && !std::getenv("DBUS_SESSION_BUS_ADDRESS");
  {
    std::ofstream config(dir + "/retroarch.cfg");
    config << "video_driver = \"null\"\naudio_driver = \"null\"\ninput_driver = \"null\"\n"
              "joypad_driver = \"null\"\nmenu_driver = \"null\"\nconfig_save_on_exit = \"false\"\n"
           << settings;
  }
  RetroArchRun r;
  r.run = RunCommand("cd '" + cwd + "' && HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir + "/home' timeout 120 " +
                     (needBus ? "dbus-run-session -- " : "") + "retroarch --config='" + dir + "/retroarch.cfg' -L '" +
                     core + "' --max-frames=" + std::to_string(frames) +
                     " --max-frames-ss --max-frames-ss-path=shot.png " + more);
  if (r.run.status != 0) return r;
  r.converted = RunCommand("ffmpeg -v error -y -i '" + cwd + "/shot.png' -f rawvideo -pix_fmt rgb24 '" + dir +
                           "/shot.rgb'")
                    .status;
  if (r.converted == 0) r.screenshot = ReadFile(dir + "/shot.rgb");
  return r;
}
