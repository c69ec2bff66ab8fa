// Loading and cutting the shared pictures, their grain, the foreground slice, and their release.
#include "driver/assets.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "driver/fatal.h"
#include "driver/screen.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/vga.h"

Bitmap* faijab = nullptr;
Bitmap* koneb = nullptr;
Bitmap* raster[16] = {};
Bitmap* aijat[19] = {};
Bitmap* sika = nullptr;
Bitmap* nof = nullptr;
Bitmap* kuplat[10] = {};
Bitmap* alku[2] = {};
Bitmap* riihi = nullptr;
Bitmap* tausta = nullptr;
Bitmap* eleet = nullptr;
Bitmap* eleett = nullptr;
Bitmap* sauna = nullptr;
Bitmap* ruma = nullptr;
Bitmap* kone = nullptr;
Bitmap* hole = nullptr;
Bitmap* sceneoli[2] = {};
Bitmap* textit[5] = {};
Bitmap* siivu = nullptr;
int siivunk = 0;
Bitmap* alasiivu = nullptr;
std::uint32_t sharedSeed = 0;

namespace {

// The cuts and scans read fixed rectangles; a picture that does not hold them ends the
// program before anything reads past its pixels.
void NeedSize(const Bitmap* b, const char* name, int w, int h) {
  if (b->w >= w && b->h >= h) return;
  std::fprintf(stderr, "%s: the picture is %d x %d pixels, the show needs at least %d x %d\n",
               name, b->w, b->h, w, h);
  ExitProgram(1);
}

void NeedPixels(const Bitmap* b, const char* name, std::int64_t n) {
  if (static_cast<std::int64_t>(b->w) * b->h >= n) return;
  std::fprintf(stderr, "%s: the picture has %d x %d pixels, the show needs at least %lld\n", name,
               b->w, b->h, static_cast<long long>(n));
  ExitProgram(1);
}

Bitmap* Load(const char* name) { return new Bitmap(name, 0); }

// Adds r mod 4 to each of the first 64000 pixels, one draw each, wrapping at 256.
void GrainAlku(Bitmap* b) {
  for (int i = 0; i < 64000; i++)
    b->buf[i] = static_cast<std::uint8_t>(b->buf[i] + NextRandom() % 4);
}

// Adds (r mod 5) - 2 to each of the first 51200 pixels; a result of 128 or more becomes 0,
// so a dark pixel pushed below 0 (to 254 or 255) turns to 0 as well.
void GrainEleett(Bitmap* b) {
  for (int i = 0; i < 51200; i++) {
    auto v = static_cast<std::uint8_t>(b->buf[i] + NextRandom() % 5 - 2);
    b->buf[i] = v >= 128 ? 0 : v;
  }
}

}  // namespace

void alkuload() {
  LoadSharedPictures();
  SetVideoMode(MODE_13H);
  Paletti("AIJAT.PCX");
  tausta->Ruudulle(0, 0, puskuri, -1);
  FullPuskuri();
}

void LoadSharedPictures() {
  sharedSeed = RandomState();
  Bitmap* sheet = Load("FAIJA.PCX");
  NeedSize(sheet, "FAIJA.PCX", 143, 88);
  faijab = new Bitmap(0, 0, 59, 79, sheet);
  koneb = new Bitmap(60, 0, 109, 49, sheet);
  for (int k = 0; k < 16; k++) raster[k] = new Bitmap(4 + 9 * k, 80, 7 + 9 * k, 87, sheet);
  delete sheet;

  sheet = Load("AIJAT.PCX");
  NeedSize(sheet, "AIJAT.PCX", 110, 190);
  for (int k = 0; k < 3; k++) aijat[k] = new Bitmap(0, 30 * k, 79, 30 * k + 29, sheet);
  for (int k = 0; k < 5; k++) aijat[3 + k] = new Bitmap(0, 90 + 20 * k, 39, 109 + 20 * k, sheet);
  for (int k = 0; k < 6; k++) aijat[8 + k] = new Bitmap(40, 90 + 10 * k, 69, 99 + 10 * k, sheet);
  for (int k = 0; k < 4; k++) aijat[14 + k] = new Bitmap(80, 20 * k, 99, 20 * k + 19, sheet);
  sika = new Bitmap(70, 90, 89, 109, sheet);
  nof = new Bitmap(70, 110, 109, 129, sheet);
  delete sheet;

  sheet = Load("KUPLAT.PCX");
  NeedSize(sheet, "KUPLAT.PCX", 302, 194);
  static const int cuts[10][4] = {
      {5, 1, 116, 48},     {10, 55, 137, 104},  {19, 114, 57, 140},  {75, 116, 140, 140},
      {13, 150, 128, 193}, {146, 154, 219, 185}, {241, 155, 301, 183}, {145, 3, 263, 56},
      {158, 58, 238, 91},  {160, 98, 285, 145}};
  for (int k = 0; k < 10; k++)
    kuplat[k] = new Bitmap(cuts[k][0], cuts[k][1], cuts[k][2], cuts[k][3], sheet);
  delete sheet;

  alku[0] = Load("VALMUS.PCX");
  NeedPixels(alku[0], "VALMUS.PCX", 64000);
  GrainAlku(alku[0]);
  alku[1] = Load("OTSAKE.PCX");
  NeedPixels(alku[1], "OTSAKE.PCX", 64000);
  GrainAlku(alku[1]);

  riihi = Load("RIIHI.PCX");
  tausta = Load("TULM.PCX");
  eleet = Load("ELEET.PCX");
  eleett = Load("ELEETT.PCX");
  sauna = Load("SAUNA.PCX");
  ruma = Load("RUMA.PCX");
  NeedPixels(eleett, "ELEETT.PCX", 51200);
  GrainEleett(eleett);

  kone = Load("KONE.PCX");
  hole = Load("HOLE.PCX");
  sceneoli[0] = Load("SCENEOL1.PCX");
  sceneoli[1] = Load("SCENEOL2.PCX");
  static const char* const texts[5] = {"TEXT1.PCX", "TEXT2.PCX", "TEXT3.PCX", "TEXT4.PCX",
                                       "TEXT5.PCX"};
  for (int k = 0; k < 5; k++) textit[k] = Load(texts[k]);

  puskuri = new (std::nothrow) std::uint8_t[64000];
  if (!puskuri) StopOutOfMemory();

  // The scan takes the first 64000 pixels as rows of 320; the slice is cut down to row 160.
  // Checked here, where they are first read: the later loads and the frame buffer stop first.
  NeedSize(tausta, "TULM.PCX", 320, 200);
  int i = 0;
  while (i <= 63999 && tausta->buf[i] == 0) i++;
  siivunk = i / 320;
  if (siivunk > 159) siivunk = 159;
  siivu = new Bitmap(0, siivunk, 319, 160, tausta);

  alasiivu = Load("SLICED.PCX");
}

std::vector<Bitmap**> SharedPictures() {
  std::vector<Bitmap**> all = {&faijab, &koneb};
  for (Bitmap*& b : raster) all.push_back(&b);
  for (int k = 0; k < 18; k++) all.push_back(&aijat[k]);
  for (Bitmap** b : {&sika, &nof}) all.push_back(b);
  for (Bitmap*& b : kuplat) all.push_back(&b);
  for (Bitmap*& b : alku) all.push_back(&b);
  for (Bitmap** b : {&riihi, &tausta, &eleet, &eleett, &sauna, &ruma, &kone, &hole}) all.push_back(b);
  for (Bitmap*& b : sceneoli) all.push_back(&b);
  for (Bitmap*& b : textit) all.push_back(&b);
  for (Bitmap** b : {&siivu, &alasiivu}) all.push_back(b);
  return all;
}

void ReleaseSharedPictures() {
  // Every pointer is left null, so that a second release (a run of the show started again in
  // the same program) frees nothing twice.
  for (Bitmap** b : SharedPictures()) {
    delete *b;
    *b = nullptr;
  }
}

void deletememory() {
  ReleaseSharedPictures();
  delete[] puskuri;
  puskuri = nullptr;
}
