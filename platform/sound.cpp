// The sound kit's calls: the module's music handed to the backend, which mixes it and derives
// the tick from the sound output's clock.
#include "platform/sound.h"

#include <cstdio>
#include <string>

#include "platform/data_path.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/music.h"
#include "platform/state.h"
#include "platform/trace.h"

struct MIDASmodule_ {
  Music music;
};

void MIDASstartup() { Trace("sound MIDASstartup %d", TraceTick()); }

void MIDASinit() {
  Trace("sound MIDASinit %d", TraceTick());
}

void MIDASstartBackgroundPlay(int) {
  Trace("sound MIDASstartBackgroundPlay %d", TraceTick());
}

MIDASmodule MIDASloadModule(const char* fileName) {
  Trace("sound MIDASloadModule %d", TraceTick());
  auto* module = new MIDASmodule_;
  std::string why;
  if (!module->music.Load(DataPath(fileName), &why)) {
    // The show plays on, on its clock, in silence: a word that it is meant so, once (a replay
    // or a trial run loads the module again without a word).
    if (CurrentBackend().Echoes())
      std::fprintf(stderr, "the music %s cannot be loaded (%s): the show plays without it\n", fileName, why.c_str());
    delete module;
    return nullptr;
  }
  return module;
}

MIDASmodulePlayHandle MIDASplayModule(MIDASmodule module, int) {
  Trace("sound MIDASplayModule %d", TraceTick());
  // The module always loops: the music wraps to its restart position.
  CurrentBackend().StartSound(module ? &module->music : nullptr);
  return 1;
}

void MIDASsetTimerCallbacks(unsigned rate, int, void (*prevr)(), void (*)(), void (*)()) {
  Trace("sound MIDASsetTimerCallbacks %d", TraceTick());
  CurrentBackend().StartTick(rate, prevr);
}

void MIDASstopModule(MIDASmodulePlayHandle) {
  Trace("sound MIDASstopModule %d", TraceTick()); CurrentBackend().StopSound(); }

void MIDASfreeModule(MIDASmodule module) {
  Trace("sound MIDASfreeModule %d", TraceTick()); delete module; }

void MIDASstopBackgroundPlay() {
  Trace("sound MIDASstopBackgroundPlay %d", TraceTick());
}

void KeepModule(StateArchive& a, MIDASmodule& module) {
  bool loaded = module != nullptr;
  bool playing = module && module->music.Playing();
  std::int64_t position = module ? module->music.Position() : 0;
  a.Flag(loaded, "module");
  a.Flag(playing, "music playing");
  // Longer than any run of the show: a position past it would only render minutes of music.
  a.Field(position, std::int64_t{0}, std::int64_t{30} * 60 * kAudioRate, "music position");
  if (!a.Loading() || a.Failed()) return;
  if (loaded && !module) {
    auto* m = new MIDASmodule_;
    if (m->music.Load(DataPath("humppa.xm")))
      module = m;
    else
      delete m;  // the show played it silent: so it goes on
  } else if (!loaded && module) {
    delete module;
    module = nullptr;
  }
  if (!module) return;
  if (playing)
    module->music.Resume(position);
  else
    module->music.Stop();
}

Music* PlayingMusic(MIDASmodule module) { return module && module->music.Playing() ? &module->music : nullptr; }

void MIDASclose() {
  Trace("sound MIDASclose %d", TraceTick()); CurrentBackend().StartTick(0, nullptr); }
