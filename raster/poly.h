/// @file
/// DrawPoly: the flat triangle filler, one palette index with an optional depth test. Its scan
/// conversion (raster/scan.h) is the base of the textured and shaded fillers.
#pragma once
#include <cstdint>

/// Fills the triangle (x1, y1), (x2, y2), (x3, y3) (any order, either winding) with color into
/// where, inside the clip window. z1..z3 are the vertex depths, used only when zbuff is not null.
/// Coordinates must lie within -32768..32767 (they are shifted into 16.16).
void DrawPoly(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
              std::int32_t y3, std::uint8_t color, std::uint8_t* where, std::int32_t* zbuff,
              std::int32_t z1, std::int32_t z2, std::int32_t z3);
