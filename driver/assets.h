// The shared pictures of the show: loaded and cut once by alkuload, released by deletememory.
// The scenes only read them.
#pragma once
#include <cstdint>
#include <vector>
#include "bitmap/bitmap.h"

extern Bitmap* faijab;       // father, 60 x 80, cut from FAIJA.PCX
extern Bitmap* koneb;        // his machine, 50 x 50, from FAIJA.PCX
extern Bitmap* raster[16];   // sixteen 4 x 8 pieces from FAIJA.PCX
extern Bitmap* aijat[19];    // the figures of the decoration from AIJAT.PCX; [18] stays null
extern Bitmap* sika;         // 20 x 20, from AIJAT.PCX
extern Bitmap* nof;          // 40 x 20, from AIJAT.PCX
extern Bitmap* kuplat[10];   // the speech bubbles, from KUPLAT.PCX
extern Bitmap* alku[2];      // VALMUS.PCX and OTSAKE.PCX, with grain
extern Bitmap* riihi;        // RIIHI.PCX
extern Bitmap* tausta;       // TULM.PCX, the background: 320 wide, 200 rows or more
extern Bitmap* eleet;        // ELEET.PCX
extern Bitmap* eleett;       // ELEETT.PCX, with grain
extern Bitmap* sauna;        // SAUNA.PCX
extern Bitmap* ruma;         // RUMA.PCX
extern Bitmap* kone;         // KONE.PCX
extern Bitmap* hole;         // HOLE.PCX
extern Bitmap* sceneoli[2];  // SCENEOL1.PCX, SCENEOL2.PCX
extern Bitmap* textit[5];    // TEXT1.PCX to TEXT5.PCX
extern Bitmap* siivu;        // the foreground slice of tausta: rows siivunk..160, drawn at (0, siivunk)
extern int siivunk;          // the slice's top row: the row of tausta's first non-zero pixel, at most 159
extern Bitmap* alasiivu;     // SLICED.PCX, the bottom strip, drawn at (0, 160)

// Loads and cuts every shared picture, adds the grain, allocates puskuri, switches to mode
// 13h, sets the palette of AIJAT.PCX and shows the background. Called once by main, in text
// mode. A picture too small for its cuts or scans ends the program with a line on standard
// error and status 1.
void alkuload();
// Releases every shared picture and the frame buffer, once per run (end of show or Esc). The
// pointers are left null.
void deletememory();

// alkuload's loading, cutting and grain alone, without the screen: the shared pictures and
// puskuri as alkuload leaves them. The grain draws from the shared generator, whose state at
// the start is kept in `sharedSeed`: the same state gives the same pictures.
void LoadSharedPictures();
extern std::uint32_t sharedSeed;
// Every shared picture's pointer, in one fixed order (a snapshot's restore fills them): the one
// list of them, which deletememory releases too.
std::vector<Bitmap**> SharedPictures();
// deletememory's pictures alone: every shared picture released, its pointer left null (the
// frame buffer stays).
void ReleaseSharedPictures();
