// The frame buffer's presentation and the palette loaded from a PCX file.
#include "driver/screen.h"

#include <cstdio>

#include "bitmap/bitmap.h"
#include "driver/fatal.h"
#include "platform/vga.h"

std::uint8_t* puskuri = nullptr;
int fullpuskuri = 0;
std::uint8_t paletti[768];

void FullPuskuri() { CopyToVideo(puskuri, 64000); }

void SmallPuskuri() {
  if (fullpuskuri > 0) {
    FullPuskuri();
    fullpuskuri--;
  } else {
    CopyToVideo(puskuri, 51200);
  }
}

void Paletti(const char* tiedosto) {
  std::FILE* f = OpenPictureFile(tiedosto);
  if (!f) StopMissingFile(tiedosto);
  // A file shorter than a palette reads from its start; bytes past its end count as 255,
  // as in the picture reader.
  if (std::fseek(f, -768, SEEK_END) != 0) std::fseek(f, 0, SEEK_SET);
  for (int i = 0; i < 768; i++) {
    int c = std::fgetc(f);
    if (c == EOF) c = 255;
    paletti[i] = static_cast<std::uint8_t>(c / 4);
  }
  std::fclose(f);
  SetDac(paletti);
}
