/// @file
/// DrawPolyText: the affine textured triangle, texels of a Bitmap copied unchanged, with its span
/// fillers thline (every texel), thlineTR (texel 0 left out) and thlineZ (depth-tested).
/// Texture coordinates are 16.16 and interpolated linearly in screen space; they are never
/// wrapped or clipped, so the caller keeps the vertex texel coordinates inside the bitmap.
#pragma once
#include <cstdint>

class Bitmap;

/// Maps the texel triangle (tx, ty) of from onto the screen triangle (wx, wy). trans not zero
/// copies every texel, trans zero leaves texels of value 0 out; with zbuff not null every texel
/// that passes the depth test is written (trans is ignored). z1..z3 as for DrawPoly.
void DrawPolyText(std::int32_t wx1, std::int32_t wy1, std::int32_t tx1, std::int32_t ty1,
                  std::int32_t wx2, std::int32_t wy2, std::int32_t tx2, std::int32_t ty2,
                  std::int32_t wx3, std::int32_t wy3, std::int32_t tx3, std::int32_t ty3,
                  std::uint8_t* where, const Bitmap* from, int trans, std::int32_t* zbuff,
                  std::int32_t z1, std::int32_t z2, std::int32_t z3);

/// One span of row yk between whole columns x1k and x2k (either order) whose ends carry the 16.16
/// texel coordinates (texx1, texy1) and (texx2, texy2); texture has row stride twid. The columns
/// are clipped to LEFTX..RIGHTX; the row is the caller's to test.
void thline(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
            std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
            const std::uint8_t* texture, int twid);
/// As thline, but a texel of value 0 leaves the target pixel unchanged.
void thlineTR(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
              std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
              const std::uint8_t* texture, int twid);
/// As thline with the depth rule: z1 is the depth at x1k, z2 at x2k; texel 0 is written too.
void thlineZ(std::int32_t x1k, std::int32_t x2k, std::int32_t yk, std::int32_t texx1,
             std::int32_t texx2, std::int32_t texy1, std::int32_t texy2, std::uint8_t* where,
             const std::uint8_t* texture, int twid, std::int32_t* zbuff, std::int32_t z1,
             std::int32_t z2);
