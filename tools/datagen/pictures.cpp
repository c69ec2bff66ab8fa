// Writes every picture of the catalogue as a PCX file with the show's palette.
#include "pictures.h"

#include <cstdio>

#include "catalogue.h"

bool WritePictures(const std::string& dir) {
  for (const PictureSpec& spec : Catalogue()) {
    Image image = spec.paint();
    if (image.w % 2 || (spec.w && (image.w != spec.w || image.h != spec.h))) {
      std::fprintf(stderr, "datagen: %s came out %dx%d\n", spec.file, image.w, image.h);
      return false;
    }
    if (!WriteFileBytes(dir + "/" + spec.file, EncodePcx(image, ShowPalette()))) return false;
  }
  return true;
}
