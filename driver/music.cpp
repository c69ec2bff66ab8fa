// The music's start and stop: the sound-kit calls in the order the show makes them.
#include "driver/music.h"

MIDASmodule module = nullptr;
MIDASmodulePlayHandle playHandle = 0;

void SoitaNeAanetSillaMidaksella() {
  MIDASstartup();
  MIDASinit();
  MIDASstartBackgroundPlay(0);
  module = MIDASloadModule("humppa.xm");
  playHandle = MIDASplayModule(module, 1);
}

void EnaaEiSoitellaEdesMidaksella() {
  MIDASstopModule(playHandle);
  MIDASfreeModule(module);
  module = nullptr;
  MIDASstopBackgroundPlay();
  MIDASclose();
}
