// DrawPolyText and its span fillers: columns read, clipping, transparency, depths, and texel
// reads on seeded random triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "raster/poly.h"
#include "raster/polytext.h"
#include "tests/raster/raster_fixture.h"

namespace {

class PolyTextTest : public RasterTest {};

// A 16 x 4 texture whose texel (u, v) is 10 + u + 16v, with texel (5, 0) set to 0.
struct Strip : Texture {
  Strip() : Texture(16, 4) {
    for (int v = 0; v < 4; ++v)
      for (int u = 0; u < 16; ++u) at(u, v) = static_cast<std::uint8_t>(10 + u + 16 * v);
    at(5, 0) = 0;
  }
};

constexpr std::int32_t F = 65536;

std::vector<int> RowValues(const Canvas& cv, int y, int from, int to) {
  std::vector<int> r;
  for (int x = from; x <= to; ++x) r.push_back(cv.at(x, y));
  return r;
}

TEST_F(PolyTextTest, SpanColumns) {
  struct Case {
    const char* name;
    int left;
    std::int32_t x1k, x2k, u1, u2;
    std::vector<int> row;  // pixels 0..4 of row 2 afterwards (canvas filled with 1)
  };
  const std::vector<Case> cases = {
      {"forward", 0, 0, 3, 0, 3 * F, {10, 11, 12, 13, 1}},
      {"backward", 0, 3, 0, 3 * F, 0, {10, 11, 12, 13, 1}},
      {"clipped at the left", 2, 0, 3, 0, 3 * F, {1, 1, 12, 13, 1}},
      {"one pixel takes the first end", 0, 4, 4, 2 * F, 9 * F, {1, 1, 1, 1, 12}},
      {"halves truncate", 0, 0, 4, 0, 2 * F, {10, 10, 11, 11, 12}},
  };
  for (const Case& c : cases) {
    Strip tex;
    Canvas cv(1);
    Window(c.left, 319, 0, 199);
    thline(c.x1k, c.x2k, 2, c.u1, c.u2, 0, 0, cv.pix(), tex.bmp.buf, tex.bmp.w);
    EXPECT_EQ(RowValues(cv, 2, 0, 4), c.row) << c.name;
  }
}

TEST_F(PolyTextTest, ZeroTexels) {
  Strip tex;  // texel (5, 0) is 0
  struct Case {
    const char* name;
    int trans;
    bool depth;
    int expected;  // pixel 5 of row 15 afterwards, canvas filled with 1
  };
  const std::vector<Case> cases = {
      {"trans 0 shows the target", 0, false, 1}, {"trans 1 writes 0", 1, false, 0},
      {"trans -1 writes 0", -1, false, 0},       {"depth writes 0 with trans 0", 0, true, 0},
      {"depth writes 0 with trans 1", 1, true, 0},
  };
  for (const Case& c : cases) {
    Canvas cv(1, -1000);
    // A flat bottom whose last row, 15, reads texel column x of texel row 0 at column x.
    DrawPolyText(0, 0, 0, 0, 0, 15, 0, 0, 15, 15, 15, 0, cv.pix(), &tex.bmp, c.trans,
                 c.depth ? cv.z() : nullptr, 0, 0, 0);
    EXPECT_EQ(cv.at(5, 15), c.expected) << c.name;
    EXPECT_EQ(cv.at(6, 15), 16) << c.name;
  }
  // The span fillers on their own.
  Canvas a(1), b(1), z(1, -1000);
  thlineTR(0, 7, 0, 0, 7 * F, 0, 0, a.pix(), tex.bmp.buf, 16);
  thline(0, 7, 0, 0, 7 * F, 0, 0, b.pix(), tex.bmp.buf, 16);
  thlineZ(0, 7, 0, 0, 7 * F, 0, 0, z.pix(), tex.bmp.buf, 16, z.z(), 5, 5);
  EXPECT_EQ(a.at(5, 0), 1);
  EXPECT_EQ(b.at(5, 0), 0);
  EXPECT_EQ(z.at(5, 0), 0);
}

TEST_F(PolyTextTest, SpanDepths) {
  Strip tex;
  struct Case {
    const char* name;
    int left;
    std::int32_t x1k, x2k, z1, z2;
    std::vector<std::int32_t> depths;  // of columns 0..2 of row 1
  };
  const std::vector<Case> cases = {
      {"three pixels", 0, 0, 2, 0, 30, {0, 10, 20}},
      {"ends exchanged", 0, 2, 0, 30, 0, {0, 10, 20}},
      // Five pixels from -2, three visible: the range is spread over those, from zA.
      {"clipped keeps zA", 0, -2, 2, 0, 30, {0, 10, 20}},
      {"one pixel, floor of the mean", 0, 1, 1, -3, 0, {-50, -2, -50}},
  };
  for (const Case& c : cases) {
    Canvas cv(1, -50);
    Window(c.left, 319, 0, 199);
    thlineZ(c.x1k, c.x2k, 1, 0, 0, 0, 0, cv.pix(), tex.bmp.buf, 16, cv.z(), c.z1, c.z2);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(cv.zat(x, 1), c.depths[x]) << c.name << " column " << x;
  }
}

TEST_F(PolyTextTest, Triangles) {
  Strip tex;
  {
    Canvas cv;  // all three vertices on one row
    DrawPolyText(0, 3, 0, 0, 5, 3, 5, 0, 9, 3, 9, 0, cv.pix(), &tex.bmp, 1, nullptr, 0, 0, 0);
    EXPECT_EQ(cv.Changed(), PixelSet{});
  }
  {
    Canvas cv;  // flat top: row 0 stays, as for DrawPoly
    DrawPolyText(0, 0, 0, 0, 10, 0, 10, 0, 0, 3, 0, 3, cv.pix(), &tex.bmp, 1, nullptr, 0, 0, 0);
    EXPECT_EQ(RowValues(cv, 0, 0, 10), std::vector<int>(11, 0));
    EXPECT_NE(cv.at(0, 1), 0);
  }
  {
    // The lower short edge's depth divides by y3 - y2 + 1 (DrawPoly: y3 - y2): pixel (10, 3)
    // starts row 3 on that edge, one row into the lower part: 100 / 5 against 100 / 4.
    Canvas t, p;
    DrawPolyText(20, 0, 0, 0, 0, 1, 0, 0, 20, 5, 0, 0, t.pix(), &tex.bmp, 1, t.z(), 0, 0, 100);
    DrawPoly(20, 0, 0, 1, 20, 5, 7, p.pix(), p.z(), 0, 0, 100);
    EXPECT_EQ(t.zat(10, 3), 20);
    EXPECT_EQ(p.zat(10, 3), 25);
  }
}

// No perspective: texture coordinates are linear in screen space whatever the depths.
TEST_F(PolyTextTest, AffineWhateverTheDepths) {
  Strip tex;
  Canvas near(0, INT32_MIN), far(0, INT32_MIN);
  DrawPolyText(0, 0, 0, 0, 15, 0, 15, 0, 0, 3, 0, 3, near.pix(), &tex.bmp, 1, near.z(), 10, 10,
               10);
  DrawPolyText(0, 0, 0, 0, 15, 0, 15, 0, 0, 3, 0, 3, far.pix(), &tex.bmp, 1, far.z(), 10, 5000,
               90000);
  EXPECT_EQ(near.store, far.store);
}

// Random textured triangles: the pixels are DrawPoly's, and every texel read lies within the
// box of the vertices' texel coordinates, hence inside the bitmap (each texel's value names
// its place; the guard bytes around the texture name none).
TEST_F(PolyTextTest, RandomTrianglesReadInsideTheTexture) {
  Seeded rnd(31337);
  for (int n = 0; n < 400; ++n) {
    const int w = rnd.In(1, 15), h = rnd.In(1, 15);
    Texture tex(w, h);
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) tex.at(u, v) = static_cast<std::uint8_t>(1 + u + v * w);
    std::array<std::int32_t, 3> wx, wy, tx, ty, z;
    for (int k = 0; k < 3; ++k) {
      wx[k] = rnd.In(-40, 360);
      wy[k] = rnd.In(-40, 240);
      tx[k] = rnd.In(0, w - 1);
      ty[k] = rnd.In(0, h - 1);
      z[k] = rnd.In(-5000, 5000);
    }
    if (rnd.In(0, 3) == 0) wy[1] = wy[0];
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Window(l, r, u, d);
    const bool depth = n % 2 == 1;
    Canvas cv(0), flat(0);
    DrawPolyText(wx[0], wy[0], tx[0], ty[0], wx[1], wy[1], tx[1], ty[1], wx[2], wy[2], tx[2],
                 ty[2], cv.pix(), &tex.bmp, 1, depth ? cv.z() : nullptr, z[0], z[1], z[2]);
    DrawPoly(wx[0], wy[0], wx[1], wy[1], wx[2], wy[2], 7, flat.pix(), nullptr, 0, 0, 0);
    ASSERT_EQ(cv.Changed(), flat.Changed()) << "triangle " << n;
    ASSERT_TRUE(cv.GuardsIntact()) << "triangle " << n;
    const auto [ulo, uhi] = std::minmax({tx[0], tx[1], tx[2]});
    const auto [vlo, vhi] = std::minmax({ty[0], ty[1], ty[2]});
    for (const Pixel& p : cv.Changed()) {
      const int code = cv.at(p.first, p.second) - 1;
      ASSERT_LT(code, w * h) << "triangle " << n;
      const int tu = code % w, tv = code / w;
      ASSERT_TRUE(tu >= ulo && tu <= uhi && tv >= vlo && tv <= vhi)
          << "triangle " << n << " read texel " << tu << "," << tv;
    }
  }
}

}  // namespace
