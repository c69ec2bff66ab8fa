// datagen: writes the show's whole data set (the PCX pictures and humppa.xm) into a folder.
#include <cstdio>
#include <cstring>

#include "music.h"
#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: datagen OUTDIR\n  writes every picture and the module of the show into OUTDIR\n");
    return argc == 2 ? 0 : 2;
  }
  if (!WritePictures(argv[1])) return 1;
  if (!WriteMusic(argv[1])) return 1;
  return 0;
}
