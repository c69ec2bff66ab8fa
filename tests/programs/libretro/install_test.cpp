// The core as a frontend's install holds it: it finds its data from the system folder or its own
// file and never changes the working directory, refuses to load without its data, says when its
// music cannot be played, declares its option in either interface, carries no path of the
// machine that built it, its .info describes it, and RetroArch plays it from its cores and info
// folders with save states.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend.h"
#include "scratch_and_retroarch.h"
#include "platform/data_path.h"
#include "tests/support/run_command.h"

namespace {

const std::string kCore = HUMPPA_CORE;
const std::string kInfo = HUMPPA_CORE_INFO;
const std::string kData = HUMPPA_DATA_DIR;

// A scratch folder of its own for a case, named after it, empty.
std::string Scratch(const std::string& name) { return ::Scratch("libretro_install_", name); }

std::string WorkingDirectory() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) ? here : "";
}

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? real : path;
}

// The build's data set copied into `folder` (made when missing).
void CopyData(const std::string& folder) {
  ASSERT_EQ(RunCommand("mkdir -p '" + folder + "' && cp '" + kData + "'/*.PCX '" + kData + "/humppa.xm' '" + folder + "/'")
                .status,
            0);
}

// A copy of the core alone in `dir`/cores, with no data folder beside it, as an install has it.
std::string CoreAlone(const std::string& dir) {
  const std::string core = dir + "/cores/humppa_libretro.so";
  EXPECT_EQ(RunCommand("mkdir -p '" + dir + "/cores' && cp '" + kCore + "' '" + core + "'").status, 0);
  return core;
}

// The key = "value" (or key = number) lines of a .info file.
std::map<std::string, std::string> ReadInfo(const std::string& path) {
  std::map<std::string, std::string> info;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find(" = ");
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string value = line.substr(eq + 3);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    info[line.substr(0, eq)] = value;
  }
  return info;
}

// Runs `body` with the working directory at `folder`, and goes back after it.
template <typename F>
void InFolder(const std::string& folder, F body) {
  const std::string start = WorkingDirectory();
  ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
  body();
  ASSERT_EQ(chdir(start.c_str()), 0) << start;
}

// The list of files the core needs is the data set the build makes, no more and no less.
TEST(LibretroInstall, DataFilesAreTheBuildsDataSet) {
  const CommandResult listing = RunCommand("ls -1 '" + kData + "'");
  ASSERT_EQ(listing.status, 0);
  std::vector<std::string> made;
  std::istringstream in(listing.out);
  for (std::string name; std::getline(in, name);) made.push_back(name);
  std::vector<std::string> needed = DataFiles();
  std::sort(made.begin(), made.end());
  std::sort(needed.begin(), needed.end());
  EXPECT_EQ(made, needed);
}

// Wherever the data set is found, loading, playing and unloading the core leave the frontend's
// working directory where it was, and the show's pictures and module load from the data folder,
// not from the working directory (an empty folder here).
TEST(LibretroInstall, LeavesTheWorkingDirectoryAlone) {
  const struct {
    const char* name;
    const char* dataIn;   // under the system folder, "" for the folder itself; null: none there
    bool coreAlone;       // a copy of the core with no data/ folder beside it
  } cases[] = {
      {"in the system folder's humppa folder", "/humppa", true},
      {"in the system folder itself", "", true},
      {"in the data folder beside the core", nullptr, false},
  };
  for (const auto& c : cases) {
    const std::string dir = Scratch(c.name);
    const std::string system = dir + "/system", cwd = dir + "/cwd";
    ASSERT_EQ(RunCommand("mkdir -p '" + system + "' '" + cwd + "'").status, 0);
    const std::string here = RealPath(cwd);
    if (c.dataIn) CopyData(system + c.dataIn);
    const std::string core = c.coreAlone ? CoreAlone(dir) : kCore;
    const std::string expected = c.dataIn ? system + c.dataIn : RealPath(kData);
    InFolder(cwd, [&] {
      Frontend f;
      f.systemFolder = system;
      ASSERT_TRUE(f.Load(core)) << c.name << ": " << f.Error();
      EXPECT_EQ(WorkingDirectory(), here) << c.name << ", after the load";
      EXPECT_NE(f.LogText().find("playing the data set in " + expected + "\n"), std::string::npos)
          << c.name << ": " << f.LogText();
      // Past the loading of the pictures of the first picture scenes.
      f.RunTo(2000);
      EXPECT_FALSE(f.ShutdownAsked()) << c.name << ": " << f.LogText();
      EXPECT_EQ(f.Width(), 320) << c.name;
      EXPECT_FALSE(std::all_of(f.Sound().begin(), f.Sound().end(), [](std::int16_t s) { return s == 0; }))
          << c.name << ": the module was not found";
      EXPECT_EQ(WorkingDirectory(), here) << c.name << ", while it plays";
      f.Unload();
      EXPECT_EQ(WorkingDirectory(), here) << c.name << ", after the unload";
    });
  }
}

// Without the whole data set the load is refused, with a line in the log that names what is
// missing and every folder looked in; a data set in the working directory is not taken.
TEST(LibretroInstall, RefusesToLoadWithoutItsData) {
  const struct {
    const char* name;
    const char* dataIn;     // under the system folder; "cwd": in the working directory; null: none
    const char* removed;    // a file taken out of it
    const char* folderFor;  // a file replaced by a folder of its name
    std::vector<std::string> said;  // besides the folders looked in ("%s": the system folder)
  } cases[] = {
      {"no data anywhere", nullptr, nullptr, nullptr, {"no data set found (humppa.xm, AIJAT.PCX, ELEET.PCX and 32 more)"}},
      {"a data set only in the working directory", "cwd", nullptr, nullptr, {"no data set found"}},
      {"a picture missing", "/humppa", "TULM.PCX", nullptr, {"%s/humppa lacks TULM.PCX"}},
      {"the music missing", "/humppa", "humppa.xm", nullptr, {"%s/humppa lacks humppa.xm"}},
      {"a folder for a picture", "/humppa", nullptr, "KONE.PCX", {"lacks KONE.PCX (a folder, not a regular file)"}},
      {"a picture missing in the system folder itself", "", "VALMUS.PCX", nullptr, {"%s lacks VALMUS.PCX"}},
  };
  for (const auto& c : cases) {
    const std::string dir = Scratch(c.name);
    const std::string system = dir + "/system", cwd = dir + "/cwd";
    ASSERT_EQ(RunCommand("mkdir -p '" + system + "' '" + cwd + "'").status, 0);
    const std::string data = !c.dataIn ? "" : std::strcmp(c.dataIn, "cwd") == 0 ? cwd : system + c.dataIn;
    if (!data.empty()) CopyData(data);
    if (c.removed) {
      ASSERT_EQ(std::remove((data + "/" + c.removed).c_str()), 0) << c.name;
    }
    if (c.folderFor) {
      ASSERT_EQ(RunCommand("cd '" + data + "' && rm " + c.folderFor + " && mkdir " + c.folderFor).status, 0) << c.name;
    }
    const std::string core = CoreAlone(dir);
    InFolder(cwd, [&] {
      Frontend f;
      f.systemFolder = system;
      EXPECT_FALSE(f.Load(core)) << c.name;
      const std::string& log = f.LogText();
      EXPECT_NE(log.find("looked in " + system + "/humppa, " + system + " and " + dir + "/cores/data"), std::string::npos)
          << c.name << ": " << log;
      for (std::string said : c.said) {
        if (const std::size_t at = said.find("%s"); at != std::string::npos) said.replace(at, 2, system);
        EXPECT_NE(log.find(said), std::string::npos) << c.name << ": " << log;
      }
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": one line: " << log;
      EXPECT_EQ(WorkingDirectory(), RealPath(cwd)) << c.name;
    });
  }
}

// The .info lists every data file as a firmware entry in the system folder's humppa/ folder, and
// each is needed: the load is refused without it, and the line names it.
TEST(LibretroInstall, EveryFirmwareEntryIsNeeded) {
  const auto info = ReadInfo(kInfo);
  const std::vector<std::string>& files = DataFiles();
  ASSERT_EQ(info.count("firmware_count"), 1u);
  ASSERT_EQ(info.at("firmware_count"), std::to_string(files.size()));
  const std::string dir = Scratch("firmware");
  const std::string system = dir + "/system";
  CopyData(system + "/humppa");
  const std::string core = CoreAlone(dir);
  for (std::size_t i = 0; i < files.size(); i++) {
    const std::string entry = "firmware" + std::to_string(i);
    EXPECT_EQ(info.count(entry + "_desc"), 1u) << entry;
    ASSERT_EQ(info.count(entry + "_path"), 1u) << entry;
    EXPECT_EQ(info.at(entry + "_path"), "humppa/" + files[i]) << entry;
    EXPECT_EQ(info.count(entry + "_opt") ? info.at(entry + "_opt") : "", "false") << entry;
    const std::string path = system + "/" + info.at(entry + "_path");
    ASSERT_EQ(std::rename(path.c_str(), (path + ".away").c_str()), 0) << path;
    Frontend f;
    f.systemFolder = system;
    EXPECT_FALSE(f.Load(core)) << files[i];
    EXPECT_NE(f.LogText().find(system + "/humppa lacks " + files[i]), std::string::npos) << f.LogText();
    f.Unload();
    ASSERT_EQ(std::rename((path + ".away").c_str(), path.c_str()), 0) << path;
  }
  Frontend whole;
  whole.systemFolder = system;
  EXPECT_TRUE(whole.Load(core)) << whole.Error();
}

// A module that cannot be played is said in the log at the load; the show plays on in silence.
TEST(LibretroInstall, SaysWhenItsMusicCannotBePlayed) {
  const struct {
    const char* name;
    const char* contents;
    const char* why;
  } cases[] = {
      {"text in place of the module", "not a module\n", "not a module format the player knows"},
      {"an empty module", "", "the file is empty"},
  };
  for (const auto& c : cases) {
    const std::string dir = Scratch(c.name);
    const std::string data = dir + "/system/humppa";
    CopyData(data);
    {
      std::ofstream module(data + "/humppa.xm", std::ios::binary | std::ios::trunc);
      module << c.contents;
    }
    Frontend f;
    f.systemFolder = dir + "/system";
    ASSERT_TRUE(f.Load(kCore)) << c.name << ": " << f.Error();
    EXPECT_NE(f.LogText().find("the music " + data + "/humppa.xm cannot be played (" + c.why + ")"), std::string::npos)
        << c.name << ": " << f.LogText();
    f.RunTo(400);
    EXPECT_FALSE(f.ShutdownAsked()) << c.name;
    EXPECT_TRUE(std::all_of(f.Sound().begin(), f.Sound().end(), [](std::int16_t s) { return s == 0; })) << c.name;
  }
  Frontend whole;
  ASSERT_TRUE(whole.Load(kCore)) << whole.Error();
  EXPECT_EQ(whole.LogText().find("the music"), std::string::npos) << whole.LogText();
}

// The option is declared with the second version of the core options where the frontend has it,
// else as a variable of the first interface; its values and default are the same either way.
TEST(LibretroInstall, DeclaresItsOptionInEitherInterface) {
  const struct {
    unsigned version;
    unsigned call;
  } cases[] = {
      {0, RETRO_ENVIRONMENT_SET_VARIABLES},
      {1, RETRO_ENVIRONMENT_SET_VARIABLES},
      {2, RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2},
      {3, RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2},
  };
  for (const auto& c : cases) {
    Frontend f;
    f.optionsVersion = c.version;
    ASSERT_TRUE(f.Load(kCore)) << f.Error();
    const Frontend::Option& option = f.DeclaredOption();
    EXPECT_EQ(option.call, c.call) << "version " << c.version;
    EXPECT_EQ(option.key, "humppa_sequence") << "version " << c.version;
    EXPECT_EQ(option.values, (std::vector<std::string>{"show", "reel"})) << "version " << c.version;
    EXPECT_EQ(option.defaultValue, "show") << "version " << c.version;
  }
  EXPECT_EQ(ReadInfo(kInfo)["core_options_version"], "2.0");
}

// What the frontend's core list shows and decides by: a licence, save states it may use for
// run-ahead and rewind, no content needed.
TEST(LibretroInstall, InfoDescribesTheCore) {
  auto info = ReadInfo(kInfo);
  EXPECT_FALSE(info["license"].empty());
  EXPECT_EQ(info["license"].find("README"), std::string::npos) << info["license"];
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"savestate", "true"},        {"savestate_features", "deterministic"}, {"supports_no_game", "true"},
               {"core_options", "true"},     {"needs_fullpath", "false"},             {"corename", "humppa"}};
  for (const auto& c : cases) EXPECT_EQ(info[c.key], c.value) << c.key;
}

// The core is copied to other machines: neither the source tree's path nor the build folder's is
// anywhere in it (a data folder compiled in, debug information, file names).
TEST(LibretroInstall, NoPathOfTheBuildMachineInTheCore) {
  if (RunCommand("command -v strings").status != 0) GTEST_SKIP() << "strings (binutils) is not installed";
  const CommandResult strings = RunCommand("strings -a '" + kCore + "'");
  ASSERT_EQ(strings.status, 0);
  for (const std::string& path : {RealPath(HUMPPA_SOURCE_DIR), RealPath(HUMPPA_BUILD_DIR), std::string(HUMPPA_SOURCE_DIR),
                                 std::string(HUMPPA_BUILD_DIR)}) {
    const std::size_t at = strings.out.find(path);
    EXPECT_EQ(at, std::string::npos) << path << " is in the core: "
                                     << strings.out.substr(at == std::string::npos ? 0 : at, 120);
  }
}

// RetroArch plays the core installed as the README says (the .so in its cores folder, where
// `-L humppa` finds it, the .info in its info folder, the data set in its system folder), headless on its null drivers, from an
// empty working directory: it loads a state of our frontend's at the start (its picture later is
// our frontend's), saves one (save states are allowed, not disabled for want of the .info), and
// writes its screenshot where its own working directory is, with nothing added to the data set.
TEST(LibretroInstall, RetroArchPlaysTheInstalledCoreWithStates) {
  if (RunCommand("command -v retroarch").status != 0) GTEST_SKIP() << "retroarch is not installed";
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string dir = Scratch("retroarch");
  const std::string cores = dir + "/cores", infos = dir + "/info", system = dir + "/system", states = dir + "/states",
                    cwd = dir + "/cwd";
  ASSERT_EQ(RunCommand("mkdir -p '" + cores + "' '" + infos + "' '" + states + "' '" + cwd + "' && cp '" + kCore + "' '" +
                       cores + "/' && cp '" + kInfo + "' '" + infos + "/'")
                .status,
            0);
  CopyData(system + "/humppa");
  constexpr long kStateAt = 2500, kFrames = 100;
  std::vector<unsigned char> ours;
  {
    Frontend f;
    ASSERT_TRUE(f.Load(kCore)) << f.Error();
    f.RunTo(kStateAt);
    const auto state = f.Save();
    ASSERT_FALSE(state.empty());
    std::ofstream out(states + "/humppa.state.auto", std::ios::binary);
    out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
    f.RunTo(kStateAt + kFrames);
    ASSERT_EQ(f.Width(), 320);
    ours = f.PictureRgb();
  }
  const std::string settings = "libretro_directory = \"" + cores + "\"\nlibretro_info_path = \"" + infos + "\"\n"
                               "system_directory = \"" + system + "\"\nsavestate_directory = \"" + states + "\"\n"
                               "savestate_auto_load = \"true\"\nsavestate_file_compression = \"false\"\n"
                               "stdin_cmd_enable = \"true\"\n";
  // Its commands from a file rather than a pipe: all there before it starts, read at its first frame.
  { std::ofstream(dir + "/commands") << "SAVE_STATE\n"; }
  const RetroArchRun ra = RunRetroArch(dir, cwd, "humppa", kFrames, settings, "--verbose <'" + dir + "/commands'");
  const CommandResult& run = ra.run;
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("playing the data set in " + system + "/humppa"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Auto-loading save state from \"" + states + "/humppa.state.auto\" succeeded"), std::string::npos)
      << run.out;
  for (const char* refusal : {"does not support save states", "Savestates disabled", "savestates disabled"})
    EXPECT_EQ(run.out.find(refusal), std::string::npos) << refusal << ": " << run.out;
  EXPECT_NE(ReadFile(states + "/humppa.state").size(), 0u) << "RetroArch saved no state: " << run.out;
  // The data set is as it was copied: RetroArch wrote nothing of its own there.
  const CommandResult left = RunCommand("ls -1A '" + system + "/humppa' | wc -l");
  EXPECT_EQ(std::stoul(left.out), DataFiles().size()) << RunCommand("ls -A '" + system + "/humppa'").out;
  ASSERT_EQ(ra.converted, 0) << "no screenshot in RetroArch's working directory: " << RunCommand("ls -A '" + cwd + "'").out;
  const std::string& theirs = ra.screenshot;
  EXPECT_TRUE(theirs.size() == ours.size() && std::memcmp(theirs.data(), ours.data(), ours.size()) == 0)
      << "RetroArch's picture " << kFrames << " frames after the state differs (" << theirs.size() << " bytes)";
}

}  // namespace
