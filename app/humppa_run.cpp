// humppa-run: plays the show on the virtual machine, headless and deterministic, with
// scripted keys, a simulated frame cost, an event trace, screen captures and a sound file.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/data_folder.h"
#include "app/moment.h"
#include "app/timeline.h"
#include "show/show.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/music.h"
#include "platform/virtual/recording.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"

#ifndef HUMPPA_VERSION
#define HUMPPA_VERSION "unknown"
#endif

namespace {

const char kUsage[] =
    "usage: humppa-run [options]\n"
    "Plays the show on a simulated machine: no window, no sound device, no real clock.\n"
    "  --reel              play the extra reel (the 3D engine's objects) instead of the show\n"
    "  --data DIR          the folder the show runs in (default: the working directory when\n"
    "                      it holds the data, else the data folder the build made)\n"
    "  --keys TICK:KEY,... keys pressed when the tick count reaches TICK; KEY is esc, space,\n"
    "                      enter, a letter or digit, f1..f12, up, down, left or right\n"
    "  --frame-cost MS     simulated milliseconds each frame copy costs (a slow machine);\n"
    "                      fractions allowed: 62.5 is a tick and a half\n"
    "  --trace FILE        one line per event: wait, present, text, mode, key, scene, end, exit\n"
    "  --png TIME:FILE     the screen as that moment comes, as a PNG picture (may be\n"
    "                      repeated)\n"
    "  --wav FILE          the sound of the whole run, 48000 Hz 16-bit stereo\n"
    "  --video FILE        a video of the whole run with its sound, the container chosen by\n"
    "                      the name (.mp4, .mkv, ...): at every display refresh (70 a second)\n"
    "                      it shows exactly what the screen showed; only changed pictures\n"
    "                      are stored, the others are held by their timestamps\n"
    "  --codec NAME        the video's picture codec (* the default):\n"
    "%s"
    "  --scale N           video pictures of 320N x 240N pixels, nearest neighbour, in the\n"
    "                      4:3 shape the screen had (a 320 x 200 pixel is 1.2 times as tall\n"
    "                      as wide); N from 1 to %d, default 2 (640 x 480, as the window);\n"
    "                      at 1 the text screens lose every other pixel column\n"
    "  --start TIME        the outputs begin at that moment, as an unbroken run shows it:\n"
    "                      trace lines from its tick, the sound and the video from that\n"
    "                      moment (--keys still count ticks from the show's start)\n"
    "  --stop TIME         the outputs and the run end at that moment (the trace's last line:\n"
    "                      exit stopped TICK); a moment the run does not reach is refused\n"
    "  --help              this text\n"
    "  --version           the program's version and the module player's\n"
    "A TIME is a tick (1500, 24 a second), seconds (62.5s) or m:ss (1:02.5); seconds go to\n"
    "the nearest tick, a half tick up (tick = floor(seconds * 24 + 1/2)). The show is %s\n"
    "long (tick %d, where its music ends), then it waits for two keys; the reel is %s.\n"
    "Key reads with no scripted key left get a space one simulated second later.\n"
    "With --video or --wav, a progress line on standard error when it is a terminal, and at\n"
    "the end how much of the show was recorded and how much faster than real time it ran.\n"
    "Ctrl-C ends a recording at the next refresh, its files complete up to there.\n"
    "Exit status: the show's (0, or 1 for its own stops); 2 bad options, no data (or a data\n"
    "folder that lacks a picture), or an output that cannot be made (two outputs naming one\n"
    "file among them); 3 a show that does not end; 4 an output that failed during the run,\n"
    "or a --png moment never reached;\n"
    "130 a recording ended by Ctrl-C (or SIGTERM).\n";

volatile std::sig_atomic_t interrupted = 0;
void Interrupt(int) { interrupted = 1; }

constexpr double kTickSeconds = 1.0 / kMomentTicksPerSecond;

// Seconds as a summary says them: hundredths for a short span, so that a tick shows.
std::string Span(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 10 ? "%.2f s" : "%.1f s", seconds);
  return text;
}

// The capture's progress on a terminal and its closing figures.
class Progress : public VirtualBackend::Observer {
public:
  // `from` and `to`: the simulated seconds the outputs cover (a clip's, or to the run's
  // expected end); `length`: the player's length of what plays, in ticks; `what`: its name.
  Progress(const Recording& recording, bool terminal, double from, double to, int length, const char* what)
      : recording_(recording), terminal_(terminal), from_(from), to_(to), length_(length), what_(what),
        start_(Clock::now()), shown_(start_) {}

  void Refreshed(VirtualBackend& b) override {
    if (!terminal_ || b.Refreshes() % 7) return;
    const auto now = Clock::now();
    if (now - shown_ < std::chrono::milliseconds(250)) return;
    shown_ = now;
    // After the show's own text the line starts anew below it: nothing it printed is lost.
    std::fflush(stdout);
    std::fputs(printed_ ? "\n" : "\r", stderr);
    printed_ = false;
    showing_ = true;
    const double real = Seconds(now), shown = Simulated(b);
    const double speed = shown / real;
    const double left = std::max(0.0, to_ - shown) / std::max(speed, 1e-6);
    std::fprintf(stderr, "%-12s tick %5d  %3d%%  %5.0f frames/s  %3.0f s left ", b.Scene().c_str(), b.Ticks(),
                 static_cast<int>(std::clamp(100 * (shown - from_) / (to_ - from_), 0.0, 99.0)),
                 b.Refreshes() / real, left);
    std::fflush(stderr);
  }

  // The show wrote to standard output, on the same terminal perhaps.
  void ScreenChanged(VirtualBackend&, ScreenChange what, int) override {
    if (what == ScreenChange::kPrinted) printed_ = showing_;
  }

  // The closing figures, once the outputs are complete (the recording's end comes first).
  int Ended(VirtualBackend& b, int status) override {
    if (status == Recording::kOutputFailed || status == Recording::kClipRefused || status == Recording::kInterrupted)
      return status;
    std::fflush(stdout);
    if (terminal_ && showing_) std::fputs(printed_ ? "\n" : "\r\033[K", stderr);
    std::fprintf(stderr, "%s\n",
                 Summary(static_cast<double>(recording_.Recorded(b)) / kClockUnitsPerSecond, from_, Simulated(b),
                         b.Ticks(), Seconds(Clock::now()), length_, what_)
                     .c_str());
    return status;
  }

  // The closing line: how much was recorded, from `from` to the run's end at `at` (simulated
  // seconds, tick `endTick`), against the length the player gives what plays (`length` ticks),
  // and how fast the whole run went, a clip's lead-in included, in `real` seconds.
  static std::string Summary(double recorded, double from, double at, int endTick, double real, int length,
                             const char* what) {
    const double whole = length * kTickSeconds;
    char ticks[64];
    std::snprintf(ticks, sizeof ticks, "(tick %d to %d)", static_cast<int>(from / kTickSeconds + 0.5), endTick);
    std::string line = "recorded " + Span(recorded);
    if (from == 0 && endTick > length)
      line += " " + std::string(ticks) + ": the " + what + "'s " + Span(whole) + " and " + Span(at - whole) +
              " of its last screen waiting for keys; in ";
    else
      line += std::string(" of the ") + what + "'s " + Span(whole) + " " + ticks + " in ";
    line += Span(real) + ": ";
    if (from > 0) line += "the run, " + Span(at) + " from the start, ";
    const double speed = at / std::max(real, 1e-6);
    char pace[64];
    if (speed >= 10)
      std::snprintf(pace, sizeof pace, "%.0f times faster than real time", speed);
    else if (speed >= 1)
      std::snprintf(pace, sizeof pace, "%.1f times faster than real time", speed);
    else
      std::snprintf(pace, sizeof pace, "%.2f times as fast as real time", speed);
    return line + pace;
  }

private:
  using Clock = std::chrono::steady_clock;
  double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - start_).count(); }
  static double Simulated(const VirtualBackend& b) {
    return static_cast<double>(b.Now()) / kClockUnitsPerSecond;
  }

  const Recording& recording_;
  bool terminal_;
  double from_, to_;
  int length_;
  const char* what_;
  bool showing_ = false;  // a progress line is on the terminal
  bool printed_ = false;  // and the show printed after it
  Clock::time_point start_, shown_;
};

// A bad command line: main returns 2.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "humppa-run: %s (see --help)\n", message.c_str());
  throw ProgramExit{2};
}

// "TICK:VALUE" -> tick and value, for the scripted keys; false when malformed.
bool SplitTick(const std::string& item, int& tick, std::string& value) {
  const auto colon = item.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  const long t = std::strtol(item.c_str(), &end, 10);
  if (end != item.c_str() + colon || t < 0 || t > 100000000) return false;
  tick = static_cast<int>(t);
  value = item.substr(colon + 1);
  return !value.empty();
}

int Run(int argc, char** argv) {
  UseBackend(&DefaultVirtualBackend());
  // A file grown past the size limit fails its write (and gets our message) instead of
  // killing the runner.
  std::signal(SIGXFSZ, SIG_IGN);
  VirtualBackend::Options options;
  Recording::Options outputs;
  std::string data;
  bool reel = false;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::string codecs;
      for (int c = 0; c < kVideoCodecCount; c++)
        codecs += "                      " + (std::string(kVideoCodecs[c].name) + (c == 0 ? "*" : "") + "        ").substr(0, 9) +
                  kVideoCodecs[c].what + "\n";
      std::printf(kUsage, codecs.c_str(), kMaxVideoScale, SecondsOfTick(kShowLength).c_str(), kShowLength,
                  SecondsOfTick(kReelLength).c_str());
      return 0;
    } else if (arg == "--version") {
      std::printf("humppa-run %s\nlibxmp %s\n", HUMPPA_VERSION, Music::LibraryVersion());
      return 0;
    } else if (arg == "--reel") {
      reel = true;
    } else if (arg == "--data") {
      data = value();
    } else if (arg == "--keys") {
      std::string list = value();
      std::size_t start = 0;
      while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        int tick;
        std::string name;
        if (!SplitTick(list.substr(start, comma - start), tick, name)) Fail("bad key entry in " + list);
        const std::uint16_t word = KeyWordOfName(name);
        if (!word) Fail("unknown key " + name);
        options.keys.emplace_back(tick, word);
        start = comma + 1;
      }
    } else if (arg == "--frame-cost") {
      const std::string v = value();
      char* end = nullptr;
      const double ms = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end || !(ms >= 0 && ms <= 60000)) Fail("bad frame cost " + v);
      // Simulated time counts in 1/336 ms: 62.5 ms is exactly a tick and a half.
      options.frameCostUnits = static_cast<std::int64_t>(ms * (kClockUnitsPerSecond / 1000) + 0.5);
    } else if (arg == "--trace") {
      outputs.tracePath = value();
    } else if (arg == "--png") {
      int tick;
      std::string file;
      const std::string entry = value();
      if (!SplitMoment(entry, tick, file))
        Fail("bad --png entry " + entry + ", expected TIME:FILE with TIME " + kMomentForms);
      // The screen is taken as a tick comes; the first is tick 1.
      if (tick == 0) Fail("bad --png tick 0, the first tick is 1");
      outputs.pngs.emplace(tick, file);
    } else if (arg == "--wav") {
      outputs.wavPath = value();
    } else if (arg == "--video") {
      outputs.videoPath = value();
    } else if (arg == "--codec") {
      outputs.videoCodec = value();
      if (!IsVideoCodec(outputs.videoCodec)) Fail("unknown codec " + outputs.videoCodec);
    } else if (arg == "--start" || arg == "--stop") {
      const std::string v = value();
      const auto tick = ParseMoment(v);
      if (!tick) Fail("bad " + arg + " " + v + ", expected " + kMomentForms);
      (arg == "--start" ? outputs.clipStart : outputs.clipStop) = *tick;
    } else if (arg == "--scale") {
      const std::string v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end || n < 1 || n > kMaxVideoScale)
        Fail("bad scale " + v + ", expected 1 to " + std::to_string(kMaxVideoScale));
      outputs.videoScale = static_cast<int>(n);
    } else {
      Fail("unknown option " + arg);
    }
  }
  if (outputs.clipStop >= 0 && outputs.clipStop <= outputs.clipStart)
    Fail("the clip's stop " + std::to_string(outputs.clipStop) + " is not after its start " +
         std::to_string(outputs.clipStart));
  for (const auto& png : outputs.pngs)
    if (png.first < outputs.clipStart || (outputs.clipStop >= 0 && png.first > outputs.clipStop))
      Fail("--png " + std::to_string(png.first) + " is outside the clip " + std::to_string(outputs.clipStart) + ".." +
           (outputs.clipStop >= 0 ? std::to_string(outputs.clipStop) : "the end"));
  // Output files are named relative to where the runner was started, not to the data folder.
  auto absolute = [](std::string& path) {
    if (!path.empty() && path[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
  };
  absolute(outputs.tracePath);
  absolute(outputs.wavPath);
  absolute(outputs.videoPath);
  for (auto& png : outputs.pngs) absolute(png.second);
  VirtualBackend& backend = DefaultVirtualBackend();
  Recording recording;
  std::unique_ptr<Progress> progress;
  // Ctrl-C ends a recording, or a clip (written under names of its own until its end), at the
  // next refresh with its files complete and in place.
  if (!outputs.videoPath.empty() || !outputs.wavPath.empty() || outputs.Clipped()) {
    std::signal(SIGINT, Interrupt);
    std::signal(SIGTERM, Interrupt);
    outputs.stop = &interrupted;
  }
  if (!outputs.videoPath.empty() || !outputs.wavPath.empty()) {
    // Without a stop the run is expected to end as one without keys does: the show two key
    // reads (a second each) after its length, the reel at its length.
    const int length = reel ? kReelLength : kShowLength;
    const double end = reel ? kReelLength * kTickSeconds : kShowLength * kTickSeconds + 2;
    progress = std::make_unique<Progress>(recording, isatty(2), outputs.clipStart * kTickSeconds,
                                          outputs.clipStop >= 0 ? outputs.clipStop * kTickSeconds : end, length,
                                          reel ? "reel" : "show");
  }
  // The data before the outputs: a run refused for its data leaves no file behind.
  EnterDataFolder(data, "humppa-run", reel);
  // A clip whose edges the run does not reach is refused at the run's end, its outputs
  // dropped unseen (they are written under names of their own until then).
  if (!recording.Open(outputs)) return 2;
  backend.Configure(options);
  backend.Attach(recording);
  if (progress) backend.Attach(*progress);
  ExitProgram(reel ? reel::main() : show::main());
}

}  // namespace

int main(int argc, char** argv) {
  return RunProgram([&] { return Run(argc, argv); });
}
