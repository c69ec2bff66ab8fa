// humppa: plays the show in a window with sound; with --reel, the extra reel instead.
#include <cstdio>
#include <cstring>

#include "driver/show.h"
#include "platform/console.h"
#include "platform/sdl/window.h"
#include "reel/reel.h"

namespace {

const char kUsage[] =
    "usage: humppa [--reel]\n"
    "Plays the show in a window with sound.\n"
    "  --reel    play the extra reel (the 3D engine's objects) instead of the show\n"
    "  --help    this text\n";

}  // namespace

int main(int argc, char** argv) {
  bool reel = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--reel") == 0) {
      reel = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "humppa: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  StartWindowBackend();
  ExitProgram(reel ? reel::main() : show::main());
}
