// A picture too small for a scene stops the show with a plain message instead of a stray read.
#include "scenes/sizecheck.h"

#include <cstdio>

#include "bitmap/bitmap.h"
#include "platform/console.h"
#include "platform/vga.h"

void NeedPictureSize(const Bitmap* kuva, const char* nimi, int w, int h) {
  if (kuva->w >= w && kuva->h >= h) return;
  SetVideoMode(MODE_TEXT);
  std::fprintf(stderr, "%s: the picture is %d x %d pixels, the show needs at least %d x %d\n", nimi,
               kuva->w, kuva->h, w, h);
  ExitProgram(1);
}

void NeedPicturePixels(const Bitmap* kuva, const char* nimi, std::int64_t n) {
  if (static_cast<std::int64_t>(kuva->w) * kuva->h >= n) return;
  SetVideoMode(MODE_TEXT);
  std::fprintf(stderr, "%s: the picture has %d x %d pixels, the show needs at least %lld\n", nimi,
               kuva->w, kuva->h, static_cast<long long>(n));
  ExitProgram(1);
}
