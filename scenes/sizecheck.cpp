// A picture too small for a scene stops the show with a plain message instead of a stray read.
#include "scenes/sizecheck.h"

#include <cstdio>

#include "bitmap/bitmap.h"
#include "platform/console.h"
#include "platform/vga.h"

void NeedPicture(const Bitmap* kuva, const char* nimi, int w, int h, long pikselit) {
  if (kuva->w >= w && kuva->h >= h && static_cast<long>(kuva->w) * kuva->h >= pikselit) return;
  SetVideoMode(MODE_TEXT);
  std::fprintf(stderr, "%s is %d x %d pixels, too small: the show reads at least %d x %d (%ld pixels)\n",
               nimi, kuva->w, kuva->h, w, h, pikselit);
  ExitProgram(1);
}
