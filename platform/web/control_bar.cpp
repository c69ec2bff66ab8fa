// The page's control bar and its keys use the player's own controls, those of the window and the
// terminal, so that the three cannot disagree on where a seek goes.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/web/page.h"

// page.cpp: a pause of the player, told to the backend that holds the show.
extern "C" void humppa_player_pause(int on);

// index.html numbers the controls as the enum does.
static_assert(static_cast<int>(Control::kPause) == 1 && static_cast<int>(Control::kStep) == 7);

// Applies control number `control` with the show where it is now; the player's pause after it.
extern "C" EMSCRIPTEN_KEEPALIVE int humppa_player_control(int control) {
  if (control > 0 && control <= static_cast<int>(Control::kStep)) {
    if (ApplyControl(static_cast<Control>(control), CurrentBackend().Ticks()))
      humppa_player_pause(ThePlayer().Paused() ? 1 : 0);
    else
      WakePage();
  }
  return ThePlayer().Paused() ? 1 : 0;
}
