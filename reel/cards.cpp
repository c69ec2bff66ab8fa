// The reel's cards: a picture held still while the film runs over it.
#include "bitmap/bitmap.h"
#include "driver/screen.h"
#include "reel/parts.h"
#include "reel/stage.h"

namespace {
const Bitmap* shown = nullptr;  // the card being filmed
}  // namespace

void CardStart(const Bitmap* card) { shown = card; }

void CardDraw(int) { shown->Ruudulle(0, 0, puskuri, -1); }
