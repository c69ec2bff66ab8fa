// The reel's entry: the show's start-up without the tunnel, then its cards and parts in order.
#include "reel/reel.h"

#include <cstring>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/fatal.h"
#include "driver/fresh.h"
#include "driver/music.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/allegro.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/resume.h"
#include "platform/vga.h"
#include "reel/parts.h"
#include "reel/stage.h"
#include "scenes/fresh.h"
#include "scenes/sizecheck.h"
#include "scenes/window.h"

namespace {

// The grain of the show's opening cards: r mod 4 added to every pixel, one draw each (the
// cards are painted in colours up to 28, so the grain keeps them on the film).
void Grain(Bitmap* card) {
  const std::int64_t n = static_cast<std::int64_t>(card->w) * card->h;
  for (std::int64_t i = 0; i < n; i++) card->buf[i] = static_cast<std::uint8_t>(card->buf[i] + NextRandom() % 4);
}

}  // namespace

namespace reel {

const Part kParts[kPartCount] = {
    {"Nimikortti", 64, 0, nullptr, nullptr, CardDraw, nullptr},
    {"Kortti1", 48, 1, nullptr, nullptr, CardDraw, nullptr},
    {"Lamppu", kLampFrames, -1, [](const Sequence& s) { LampStart(s.workshop); }, LampMove, LampDraw, LampEnd},
    {"Kortti2", 48, 2, nullptr, nullptr, CardDraw, nullptr},
    {"Pyramidi", kPyramidFrames, -1, [](const Sequence& s) { PyramidStart(sauna, s.pinecone); }, PyramidMove,
     PyramidDraw, PyramidEnd},
    {"Kortti3", 48, 3, nullptr, nullptr, CardDraw, nullptr},
    {"Tanssija", kDancerFrames, -1, [](const Sequence& s) { DancerStart(s.pavilion, s.cloth); }, DancerMove, DancerDraw,
     DancerEnd},
    {"Loppukortti", 96, 4, nullptr, nullptr, CardDraw, nullptr},
};

namespace {
Sequence sequence;
}  // namespace

Sequence& State() { return sequence; }

void LoadPictures(Sequence& s) {
  static const char* const kCardFiles[5] = {"REEL1.PCX", "REEL2.PCX", "REEL3.PCX", "REEL4.PCX", "REEL5.PCX"};
  for (int k = 0; k < 5; k++) {
    s.cards[k] = new Bitmap(kCardFiles[k], 0);
    Grain(s.cards[k]);
  }
  s.workshop = new Bitmap("PAJA.PCX", 0);
  s.pavilion = new Bitmap("LAVA.PCX", 0);
  s.cloth = new Bitmap("KANGAS.PCX", 0);
  s.pinecone = new Bitmap("KAPY.PCX", 0);
  // The textures are read at every texel the mapping names; the backdrops and cards are drawn
  // whole at (0, 0) and clipped by the blit.
  NeedPictureSize(s.cloth, "KANGAS.PCX", 1, 1);
  NeedPictureSize(s.pinecone, "KAPY.PCX", 1, 1);
}

void FreePictures(Sequence& s) {
  for (Bitmap*& b : s.cards) {
    delete b;
    b = nullptr;
  }
  for (Bitmap** b : {&s.workshop, &s.pavilion, &s.cloth, &s.pinecone}) {
    delete *b;
    *b = nullptr;
  }
}

bool Step() {
  Sequence& s = sequence;
  RESUME(s);
  UseFatalStops();
  BuildTables();
  StartAllegro();
  SoitaNeAanetSillaMidaksella();
  InitTimer(24);
  WAIT_ONE(s, 1);
  alkuload();
  alasiivu->Ruudulle(0, 160, puskuri, -1);
  FullPuskuri();
  SetSceneWindow();
  OpenStudio();
  s.cardSeed = RandomState();
  LoadPictures(s);

  for (s.part = 0; s.part < kPartCount; s.part++) {
    {
      const Part& o = kParts[s.part];
      s.partState = FilmPartState();
      if (o.card >= 0)
        CardStart(s.cards[o.card]);
      else
        o.start(s);
    }
    YIELD_UNTIL(
        s, 2,
        FilmPart(s.partState, kParts[s.part].name, kParts[s.part].frames, kParts[s.part].move, kParts[s.part].draw));
    if (kParts[s.part].end) kParts[s.part].end();
  }

  EnaaEiSoitellaEdesMidaksella();
  FreePictures(s);
  CloseStudio();
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  RESUME_END(s);
}

int main() {
  RunToEnd(Step);
  return 0;
}

void Reset() {
  LampEnd();
  PyramidEnd();
  DancerEnd();
  CloseStudio();
  FreePictures(sequence);
  sequence = Sequence();
  std::memset(filmColours, 0, sizeof filmColours);
  FreshDriver();
  FreshScenes();
  machine = Machine();
  ResetRandom();
}

}  // namespace reel
