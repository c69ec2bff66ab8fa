// datagen: writes the show's whole data set (the PCX pictures and humppa.xm) into a folder,
// and on request a contact sheet of all pictures.
#include <cstdio>
#include <cstring>
#include <string>

#include "contact.h"
#include "music.h"
#include "pictures.h"

namespace {

int Usage(int status) {
  std::fprintf(status ? stderr : stdout,
               "usage: datagen OUTDIR\n"
               "       datagen --contact-sheet FILE.png\n"
               "  writes every picture and the module of the show into OUTDIR,\n"
               "  or a PNG of all pictures at twice their size with the sheets' cuts outlined\n");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Usage(0);
  if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) return WriteContactSheet(argv[2]) ? 0 : 1;
  if (argc != 2 || argv[1][0] == '-') return Usage(2);
  if (!WritePictures(argv[1])) return 1;
  if (!WriteMusic(argv[1])) return 1;
  return 0;
}
