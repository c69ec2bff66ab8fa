// humppa: plays the show in a window with sound; with --reel, the extra reel instead; with
// --terminal, in the terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/show.h"
#include "platform/console.h"
#include "platform/sdl/window.h"
#include "platform/terminal/terminal.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"

namespace {

const char kUsage[] =
    "usage: humppa [--reel] [--terminal]\n"
    "Plays the show in a window with sound.\n"
    "  --reel      play the extra reel (the 3D engine's objects) instead of the show\n"
    "  --terminal  play in this terminal: half-block pictures in 24-bit colour (256\n"
    "              colours where COLORTERM does not say truecolor), sound as in the window\n"
    "  --help      this text\n";

}  // namespace

int main(int argc, char** argv) {
  bool reel = false, terminal = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--reel") == 0) {
      reel = true;
    } else if (std::strcmp(argv[i], "--terminal") == 0) {
      terminal = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "humppa: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  // HUMPPA_TERMINAL_VIRTUAL: the terminal's tests, on the virtual machine's clock.
  const char* test = std::getenv("HUMPPA_TERMINAL_VIRTUAL");
  if (terminal)
    StartTerminalBackend(test ? &DefaultVirtualBackend() : nullptr, test);
  else
    StartWindowBackend();
  ExitProgram(reel ? reel::main() : show::main());
}
