/// @file
/// Lines: Line, one colour with an optional depth test (the scratches of the worn-film filter),
/// and SmoothLine, an antialiased line that mixes a packed 15-bit colour with the pixels under it
/// (the edges of wire-frame objects). Both include their end points, accept any coordinates and
/// skip, pixel by pixel, what lies outside the clip window of raster/raster.h.
#pragma once
#include <cstdint>

/// The line from (x1, y1) to (x2, y2) in colour vari. syv1, syv2 are the depths at the two ends,
/// used only when zbuff is not null.
void Line(int x1, int y1, int x2, int y2, std::uint8_t vari, std::uint8_t* pusk,
          std::int32_t* zbuff, std::int32_t syv1, std::int32_t syv2);

/// The antialiased line in packed colour (R, G, B), components 0..31: each pixel P of the walk and
/// its neighbour one minor step further share the line colour by the walk's error term; the
/// backgrounds come from pal, the written indices from antialia (counted in antiuse when set).
void SmoothLine(int x1, int y1, int x2, int y2, int R, int G, int B,
                const std::uint8_t* antialia, const std::uint8_t* pal, std::uint8_t* pusk);
