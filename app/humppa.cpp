// humppa: plays the show in a window with sound, or in the terminal with --terminal.
#include <cstring>

#include "driver/entry.h"
#include "platform/console.h"
#include "platform/sdl/window.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) {
  bool terminal = false;
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--terminal") == 0) terminal = true;
  if (terminal)
    StartTerminalBackend();
  else
    StartWindowBackend();
  ExitProgram(show::main());
}
