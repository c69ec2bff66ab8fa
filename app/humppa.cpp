// humppa: plays the show in a window with sound; with --reel, the extra reel instead; with
// --terminal, in the terminal.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/data_folder.h"
#include "app/moment.h"
#include "app/timeline.h"
#include "show/show.h"
#include "platform/console.h"
#include "platform/controls.h"
#include "platform/music.h"
#include "platform/sdl/window.h"
#include "platform/terminal/terminal.h"
#include "platform/virtual/replay.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"

#ifndef HUMPPA_VERSION
#define HUMPPA_VERSION "unknown"
#endif

namespace {

// What the command line asks for. An option of the table below sets one field.
struct Settings {
  std::string data;  // empty: look for the data
  std::string trace;
  bool fullscreen = false;
  bool reel = false;
  bool terminal = false;
  int start = -1;  // -1: from the start, playing
  bool paused = false;
  std::string graphics;  // empty: not given
  bool help = false;
  bool version = false;
};

// The program ends with `status` after one line on standard error (main returns it).
[[noreturn]] void Fail(const std::string& message, int status) {
  std::fprintf(stderr, "humppa: %s\n", message.c_str());
  throw ProgramExit{status};
}

// One option: its name, the name of its value (null for a flag), its line of help (a '\n'
// starts a further line), and what it sets.
struct Option {
  const char* name;
  const char* value;
  const char* help;
  void (*apply)(Settings& settings, const char* value);
};

const Option kOptions[] = {
    {"--data", "DIR",
     "the folder of the show's pictures and module (default:\n"
     "the working directory when it holds them, else the data\n"
     "folder the build made)",
     [](Settings& s, const char* v) { s.data = v; }},
    {"--fullscreen", nullptr, "start full screen", [](Settings& s, const char*) { s.fullscreen = true; }},
    {"--trace", "FILE",
     "one line per event, as humppa-run writes it, stamped with\n"
     "the real ticks: present, wait, key, scene, end (with the\n"
     "frames drawn and skipped), exit",
     [](Settings& s, const char* v) { s.trace = v; }},
    {"--reel", nullptr, "play the extra reel (the 3D engine's objects) instead of\n"
     "the show", [](Settings& s, const char*) { s.reel = true; }},
    {"--terminal", nullptr,
     "play in this terminal: half-block pictures in 24-bit colour\n"
     "(256 colours where COLORTERM does not say truecolor), sound\n"
     "as in the window",
     [](Settings& s, const char*) { s.terminal = true; }},
    {"--start", "TIME",
     "start at that moment, as the page's ?t= does: a tick (1500),\n"
     "seconds (62.5s) or m:ss (1:02.5); seconds go to the nearest\n"
     "tick (24 a second), a half tick up",
     [](Settings& s, const char* v) {
       const auto tick = ParseMoment(v);
       if (!tick) Fail(std::string("bad --start ") + v + ", expected " + kMomentForms, 2);
       s.start = *tick;
     }},
    {"--paused", nullptr, "start paused there (or at the very start)",
     [](Settings& s, const char*) { s.paused = true; }},
    {"--graphics", "MODE",
     "with --terminal, how the pictures are shown: auto (the\n"
     "default: kitty's graphics or sixel where the terminal\n"
     "answers that it has them, else half blocks), kitty, sixel\n"
     "or blocks",
     [](Settings& s, const char* v) { s.graphics = v; }},
    {"--help", nullptr, "this text", [](Settings& s, const char*) { s.help = true; }},
    {"--version", nullptr, "the program's version and the libraries it plays with",
     [](Settings& s, const char*) { s.version = true; }},
};

const char kKeys[] =
    "Keys in the window:\n"
    "  Esc                 during a picture scene: ends the show\n"
    "  any other key       ends the running scene; at the end the show waits for\n"
    "                      two keys\n"
    "  F12 or Ctrl+F5      a screenshot of the window, humppa-NNNN.png beside the\n"
    "                      program\n"
    "  Alt+Enter or F11    full screen on and off\n"
    "  the close button    quits at once\n"
    "  Pause or Ctrl+P     pause, and play on\n"
    "  Ctrl+Left, Ctrl+B   five seconds back\n"
    "  Ctrl+Right, Ctrl+F  five seconds on\n"
    "  Ctrl+PageUp, Ctrl+U\n"
    "                      this scene's start (near a start, the one before)\n"
    "  Ctrl+PageDown, Ctrl+D\n"
    "                      the next scene's start\n"
    "  Ctrl+Home, Ctrl+A   the start\n"
    "  Ctrl+N or Ctrl+.    paused: one tick (1/24 s) on\n"
    "The player's keys (Pause and these Ctrl keys) never reach the show; Ctrl with\n"
    "other letters is the show's. The window shows a progress bar while paused or\n"
    "seeking; the show's last screen stays in it until a key or for five seconds.\n"
    "Keys in the terminal (--terminal):\n"
    "  Esc                 during a picture scene: ends the show, once nothing\n"
    "                      follows it for a tenth of a second\n"
    "  any other key       ends the running scene; at the end the show waits for\n"
    "                      two keys\n"
    "  Ctrl-C              quits at once\n"
    "  Ctrl-L              draws the whole screen again\n"
    "  Ctrl-Z              stops the program as a shell job (fg goes on)\n"
    "  Ctrl+P              pause, and play on\n"
    "  Ctrl+B, Ctrl+Left   five seconds back\n"
    "  Ctrl+F, Ctrl+Right  five seconds on\n"
    "  Ctrl+U, Ctrl+PageUp this scene's start (near a start, the one before)\n"
    "  Ctrl+D, Ctrl+PageDown\n"
    "                      the next scene's start\n"
    "  Ctrl+A, Ctrl+Home   the start\n"
    "  Ctrl+N              paused: one tick (1/24 s) on\n"
    "A terminal always sends the Ctrl+letters, Ctrl with the arrows, Home and the\n"
    "page keys where it sends xterm's sequences for them. The terminal shows the\n"
    "player's line in its last row while paused or seeking.\n";

void PrintHelp() {
  std::printf("usage: humppa [options]\nPlays the show in a window with sound; with no display, in this terminal.\n");
  for (const Option& option : kOptions) {
    std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    const char* line = option.help;
    for (;;) {
      const char* end = std::strchr(line, '\n');
      const int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
      std::printf("%-22s%.*s\n", left.c_str(), length, line);
      if (!end) break;
      left.clear();
      line = end + 1;
    }
  }
  std::fputs(kKeys, stdout);
  std::printf("The show is %s long (%s on the timeline, to where its music ends), then it\n"
              "waits for two keys; the reel is %s.\n",
              SecondsOfTick(kShowLength).c_str(), TimeOfTick(kShowLength).c_str(), SecondsOfTick(kReelLength).c_str());
}

void PrintVersion() {
  std::printf("humppa %s\nlibxmp %s, SDL %s\n", HUMPPA_VERSION, Music::LibraryVersion(), SdlVersion().c_str());
}

// Options as "--name value" or "--name=value".
Settings Parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; i++) {
    std::string name = argv[i];
    const char* value = nullptr;
    std::string inlineValue;
    if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
      value = inlineValue.c_str();
    }
    if (name == "-h") name = "--help";
    const Option* option = nullptr;
    for (const Option& o : kOptions)
      if (name == o.name) option = &o;
    if (!option) Fail("unknown option " + std::string(argv[i]) + " (see --help)", 2);
    if (option->value && !value) {
      if (i + 1 >= argc) Fail(name + " needs a value (see --help)", 2);
      value = argv[++i];
    } else if (!option->value && value) {
      Fail(name + " takes no value (see --help)", 2);
    }
    option->apply(settings, value);
  }
  return settings;
}

// Where a window can open: an X or Wayland display, or a video driver named for SDL. Without
// one SDL may still open a window nobody sees, and the show would wait for its keys for ever.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

bool HasTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// Output files are named relative to where the program was started, not to the data folder.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

int Run(int argc, char** argv) {
  Settings settings = Parse(argc, argv);
  if (settings.help) {
    PrintHelp();
    return 0;
  }
  if (settings.version) {
    PrintVersion();
    return 0;
  }
  // A trace the program would not write must not look written.
  if (settings.terminal && !settings.trace.empty()) Fail("--trace is written by the window only, not with --terminal", 2);
  GraphicsChoice graphics = GraphicsChoice::kAuto;
  if (!settings.graphics.empty() && !ParseGraphics(settings.graphics, graphics))
    Fail("--graphics takes auto, kitty, sixel or blocks, not " + settings.graphics, 2);
  if (!settings.terminal && !settings.graphics.empty()) Fail("--graphics is for the terminal, with --terminal", 2);
  WindowOptions window;
  window.fullscreen = settings.fullscreen;
  window.tracePath = Absolute(settings.trace);
  // The terminal program reads keys from standard input and draws on standard output; with
  // either elsewhere it would play unseen, or never end.
  if (settings.terminal && !HasTerminal())
    Fail(std::string("--terminal needs a terminal on standard input and output; ") +
             (isatty(STDIN_FILENO) ? "standard output" : "standard input") + " is not one",
         2);
  const int length = settings.reel ? kReelLength : kShowLength;
  if (settings.start > length)
    Fail("--start " + SecondsOfTick(settings.start) + " (tick " + std::to_string(settings.start) + ") is past the " +
             (settings.reel ? "reel" : "show") + "'s end at " + SecondsOfTick(length) + " (tick " +
             std::to_string(length) + ")",
         2);
  EnterDataFolder(settings.data, "humppa", settings.reel);
  if (!settings.terminal && !HasDisplay()) {
    const std::string none = "no display for the window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (!HasTerminal()) Fail(none + " and no terminal to play in; humppa-run plays the show headless", 2);
    if (!settings.trace.empty()) Fail(none + "; --trace is written by the window only", 2);
    std::fprintf(stderr, "humppa: %s: playing in this terminal\n", none.c_str());
    settings.terminal = true;
  }
  UseTimeline(settings.reel);
  // The backends start their clocks paused when the player is.
  ThePlayer().SetPaused(settings.paused);
  LiveBackend* live;
  if (settings.terminal) {
    // HUMPPA_TERMINAL_VIRTUAL: the terminal's tests, on the virtual machine's clock.
    const char* test = std::getenv("HUMPPA_TERMINAL_VIRTUAL");
    live = &StartTerminalBackend(test ? &DefaultVirtualBackend() : nullptr, test, graphics);
  } else {
    live = &StartWindowBackend(window);
  }
  // The show's first step takes the seek (a seek to 0 shows the player's bar there, paused).
  if (settings.start >= 0 || settings.paused) ThePlayer().Seek(std::max(settings.start, 0));
  ExitProgram(settings.reel ? PlayShow(*live, reel::kCalls) : PlayShow(*live, show::kCalls));
}

}  // namespace

int main(int argc, char** argv) {
  return RunProgram([&] { return Run(argc, argv); });
}
