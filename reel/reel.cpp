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
void Rakeista(Bitmap* kortti) {
  const std::int64_t n = static_cast<std::int64_t>(kortti->w) * kortti->h;
  for (std::int64_t i = 0; i < n; i++)
    kortti->buf[i] = static_cast<std::uint8_t>(kortti->buf[i] + NextRandom() % 4);
}

}  // namespace

namespace reel {

const Osuus kOsuudet[kOsuuksia] = {
    {"Nimikortti", 64, 0, nullptr, nullptr, KorttiPiirra, nullptr},
    {"Kortti1", 48, 1, nullptr, nullptr, KorttiPiirra, nullptr},
    {"Lamppu", kLamppuRuutuja, -1, [](const Sequence& s) { LamppuAlku(s.paja); }, LamppuLiike, LamppuPiirra,
     LamppuLoppu},
    {"Kortti2", 48, 2, nullptr, nullptr, KorttiPiirra, nullptr},
    {"Pyramidi", kPyramidiRuutuja, -1, [](const Sequence& s) { PyramidiAlku(sauna, s.kapy); }, PyramidiLiike,
     PyramidiPiirra, PyramidiLoppu},
    {"Kortti3", 48, 3, nullptr, nullptr, KorttiPiirra, nullptr},
    {"Tanssija", kTanssijaRuutuja, -1, [](const Sequence& s) { TanssijaAlku(s.lava, s.kangas); }, TanssijaLiike,
     TanssijaPiirra, TanssijaLoppu},
    {"Loppukortti", 96, 4, nullptr, nullptr, KorttiPiirra, nullptr},
};

namespace {
Sequence sequence;
}  // namespace

Sequence& State() { return sequence; }

void ReelKuvat(Sequence& s) {
  static const char* const kKortit[5] = {"REEL1.PCX", "REEL2.PCX", "REEL3.PCX", "REEL4.PCX", "REEL5.PCX"};
  for (int k = 0; k < 5; k++) {
    s.kortit[k] = new Bitmap(kKortit[k], 0);
    Rakeista(s.kortit[k]);
  }
  s.paja = new Bitmap("PAJA.PCX", 0);
  s.lava = new Bitmap("LAVA.PCX", 0);
  s.kangas = new Bitmap("KANGAS.PCX", 0);
  s.kapy = new Bitmap("KAPY.PCX", 0);
  // The textures are read at every texel the mapping names; the backdrops and cards are drawn
  // whole at (0, 0) and clipped by the blit.
  NeedPictureSize(s.kangas, "KANGAS.PCX", 1, 1);
  NeedPictureSize(s.kapy, "KAPY.PCX", 1, 1);
}

void ReelKuvatPois(Sequence& s) {
  for (Bitmap*& b : s.kortit) {
    delete b;
    b = nullptr;
  }
  for (Bitmap** b : {&s.paja, &s.lava, &s.kangas, &s.kapy}) {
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
  AvaaStudio();
  s.kortitSeed = RandomState();
  ReelKuvat(s);

  for (s.osuus = 0; s.osuus < kOsuuksia; s.osuus++) {
    {
      const Osuus& o = kOsuudet[s.osuus];
      s.osa = OsaState();
      if (o.kortti >= 0)
        KorttiAlku(s.kortit[o.kortti]);
      else
        o.alku(s);
    }
    YIELD_UNTIL(s, 2, Osa(s.osa, kOsuudet[s.osuus].nimi, kOsuudet[s.osuus].ruutuja, kOsuudet[s.osuus].liike,
                          kOsuudet[s.osuus].piirra));
    if (kOsuudet[s.osuus].loppu) kOsuudet[s.osuus].loppu();
  }

  EnaaEiSoitellaEdesMidaksella();
  ReelKuvatPois(s);
  SuljeStudio();
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  RESUME_END(s);
}

int main() { return RunToEnd(Step); }

void Reset() {
  LamppuLoppu();
  PyramidiLoppu();
  TanssijaLoppu();
  SuljeStudio();
  ReelKuvatPois(sequence);
  sequence = Sequence();
  std::memset(kalvo, 0, sizeof kalvo);
  FreshDriver();
  FreshScenes();
  machine = Machine();
  ResetRandom();
}

}  // namespace reel
