// The reel's part of a snapshot: its place, its running part, its pictures and studio, and the
// scenes' and the driver's shared state.
#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "driver/fatal.h"
#include "driver/music.h"
#include "driver/state.h"
#include "driver/timer.h"
#include "platform/sound.h"
#include "engine3d/engine3d.h"
#include "platform/random.h"
#include "platform/state.h"
#include "reel/parts.h"
#include "reel/reel.h"
#include "reel/stage.h"
#include "scenes/state.h"

namespace reel {


void Keep(StateArchive& a) {
  // A process may restore before it ever stepped the reel (a frontend's first act may be a state
  // load): the pictures a state holds are read from the data folder, a missing one stops it.
  if (a.Loading()) UseFatalStops();
  Sequence& s = State();
  KeepPlace(a, s.at, Sequence::kWaits, "reel's place");
  a.Field(s.part, 0, kPartCount, "reel's part");
  KeepPlace(a, s.partState.at, FilmPartState::kWaits, "part's place");
  a.Field(s.partState.n, 0, s.part < kPartCount ? kParts[s.part].frames : 0, "part's frame");
  a.Field(s.cardSeed);
  bool pictures = s.cards[0] != nullptr;
  a.Flag(pictures, "reel's pictures");
  if (a.Loading() && pictures && !ValidRandomState(s.cardSeed))
    a.Fail("the snapshot's card seed is no state of the generator");
  bool studio = depthBuffer != nullptr;
  a.Flag(studio, "studio");
  // The pictures, the studio, the frame buffer and the shared pictures are held while the
  // parts run (place 2), and only then.
  if (a.Loading() && (pictures != (s.at == 2) || studio != (s.at == 2)))
    a.Fail("the snapshot's pictures disagree with its place");
  a.Array(filmColours);
  std::int32_t drawn = Drawn;
  a.Field(drawn);
  KeepScenes(a);
  KeepDriver(a, s.at == 2);
  if (!a.Loading() || a.Failed()) return;

  // The parts' objects are built again from the place; the pictures only when they changed.
  LampEnd();
  PyramidEnd();
  DancerEnd();
  if (pictures != (s.cards[0] != nullptr)) {
    FreePictures(s);
    if (pictures) {
      const std::uint32_t now = RandomState();
      SetRandomState(s.cardSeed);
      LoadPictures(s);
      SetRandomState(now);
    }
  }
  if (studio && !depthBuffer) {
    depthBuffer = new std::int32_t[64000];
    _3DInit();
  } else if (!studio) {
    CloseStudio();
  }
  Drawn = drawn;
  // In a part: its card put up again, or its objects built and moved up to the frame.
  if (s.at != 2 || s.part >= kPartCount || !pictures) return;
  const Part& o = kParts[s.part];
  if (o.card >= 0) {
    CardStart(s.cards[o.card]);
  } else if (s.partState.at > 0) {
    o.start(s);
    for (int n = 0; n <= s.partState.n && n < o.frames; n++) o.move(n);
  }
}

const SequenceCalls kCalls{"reel", Step, Reset, Keep, TimerCallback, [] { return PlayingMusic(module); }};

}  // namespace reel
