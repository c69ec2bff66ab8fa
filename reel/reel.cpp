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

int main() {
  UseFatalStops();
  BuildTables();
  StartAllegro();
  SoitaNeAanetSillaMidaksella();
  InitTimer(24);
  WaitOne();
  alkuload();
  alasiivu->Ruudulle(0, 160, puskuri, -1);
  FullPuskuri();
  SetSceneWindow();
  AvaaStudio();
  static const char* const kKortit[5] = {"REEL1.PCX", "REEL2.PCX", "REEL3.PCX", "REEL4.PCX", "REEL5.PCX"};
  Bitmap* kortit[5];
  for (int k = 0; k < 5; k++) {
    kortit[k] = new Bitmap(kKortit[k], 0);
    Rakeista(kortit[k]);
  }
  Bitmap* paja = new Bitmap("PAJA.PCX", 0);
  Bitmap* lava = new Bitmap("LAVA.PCX", 0);
  Bitmap* kangas = new Bitmap("KANGAS.PCX", 0);
  Bitmap* kapy = new Bitmap("KAPY.PCX", 0);
  // The textures are read at every texel the mapping names; the backdrops and cards are drawn
  // whole at (0, 0) and clipped by the blit.
  NeedPictureSize(kangas, "KANGAS.PCX", 1, 1);
  NeedPictureSize(kapy, "KAPY.PCX", 1, 1);

  Kortti("Nimikortti", kortit[0], 64);
  Kortti("Kortti1", kortit[1], 48);
  LamppuEfu(paja);
  Kortti("Kortti2", kortit[2], 48);
  PyramidiEfu(sauna, kapy);
  Kortti("Kortti3", kortit[3], 48);
  TanssijaEfu(lava, kangas);
  Kortti("Loppukortti", kortit[4], 96);

  EnaaEiSoitellaEdesMidaksella();
  for (Bitmap* b : kortit) delete b;
  delete paja;
  delete lava;
  delete kangas;
  delete kapy;
  SuljeStudio();
  deletememory();
  SetVideoMode(MODE_TEXT);
  ClearScreen();
  return 0;
}

void Reset() {
  LamppuLoppu();
  PyramidiLoppu();
  TanssijaLoppu();
  SuljeStudio();
  std::memset(kalvo, 0, sizeof kalvo);
  FreshDriver();
  FreshScenes();
  machine = Machine();
  ResetRandom();
}

}  // namespace reel
