/// @file
/// DrawPolyTextGouraud: the light-shaded textured triangle, every texel lit by an intensity
/// interpolated between the vertices and turned into a palette index by a 256 x 256 table, with
/// its span fillers thlineG and, with a depth buffer, thlineGZ; and CountBasicLights, the light
/// ramp g_lights that the engine's surface set-up builds that table from.
#pragma once
#include <cstdint>

class Bitmap;

/// The light ramp, one row per colour component (all three alike): what intensity j adds to a
/// channel in the lit texture's table.
extern int g_lights[3][257];
/// Non-zero once g_lights is filled.
extern int g_lights_on;

/// Fills g_lights and sets g_lights_on.
void CountBasicLights();

/// As DrawPolyText, with intensity c1..c3 (0..255) at the vertices and no transparent texel:
/// pixel = precalc[(intensity << 8) + texel]. preanti gives the packed colour of each precalc
/// entry, read only to count into antiuse (and may be null while antiuse is). antialias and pal
/// are accepted and not consulted. Fills g_lights first if it is still empty.
void DrawPolyTextGouraud(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                         std::uint8_t c1, std::int32_t wx2, std::int32_t wy2, std::int32_t tx2,
                         std::int32_t ty2, std::uint8_t c2, std::int32_t wx3, std::int32_t wy3,
                         std::int32_t tx3, std::int32_t ty3, std::uint8_t c3, std::uint8_t* where,
                         const Bitmap* from, const std::uint8_t* antialias,
                         const std::uint8_t* pal, const std::uint8_t* precalc,
                         const std::uint16_t* preanti, std::int32_t* zbuff, std::int32_t z1,
                         std::int32_t z2, std::int32_t z3);

/// One lit textured span: whole columns x1k, x2k; 16.16 texel coordinates and intensities.
void thlineG(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const std::uint8_t* texture, int twid, const std::uint8_t* antialias,
             std::int32_t hc1, std::int32_t hc2, const std::uint8_t* pal,
             const std::uint8_t* precalc);
/// The same with the depth rule, counting each written pixel's packed colour into antiuse.
void thlineGZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
              std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
              const std::uint8_t* texture, int twid, const std::uint8_t* antialias,
              std::int32_t hc1, std::int32_t hc2, const std::uint8_t* pal, std::int32_t* zbuff,
              std::int32_t z1, std::int32_t z2, const std::uint8_t* precalc,
              const std::uint16_t* preanti);
