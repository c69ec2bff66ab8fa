// humppa: plays the show in a window with sound, or in the terminal with --terminal.
#include <cstdlib>
#include <cstring>

#include "driver/show.h"
#include "platform/console.h"
#include "platform/sdl/window.h"
#include "platform/terminal/terminal.h"
#include "platform/virtual/virtual.h"

int main(int argc, char** argv) {
  bool terminal = false;
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--terminal") == 0) terminal = true;
  // HUMPPA_TERMINAL_VIRTUAL: the terminal's tests, on the virtual machine's clock.
  const char* test = std::getenv("HUMPPA_TERMINAL_VIRTUAL");
  if (terminal)
    StartTerminalBackend(test ? &DefaultVirtualBackend() : nullptr, test);
  else
    StartWindowBackend();
  ExitProgram(show::main());
}
