// The sound kit: the MIDAS-named calls the show makes, over libxmp and the audio output.
#pragma once

struct MIDASmodule_;
typedef MIDASmodule_* MIDASmodule;
typedef unsigned MIDASmodulePlayHandle;

// Configuration to defaults; comes before every other call.
void MIDASstartup();
// Opens the sound output and starts the kit's timer and player.
void MIDASinit();
// Background playback on (the argument is ignored, as the show passes 0).
void MIDASstartBackgroundPlay(int);
// Loads an XM module from the working directory; null when it cannot be read (no sound).
MIDASmodule MIDASloadModule(const char* fileName);
// Plays a module from its first position; `loop` keeps it playing past its end.
MIDASmodulePlayHandle MIDASplayModule(MIDASmodule module, int loop);
// Registers the tick: `prevr` is called `rate` / 1000 times a second from the kit's own
// context (sync must be 0; the other two callbacks are unused and must be null).
void MIDASsetTimerCallbacks(unsigned rate, int sync, void (*prevr)(), void (*immvr)(), void (*inmvr)());
void MIDASstopModule(MIDASmodulePlayHandle playHandle);
void MIDASfreeModule(MIDASmodule module);
void MIDASstopBackgroundPlay();
// Shuts the kit down: the music and the tick stop.
void MIDASclose();

class StateArchive;
class Music;
// The module's part of a snapshot: loaded or not, playing or not, and the sample it stands at.
// Read back, the module is loaded (silently, as the show loaded it) or freed to match.
void KeepModule(StateArchive& a, MIDASmodule& module);
// The player of a module that plays, else null: what the backend's sound goes on with.
Music* PlayingMusic(MIDASmodule module);
