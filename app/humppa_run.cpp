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
#include <string>

#include "app/data_folder.h"
#include "show/show.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"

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
    "  --png TICK:FILE     the screen at that tick as a PNG picture (may be repeated)\n"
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
    "  --start TICK        the outputs begin at the moment tick TICK comes, as an unbroken run\n"
    "                      shows it: trace lines from that tick, the sound and the video from\n"
    "                      that moment (--keys still count ticks from the show's start)\n"
    "  --stop TICK         the outputs and the run end at the moment tick TICK comes (the\n"
    "                      trace's last line: exit stopped TICK); a tick the run does not\n"
    "                      reach is refused\n"
    "  --help              this text\n"
    "Key reads with no scripted key left get a space one simulated second later.\n"
    "With --video or --wav, a progress line on standard error when it is a terminal, and at\n"
    "the end how long the show was and how much faster than real time it was recorded.\n"
    "Ctrl-C ends a recording at the next refresh, its files complete up to there.\n"
    "Exit status: the show's (0, or 1 for its own stops); 2 bad options, no data, or an\n"
    "output that cannot be made (two outputs naming one file among them); 3 a show that does\n"
    "not end; 4 an output that failed during the run, or a --png tick never reached;\n"
    "130 a recording ended by Ctrl-C (or SIGTERM).\n";

volatile std::sig_atomic_t interrupted = 0;
void Interrupt(int) { interrupted = 1; }

// An uninterrupted show, from the start to the end of its last key read (for the percent).
constexpr double kShowSeconds = 106.6;

// The capture's progress on a terminal and its closing figures.
class Progress {
public:
  // `from` and `to`: the simulated seconds the outputs cover (a clip's).
  Progress(bool terminal, double from, double to)
      : terminal_(terminal), from_(from), to_(to), start_(Clock::now()), shown_(start_) {}

  void Refresh(VirtualBackend& b) {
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
  void Printed() { printed_ = showing_; }

  void End(const VirtualBackend& b) {
    const double real = Seconds(Clock::now()),
                 shown = static_cast<double>(b.Recorded()) / VirtualBackend::kUnitsPerSecond;
    std::fflush(stdout);
    if (terminal_ && showing_) std::fputs(printed_ ? "\n" : "\r\033[K", stderr);
    std::fprintf(stderr, "recorded %.1f s of the show in %.1f s: %.1f times faster than real time\n", shown, real,
                 shown / std::max(real, 1e-6));
  }

private:
  using Clock = std::chrono::steady_clock;
  double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - start_).count(); }
  static double Simulated(const VirtualBackend& b) {
    return static_cast<double>(b.Now()) / VirtualBackend::kUnitsPerSecond;
  }

  bool terminal_;
  double from_, to_;
  bool showing_ = false;  // a progress line is on the terminal
  bool printed_ = false;  // and the show printed after it
  Clock::time_point start_, shown_;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "humppa-run: %s (see --help)\n", message.c_str());
  std::exit(2);
}

// "TICK:VALUE" -> tick and value; false when malformed.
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

// A tick given alone ("--start 1061"); -1 when it is not one.
int TickOf(const std::string& text) {
  char* end = nullptr;
  const long t = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || t < 0 || t > 100000000 || !std::isdigit(static_cast<unsigned char>(text[0]))) return -1;
  return static_cast<int>(t);
}

}  // namespace

int main(int argc, char** argv) {
  UseBackend(&DefaultVirtualBackend());
  // A file grown past the size limit fails its write (and gets our message) instead of
  // killing the runner.
  std::signal(SIGXFSZ, SIG_IGN);
  VirtualBackend::Options options;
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
      std::printf(kUsage, codecs.c_str(), kMaxVideoScale);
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
      options.frameCostUnits = static_cast<std::int64_t>(ms * (VirtualBackend::kUnitsPerSecond / 1000) + 0.5);
    } else if (arg == "--trace") {
      options.tracePath = value();
    } else if (arg == "--png") {
      int tick;
      std::string file;
      if (!SplitTick(value(), tick, file)) Fail("bad --png entry, expected TICK:FILE");
      // The screen is taken as a tick comes; the first is tick 1.
      if (tick == 0) Fail("bad --png tick 0, the first tick is 1");
      options.pngs.emplace(tick, file);
    } else if (arg == "--wav") {
      options.wavPath = value();
    } else if (arg == "--video") {
      options.videoPath = value();
    } else if (arg == "--codec") {
      options.videoCodec = value();
      if (!IsVideoCodec(options.videoCodec)) Fail("unknown codec " + options.videoCodec);
    } else if (arg == "--start" || arg == "--stop") {
      const std::string v = value();
      const int tick = TickOf(v);
      if (tick < 0) Fail("bad " + arg + " " + v + ", expected a tick (0, 1, ...)");
      (arg == "--start" ? options.clipStart : options.clipStop) = tick;
    } else if (arg == "--scale") {
      const std::string v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end || n < 1 || n > kMaxVideoScale)
        Fail("bad scale " + v + ", expected 1 to " + std::to_string(kMaxVideoScale));
      options.videoScale = static_cast<int>(n);
    } else {
      Fail("unknown option " + arg);
    }
  }
  if (options.clipStop >= 0 && options.clipStop <= options.clipStart)
    Fail("the clip's stop " + std::to_string(options.clipStop) + " is not after its start " +
         std::to_string(options.clipStart));
  for (const auto& png : options.pngs)
    if (png.first < options.clipStart || (options.clipStop >= 0 && png.first > options.clipStop))
      Fail("--png " + std::to_string(png.first) + " is outside the clip " + std::to_string(options.clipStart) + ".." +
           (options.clipStop >= 0 ? std::to_string(options.clipStop) : "the end"));
  // Output files are named relative to where the runner was started, not to the data folder.
  auto absolute = [](std::string& path) {
    if (!path.empty() && path[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
  };
  absolute(options.tracePath);
  absolute(options.wavPath);
  absolute(options.videoPath);
  for (auto& png : options.pngs) absolute(png.second);
  VirtualBackend& backend = DefaultVirtualBackend();
  if (!options.videoPath.empty() || !options.wavPath.empty()) {
    // Ctrl-C ends a recording at the next refresh with its files complete.
    std::signal(SIGINT, Interrupt);
    std::signal(SIGTERM, Interrupt);
    options.stop = &interrupted;
    constexpr double kTick = 1.0 / 24;
    static Progress progress(isatty(2), options.clipStart * kTick,
                             options.clipStop >= 0 ? options.clipStop * kTick : kShowSeconds);
    options.report = [&backend](VirtualBackend::Options::Report what) {
      switch (what) {
        case VirtualBackend::Options::Report::kRefresh: progress.Refresh(backend); break;
        case VirtualBackend::Options::Report::kPrinted: progress.Printed(); break;
        case VirtualBackend::Options::Report::kEnd: progress.End(backend); break;
      }
    };
  }
  // The data before the outputs: a run refused for its data leaves no file behind.
  EnterDataFolder(data, "humppa-run");
  // A clip whose edges the run does not reach is refused at the run's end, its outputs
  // dropped unseen (they are written under names of their own until then).
  if (!backend.Configure(options)) return 2;
  ExitProgram(reel ? reel::main() : show::main());
}
