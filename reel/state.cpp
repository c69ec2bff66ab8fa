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
  a.Field(s.osuus, 0, kOsuuksia, "reel's part");
  KeepPlace(a, s.osa.at, OsaState::kWaits, "part's place");
  a.Field(s.osa.n, 0, s.osuus < kOsuuksia ? kOsuudet[s.osuus].ruutuja : 0, "part's frame");
  a.Field(s.kortitSeed);
  bool pictures = s.kortit[0] != nullptr;
  a.Flag(pictures, "reel's pictures");
  if (a.Loading() && pictures && !ValidRandomState(s.kortitSeed)) a.Fail("the snapshot's card seed is no state of the generator");
  bool studio = syvyys != nullptr;
  a.Flag(studio, "studio");
  a.Array(kalvo);
  std::int32_t drawn = Drawn;
  a.Field(drawn);
  KeepScenes(a);
  KeepDriver(a);
  if (!a.Loading() || a.Failed()) return;

  // The parts' objects are built again from the place; the pictures only when they changed.
  LamppuLoppu();
  PyramidiLoppu();
  TanssijaLoppu();
  if (pictures != (s.kortit[0] != nullptr)) {
    ReelKuvatPois(s);
    if (pictures) {
      const std::uint32_t now = RandomState();
      SetRandomState(s.kortitSeed);
      ReelKuvat(s);
      SetRandomState(now);
    }
  }
  if (studio && !syvyys) {
    syvyys = new std::int32_t[64000];
    _3DInit();
  } else if (!studio) {
    SuljeStudio();
  }
  Drawn = drawn;
  // In a part: its card put up again, or its objects built and moved up to the frame.
  if (s.at != 2 || s.osuus >= kOsuuksia || !pictures) return;
  const Osuus& o = kOsuudet[s.osuus];
  if (o.kortti >= 0) {
    KorttiAlku(s.kortit[o.kortti]);
  } else if (s.osa.at > 0) {
    o.alku(s);
    for (int n = 0; n <= s.osa.n && n < o.ruutuja; n++) o.liike(n);
  }
}

const SequenceCalls kCalls{"reel", Step, Reset, Keep, TimerCallback, [] { return PlayingMusic(module); }};

}  // namespace reel
