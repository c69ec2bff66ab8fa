// The sound kit's calls: a module player handed to the backend, which mixes it and derives
// the tick from the sound output's clock.
#include "platform/sound.h"

#include "platform/machine.h"
#include "platform/player.h"

struct MIDASmodule_ {
  MusicPlayer player;
};

void MIDASstartup() {}

void MIDASinit() {}

void MIDASstartBackgroundPlay(int) {}

MIDASmodule MIDASloadModule(const char* fileName) {
  auto* module = new MIDASmodule_;
  if (!module->player.Load(fileName)) {
    delete module;
    return nullptr;
  }
  return module;
}

MIDASmodulePlayHandle MIDASplayModule(MIDASmodule module, int) {
  // The module always loops: the player wraps to its restart position.
  CurrentBackend().StartSound(module ? &module->player : nullptr);
  return 1;
}

void MIDASsetTimerCallbacks(unsigned rate, int, void (*prevr)(), void (*)(), void (*)()) {
  CurrentBackend().StartTick(rate, prevr);
}

void MIDASstopModule(MIDASmodulePlayHandle) { CurrentBackend().StopSound(); }

void MIDASfreeModule(MIDASmodule module) { delete module; }

void MIDASstopBackgroundPlay() {}

void MIDASclose() { CurrentBackend().StartTick(0, nullptr); }
