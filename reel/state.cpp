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

namespace {

// The part that runs at each place of the sequence: its card (or null), and for a filmed part
// its start and motion, whose objects a restore builds again by running the motion of every
// frame so far, as the part did.
struct Place {
  int card;  // index into kortit, or -1
  void (*alku)(const Sequence& s);
  void (*liike)(int n);
  int frames;
};

const Place* PlaceOf(int at) {
  static const Place places[] = {
      {-1, nullptr, nullptr, 0},
      {-1, nullptr, nullptr, 0},
      {0, nullptr, nullptr, 64},
      {1, nullptr, nullptr, 48},
      {-1, [](const Sequence& s) { LamppuAlku(s.paja); }, LamppuLiike, kLamppuRuutuja},
      {2, nullptr, nullptr, 48},
      {-1, [](const Sequence& s) { PyramidiAlku(sauna, s.kapy); }, PyramidiLiike, kPyramidiRuutuja},
      {3, nullptr, nullptr, 48},
      {-1, [](const Sequence& s) { TanssijaAlku(s.lava, s.kangas); }, TanssijaLiike, kTanssijaRuutuja},
      {4, nullptr, nullptr, 96},
  };
  return at >= 0 && at < static_cast<int>(std::size(places)) ? &places[at] : nullptr;
}

}  // namespace

void Keep(StateArchive& a) {
  // A process may restore before it ever stepped the reel (a frontend's first act may be a state
  // load): the pictures a state holds are read from the data folder, a missing one stops it.
  if (a.Loading()) UseFatalStops();
  Sequence& s = State();
  KeepPlace(a, s.at, Sequence::kWaits, "reel's place");
  KeepPlace(a, s.osa.at, OsaState::kWaits, "part's place");
  const Place* place = PlaceOf(s.at);
  a.Field(s.osa.n, 0, place ? place->frames : 0, "part's frame");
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
  place = PlaceOf(s.at);
  if (!place || !pictures) return;
  if (place->card >= 0) KorttiAlku(s.kortit[place->card]);
  if (place->alku && s.osa.at > 0) {
    place->alku(s);
    for (int n = 0; n <= s.osa.n && n < place->frames; n++) place->liike(n);
  }
}

const SequenceCalls kCalls{"reel", Step, Reset, Keep, TimerCallback, [] { return PlayingMusic(module); }};

}  // namespace reel
