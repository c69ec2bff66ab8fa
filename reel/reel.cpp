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

  s.osa = OsaState();
  KorttiAlku(s.kortit[0]);
  YIELD_UNTIL(s, 2, Osa(s.osa, "Nimikortti", 64, nullptr, KorttiPiirra));
  s.osa = OsaState();
  KorttiAlku(s.kortit[1]);
  YIELD_UNTIL(s, 3, Osa(s.osa, "Kortti1", 48, nullptr, KorttiPiirra));
  s.osa = OsaState();
  LamppuAlku(s.paja);
  YIELD_UNTIL(s, 4, Osa(s.osa, "Lamppu", kLamppuRuutuja, LamppuLiike, LamppuPiirra));
  LamppuLoppu();
  s.osa = OsaState();
  KorttiAlku(s.kortit[2]);
  YIELD_UNTIL(s, 5, Osa(s.osa, "Kortti2", 48, nullptr, KorttiPiirra));
  s.osa = OsaState();
  PyramidiAlku(sauna, s.kapy);
  YIELD_UNTIL(s, 6, Osa(s.osa, "Pyramidi", kPyramidiRuutuja, PyramidiLiike, PyramidiPiirra));
  PyramidiLoppu();
  s.osa = OsaState();
  KorttiAlku(s.kortit[3]);
  YIELD_UNTIL(s, 7, Osa(s.osa, "Kortti3", 48, nullptr, KorttiPiirra));
  s.osa = OsaState();
  TanssijaAlku(s.lava, s.kangas);
  YIELD_UNTIL(s, 8, Osa(s.osa, "Tanssija", kTanssijaRuutuja, TanssijaLiike, TanssijaPiirra));
  TanssijaLoppu();
  s.osa = OsaState();
  KorttiAlku(s.kortit[4]);
  YIELD_UNTIL(s, 9, Osa(s.osa, "Loppukortti", 96, nullptr, KorttiPiirra));

  EnaaEiSoitellaEdesMidaksella();
  ReelKuvatPois(s);
  SuljeStudio();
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
