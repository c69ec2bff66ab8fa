// The show's two fatal stops, and their place in the picture layer's failure reports.
#include "driver/fatal.h"

#include "bitmap/bitmap.h"
#include "platform/console.h"
#include "platform/data_path.h"
#include "platform/vga.h"

void StopOutOfMemory() {
  PrintText("Musti kusee!\n");
  ExitProgram(1);
}

void StopMissingFile(const char* tiedosto) {
  SetVideoMode(MODE_TEXT);
  PrintText("Virhe tiedoston avauksessa: Tiedostoa %s ei l\x94ydy!\n", tiedosto);
  ExitProgram(1);
}

void UseFatalStops() {
  PixelsFailed = StopOutOfMemory;
  PictureMissing = StopMissingFile;
  PicturePath = DataPath;
}
