// The show's part of a snapshot: the sequence's place, each scene's state, the start picture,
// and the scenes' and the driver's shared state.
#include "bitmap/bitmap.h"
#include "driver/fatal.h"
#include "driver/music.h"
#include "driver/state.h"
#include "driver/timer.h"
#include "platform/sound.h"
#include "platform/state.h"
#include "scenes/state.h"
#include "show/show.h"

extern Bitmap* paska;

namespace show {

void Keep(StateArchive& a) {
  // A process may restore before it ever stepped the show (a frontend's first act may be a state
  // load): the pictures a state holds are read from the data folder, a missing one stops it.
  if (a.Loading()) UseFatalStops();
  Sequence& s = State();
  KeepPlace(a, s.at, Sequence::kWaits, "show's place");
  a.Field(s.i, 0, 50, "loading frame");
  Keep(a, s.tunnel);
  Keep(a, s.alku);
  Keep(a, s.matka);
  Keep(a, s.eleet);
  Keep(a, s.lehma);
  Keep(a, s.kone);
  Keep(a, s.plasma);
  Keep(a, s.credit);
  // The start picture shows through the loading frames (place 3); the frame buffer and the
  // shared pictures are held from there to the last key read (12).
  bool start = paska != nullptr;
  a.Flag(start, "start picture");
  if (a.Loading() && start != (s.at == 3)) a.Fail("the snapshot's start picture disagrees with its place");
  if (a.Loading() && !a.Failed() && start != (paska != nullptr)) {
    delete paska;
    paska = start ? new Bitmap("PASKA.PCX", 0) : nullptr;
  }
  KeepScenes(a);
  KeepDriver(a, s.at >= 3);
}

const SequenceCalls kCalls{"show", Step, Reset, Keep, TimerCallback, [] { return PlayingMusic(module); }};

}  // namespace show
