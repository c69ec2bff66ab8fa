// The show's sequence, called by the programs in app/ once they have chosen their backend.
#pragma once

#include "platform/sequence.h"
#include "scenes/cow.h"
#include "scenes/gestures.h"
#include "scenes/journey.h"
#include "scenes/machine.h"
#include "scenes/plasma.h"
#include "scenes/scenes.h"
#include "scenes/tunnel.h"

namespace show {
// Where the sequence stands: its own place and that of each scene (platform/resume.h).
struct Sequence {
  static constexpr int kWaits = 12;
  int at = 0;
  int i = 0;  // the loading picture's 50 frames
  TunnelState tunnel;
  AlkuKuvatState alku;
  FaijanMatkaState matka;
  EleetState eleet;
  LehmaEfuState lehma;
  KoneEfuState kone;
  PlasmaEfuState plasma;
  EndCreditState credit;
};
Sequence& State();

// Runs the show from where it stands to its next wait; true once it has ended normally (the
// other ends, Esc and the fatal stops, leave through ExitProgram).
bool Step();
// Runs the whole show once; returns 0 at the normal end, or the status of a run stopped from
// outside the show (StepToWait). Its own other ends, Esc and the fatal stops, throw ProgramExit
// from ExitProgram to the program's main.
int main();
// Gives the show the state of a program just started (its pictures released, every global
// back to its start value, the machine and the random generator new), so that main() can run
// again in the same process. The music must be stopped first.
void Reset();
// The show's state (platform/state.h): the sequence, the scenes, the driver.
void Keep(StateArchive& a);
// The show as a sequence for the platform's players.
extern const SequenceCalls kCalls;
}
