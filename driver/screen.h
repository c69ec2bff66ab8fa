// The frame buffer, its presentation and the palette.
#pragma once
#include <cstdint>

// 320 x 200 palette indices, row stride 320; allocated by alkuload.
extern std::uint8_t* puskuri;
// How many coming presentations copy all 200 rows instead of the scene area's 160.
extern int fullpuskuri;
// The show's palette as 6-bit DAC components.
extern std::uint8_t paletti[768];

// Copies all 200 rows of puskuri to the screen.
void FullPuskuri();
// The scenes' presentation: 200 rows while fullpuskuri > 0 (counting it down), else 160.
void SmallPuskuri();
// Loads the palette from the last 768 bytes of a PCX file and programs the DAC.
void Paletti(const char* tiedosto);
