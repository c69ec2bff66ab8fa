// The music: start and stop of "humppa.xm" through the sound kit.
#pragma once
#include "platform/sound.h"

extern MIDASmodule module;
extern MIDASmodulePlayHandle playHandle;

// Starts the kit and plays the module in a loop; called once by main.
void SoitaNeAanetSillaMidaksella();
// Stops the music and shuts the kit down; called at the end of the show.
void EnaaEiSoitellaEdesMidaksella();
