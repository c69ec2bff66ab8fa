// humppa-run: plays the show on the virtual machine, headless and deterministic, with
// scripted keys, a simulated frame cost, an event trace, screen captures and a sound file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/show.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/virtual/virtual.h"

namespace {

const char kUsage[] =
    "usage: humppa-run [options]\n"
    "Plays the show on a simulated machine: no window, no sound device, no real clock.\n"
    "  --data DIR          the folder the show runs in (default: the working directory)\n"
    "  --keys TICK:KEY,... keys pressed when the tick count reaches TICK; KEY is esc, space,\n"
    "                      enter, a letter or digit, f1..f12, up, down, left or right\n"
    "  --frame-cost MS     simulated milliseconds each frame copy costs (a slow machine);\n"
    "                      fractions allowed: 62.5 is a tick and a half\n"
    "  --trace FILE        one line per event: wait, present, text, mode, key, scene, end, exit\n"
    "  --png TICK:FILE     the screen at that tick as a PNG picture (may be repeated)\n"
    "  --wav FILE          the sound of the whole run, 48000 Hz 16-bit stereo\n"
    "  --video FILE        a video of the whole run with its sound, one frame per display\n"
    "                      refresh (70 a second), encoded by ffmpeg (mp4, mkv, ...)\n"
    "  --help              this text\n"
    "Key reads with no scripted key left get a space one simulated second later.\n";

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

}  // namespace

int main(int argc, char** argv) {
  UseBackend(&DefaultVirtualBackend());
  VirtualBackend::Options options;
  std::string data;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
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
      options.pngs.emplace(tick, file);
    } else if (arg == "--wav") {
      options.wavPath = value();
    } else if (arg == "--video") {
      options.videoPath = value();
    } else {
      Fail("unknown option " + arg);
    }
  }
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
  if (!DefaultVirtualBackend().Configure(options)) return 2;
  if (!data.empty() && chdir(data.c_str()) != 0) Fail("cannot enter the data folder " + data);
  ExitProgram(show::main());
}
