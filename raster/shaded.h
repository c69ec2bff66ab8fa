/// @file
/// DrawPolyGour: the Gouraud-shaded triangle, a palette index interpolated between the three
/// vertex colours (the palette is expected to hold a ramp between them), with its span fillers
/// gouraud_hline and, with a depth buffer, gouraud_hlineZ. Scan conversion as DrawPoly's.
#pragma once
#include <cstdint>

/// As DrawPoly, with colour c1, c2, c3 at the three vertices.
void DrawPolyGour(std::int32_t x1, std::int32_t y1, std::uint8_t c1, std::int32_t x2,
                  std::int32_t y2, std::uint8_t c2, std::int32_t x3, std::int32_t y3,
                  std::uint8_t c3, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
                  std::int32_t z2, std::int32_t z3);

/// One span of row yk between the 16.16 edge positions x1k and x2k (either order) with the 16.16
/// colours hc1 at x1k and hc2 at x2k. A one-pixel span tests the row too; longer ones leave the
/// row to the caller.
void gouraud_hline(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t hc1,
                   std::int32_t hc2, std::uint8_t* where);
/// The same with the depths z1 at x1k and z2 at x2k and the depth rule.
void gouraud_hlineZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t hc1,
                    std::int32_t hc2, std::uint8_t* where, std::int32_t* zbuff, std::int32_t z1,
                    std::int32_t z2);
