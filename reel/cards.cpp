// The reel's cards: a picture held still while the film runs over it.
#include "bitmap/bitmap.h"
#include "driver/screen.h"
#include "reel/parts.h"
#include "reel/stage.h"

namespace {
const Bitmap* esilla = nullptr;  // the card being filmed
}  // namespace

void KorttiAlku(const Bitmap* kortti) { esilla = kortti; }

void KorttiPiirra(int) { esilla->Ruudulle(0, 0, puskuri, -1); }

void Kortti(const char* nimi, const Bitmap* kortti, int ruutuja) {
  KorttiAlku(kortti);
  Osa(nimi, ruutuja, nullptr, KorttiPiirra);
}
