// humppa: plays the show in a window with sound.
#include "driver/show.h"
#include "platform/console.h"
#include "platform/sdl/window.h"

int main() {
  StartWindowBackend();
  ExitProgram(show::main());
}
