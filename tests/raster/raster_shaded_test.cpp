// The shaded fillers: Gouraud spans and triangles, lit textured spans and triangles, and the
// light ramp of CountBasicLights.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "raster/lit.h"
#include "raster/poly.h"
#include "raster/polytext.h"
#include "raster/shaded.h"
#include "tests/raster/raster_fixture.h"

namespace {

// Checks what the Gouraud and lit textured fillers write, and the light ramp they share, by
// drawing on fresh canvases and reading pixels and depths back. Expected values come from rows
// worked by hand, from the flat or plainly textured filler drawing the same shape, or from a
// formula written out in the test. The clip window, antiuse, g_lights and g_lights_on are globals
// that the draw calls read, so a test sets them before drawing, and the order of those calls
// matters.
class ShadedTest : public RasterTest {};

constexpr std::int32_t F = 65536;

// Both ends are included, so 0 to 11 gives twelve values. The cases use this to look one pixel
// beyond a span and see the fill colour still there.
std::vector<int> RowValues(const Canvas& cv, int y, int from, int to) {
  std::vector<int> r;
  for (int x = from; x <= to; ++x) r.push_back(cv.at(x, y));
  return r;
}

TEST_F(ShadedTest, GouraudSpans) {
  struct Case {
    const char* name;
    int left;
    std::int32_t x1k, x2k, hc1, hc2;
    int from, to;
    std::vector<int> row;  // pixels from..to of row 3, canvas filled with 1
  };
  // Colours and positions are 16.16 fixed point. Exchanging the ends takes each colour along with
  // its end, so the row is unchanged. In the sub-pixel case 2*F + 9 floors to column 2 and 5*F - 1
  // to column 4. The lone pixel takes (10 + 13) / 2 = 11.5, drawn as 11. In the clipped case
  // column 4 holds 10*F + 4*45875 = 838860, about 12.8, drawn as 12.
  const std::vector<Case> cases = {
      {"10 to 20", 0, 0, 10 * F, 10 * F, 20 * F, 0, 11,
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1}},
      {"ends exchanged", 0, 10 * F, 0, 20 * F, 10 * F, 0, 10,
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"sub-pixel positions are floored", 0, 2 * F + 9, 4 * F + F - 1, 10 * F, 12 * F, 1, 5,
       {1, 10, 11, 12, 1}},
      {"one pixel, floor of the mean", 0, 5 * F, 5 * F + 100, 10 * F, 13 * F, 4, 6, {1, 11, 1}},
      // 10 to 17 over 10 columns steps by the truncated 45875: from column 4 the clipped span
      // goes on as if unclipped, and its last pixel stays just short of 17.
      {"clipped at the left", 4, 0, 10 * F, 10 * F, 17 * F, 3, 10, {1, 12, 13, 14, 14, 15, 16, 16}},
  };
  for (const Case& c : cases) {
    Canvas cv(1);
    Window(c.left, 319, 0, 199);
    gouraud_hline(c.x1k, c.x2k, 3, c.hc1, c.hc2, cv.pix());
    EXPECT_EQ(RowValues(cv, 3, c.from, c.to), c.row) << c.name;
  }
  Canvas cv(1);
  // Row 3 lies above this window. Both ends share a column, so the span takes the one-pixel path,
  // which has to reject the row by itself.
  Window(0, 319, 5, 199);  // a lone pixel tests its row
  gouraud_hline(5 * F, 5 * F, 3, 10 * F, 13 * F, cv.pix());
  EXPECT_EQ(cv.Changed(1), PixelSet{});
}

TEST_F(ShadedTest, GouraudSpanDepths) {
  struct Case {
    const char* name;
    int left;
    std::int32_t x1k, x2k, z1, z2;
    std::vector<std::int32_t> depths;  // of columns 0..3 of row 2 (stored -50 before)
  };
  // Depth is spread over the columns left after clipping, unlike colour. The span from -3 to 3
  // therefore starts at 0 in column 0, where an unclipped run would have reached 15. With one
  // column left there is no width to divide by, and z1 is kept. The mean of -3 and 0 is -1.5 and
  // floors to -2; truncation would give -1.
  const std::vector<Case> cases = {
      {"over the width", 0, 0, 3 * F, 0, 30, {0, 10, 20, 30}},
      {"over the clipped width", 0, -3 * F, 3 * F, 0, 30, {0, 10, 20, 30}},
      {"clipped to one pixel keeps zA", 3, 0, 3 * F, 5, 30, {-50, -50, -50, 5}},
      {"one pixel, floor of the mean", 0, 2 * F, 2 * F, -3, 0, {-50, -50, -2, -50}},
  };
  for (const Case& c : cases) {
    Canvas cv(1, -50);
    Window(c.left, 319, 0, 199);
    gouraud_hlineZ(c.x1k, c.x2k, 2, 10 * F, 10 * F, cv.pix(), cv.z(), c.z1, c.z2);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(cv.zat(x, 2), c.depths[x]) << c.name << " column " << x;
  }
}

// With three equal colours DrawPolyGour sets exactly DrawPoly's pixels and depths, and with
// three colours every pixel lies within their range.
TEST_F(ShadedTest, RandomGouraudTriangles) {
  Seeded rnd(4242);
  for (int n = 0; n < 400; ++n) {
    std::array<std::int32_t, 3> x, y, z;
    for (int k = 0; k < 3; ++k) {
      x[k] = rnd.In(-40, 360);
      y[k] = rnd.In(-40, 240);
      z[k] = rnd.In(-70000, 70000);
    }
    // Makes about a quarter of the triangles have a level edge, which random corners would seldom
    // produce.
    if (rnd.In(0, 3) == 0) y[2] = y[1];
    // r is drawn from l upwards and d from u upwards, so the window holds at least one pixel.
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Window(l, r, u, d);
    // Colour 0 is left out because the canvases are filled with 0: Changed() could not tell such a
    // pixel from an untouched one.
    const auto c = static_cast<std::uint8_t>(rnd.In(1, 255));
    // The starting depth is far below the -70000 to 70000 used here, so no pixel fails the depth
    // test. That is also why the ramp drawn later without depths can be compared with p.
    Canvas g(0, INT32_MIN + 1), p(0, INT32_MIN + 1);
    const bool depth = n % 2 == 0;
    DrawPolyGour(x[0], y[0], c, x[1], y[1], c, x[2], y[2], c, g.pix(), depth ? g.z() : nullptr,
                 z[0], z[1], z[2]);
    DrawPoly(x[0], y[0], x[1], y[1], x[2], y[2], c, p.pix(), depth ? p.z() : nullptr, z[0], z[1],
             z[2]);
    ASSERT_TRUE(g.store == p.store) << "triangle " << n;
    ASSERT_TRUE(g.depth == p.depth) << "triangle " << n;

    const auto c1 = static_cast<std::uint8_t>(rnd.In(1, 255)),
               c2 = static_cast<std::uint8_t>(rnd.In(1, 255)),
               c3 = static_cast<std::uint8_t>(rnd.In(1, 255));
    Canvas ramp(0);
    DrawPolyGour(x[0], y[0], c1, x[1], y[1], c2, x[2], y[2], c3, ramp.pix(), nullptr, 0, 0, 0);
    ASSERT_EQ(ramp.Changed(), p.Changed()) << "triangle " << n;
    // The list form of std::minmax returns its pair by value, so lo and hi do not refer to
    // temporaries that are gone.
    const auto [lo, hi] = std::minmax({c1, c2, c3});
    for (const Pixel& px : ramp.Changed())
      ASSERT_TRUE(ramp.at(px.first, px.second) >= lo && ramp.at(px.first, px.second) <= hi)
          << "triangle " << n;
  }
}

// A lit-texel table whose entry at (intensity << 8) + texel is a byte of both, and packed colours
// beside it.
struct LitTables {
  // 256 rows of 256 texels, one row for each intensity 0 to 255.
  std::vector<std::uint8_t> precalc = std::vector<std::uint8_t>(65536);
  std::vector<std::uint16_t> preanti = std::vector<std::uint16_t>(65536);
  // One counter for each 15-bit packed colour; preanti is masked to 32767 so that its entries stay
  // within it.
  std::vector<int> use = std::vector<int>(32768, 0);
  LitTables() {
    for (int i = 0; i < 65536; ++i) {
      // The factors 7 and 3 are odd, so within one row, or one texel's column, no byte repeats,
      // and a wrong intensity or texel alone changes the result. Entry 968 is 3*7 + 200*3 + 1 =
      // 622, stored as 110.
      precalc[i] = static_cast<std::uint8_t>((i >> 8) * 7 + (i & 255) * 3 + 1);
      preanti[i] = static_cast<std::uint16_t>((i * 11) & 32767);
    }
  }
  // Summing every counter also reveals a count that landed on an unexpected colour.
  int Total() const {
    int t = 0;
    for (int u : use) t += u;
    return t;
  }
};

TEST_F(ShadedTest, LitSpansSelectTableEntries) {
  LitTables tb;
  Texture tex(4, 1);
  tex.at(0, 0) = 200;
  tex.at(1, 0) = 0;
  tex.at(2, 0) = 255;
  tex.at(3, 0) = 17;
  struct Case {
    const char* name;
    std::int32_t intensity;
    int texel;  // column of the one-texel span's texture
  };
  // The third case reaches (255 << 8) + 255 = 65535, the last entry of the table.
  const std::vector<Case> cases = {
      {"texel 200 under 3 is entry 968", 3, 0}, {"intensity 0 is row 0", 0, 2},
      {"intensity 255 is the last row", 255, 2}, {"texel 0 is looked up too", 9, 1},
  };
  for (const Case& c : cases) {
    for (bool depth : {false, true}) {
      Canvas cv(1, -10);
      // Both ends get the same texel and the same intensity, so the two pixels must match. Two
      // columns are used because a lone pixel has its own rule, tested next.
      const std::int32_t u = c.texel * F;
      if (depth)
        thlineGZ(0, 1, 0, u, u, 0, 0, cv.pix(), tex.bmp.buf, 4, nullptr, c.intensity * F,
                 c.intensity * F, nullptr, cv.z(), 0, 0, tb.precalc.data(), nullptr);
      else
        thlineG(0, 1, 0, u, u, 0, 0, cv.pix(), tex.bmp.buf, 4, nullptr, c.intensity * F,
                c.intensity * F, nullptr, tb.precalc.data());
      const int entry = (c.intensity << 8) + tex.at(c.texel, 0);
      EXPECT_EQ(cv.at(0, 0), tb.precalc[entry]) << c.name << (depth ? " with depth" : "");
      EXPECT_EQ(cv.at(1, 0), tb.precalc[entry]) << c.name << (depth ? " with depth" : "");
    }
  }
  EXPECT_EQ((3 << 8) + 200, 968);
}

// A lone lit pixel takes the floor of the mean intensity, limited to 0..255.
TEST_F(ShadedTest, LonePixelIntensityIsLimited) {
  LitTables tb;
  Texture tex(1, 1);
  tex.at(0, 0) = 200;
  struct Case {
    const char* name;
    std::int32_t hc1, hc2;
    int intensity;
  };
  // The means are 4.5, 290 and -3. Unlimited, 290 would select entry 74440, past the 65536 of the
  // table, and -3 would select entry -568, before its start.
  const std::vector<Case> cases = {{"mean of 3 and 6", 3 * F, 6 * F, 4},
                                   {"above 255", 300 * F, 280 * F, 255},
                                   {"below 0", -5 * F, -1 * F, 0}};
  for (const Case& c : cases) {
    for (bool depth : {false, true}) {
      Canvas cv(1, -10);
      if (depth)
        thlineGZ(2, 2, 0, 0, 0, 0, 0, cv.pix(), tex.bmp.buf, 1, nullptr, c.hc1, c.hc2, nullptr,
                 cv.z(), 0, 0, tb.precalc.data(), nullptr);
      else
        thlineG(2, 2, 0, 0, 0, 0, 0, cv.pix(), tex.bmp.buf, 1, nullptr, c.hc1, c.hc2, nullptr,
                tb.precalc.data());
      EXPECT_EQ(cv.at(2, 0), tb.precalc[(c.intensity << 8) + 200])
          << c.name << (depth ? " with depth" : "");
    }
  }
}

TEST_F(ShadedTest, LitSpanClippedAsUnclipped) {
  LitTables tb;
  Texture tex(64, 2);
  // The row coordinate runs up to 1.5, so the texture needs two rows. They hold the same bytes,
  // which leaves the column and the intensity to decide each pixel.
  for (int u = 0; u < 64; ++u) tex.at(u, 0) = tex.at(u, 1) = static_cast<std::uint8_t>(u * 3);
  for (bool depth : {false, true}) {
    Canvas full(1, -100), clipped(1, -100);
    auto span = [&](Canvas& cv) {
      if (depth)
        thlineGZ(0, 20, 4, 0, 63 * F, 0, F + F / 2, cv.pix(), tex.bmp.buf, 64, nullptr, 5 * F,
                 250 * F, nullptr, cv.z(), 0, 0, tb.precalc.data(), nullptr);
      else
        thlineG(0, 20, 4, 0, 63 * F, 0, F + F / 2, cv.pix(), tex.bmp.buf, 64, nullptr, 5 * F,
                250 * F, nullptr, tb.precalc.data());
    };
    // The full span has to be drawn before the window narrows. The clipped one must then enter
    // column 7 with its coordinates and intensity already advanced by seven steps; starting them
    // afresh there would shift the whole row.
    span(full);
    Window(7, 319, 0, 199);
    span(clipped);
    // Widened again so that the full span of the next pass is not clipped.
    Window(0, 319, 0, 199);
    EXPECT_EQ(RowValues(clipped, 4, 7, 20), RowValues(full, 4, 7, 20)) << depth;
    EXPECT_EQ(RowValues(clipped, 4, 0, 6), std::vector<int>(7, 1)) << depth;
  }
}

TEST_F(ShadedTest, LitDepthsAndCounts) {
  LitTables tb;
  Texture tex(8, 1);
  for (int u = 0; u < 8; ++u) tex.at(u, 0) = static_cast<std::uint8_t>(40 + u);
  Canvas cv(1, -50);
  // A non-null antiuse turns the counting on. The counters are local to this test, so the pointer
  // has to be null again before they go; other tests here also pass null packed colours to
  // thlineGZ.
  antiuse = tb.use.data();
  thlineGZ(0, 2, 1, 0, 2 * F, 0, 0, cv.pix(), tex.bmp.buf, 8, nullptr, 9 * F, 9 * F, nullptr,
           cv.z(), 0, 30, tb.precalc.data(), tb.preanti.data());
  // The textured span divides by its number of visible pixels, 3, so it steps by 10 and ends at
  // 20, short of zB. A Gouraud span over the same columns would divide by 2 and end at 30.
  EXPECT_EQ(cv.zat(0, 1), 0);
  EXPECT_EQ(cv.zat(1, 1), 10);
  EXPECT_EQ(cv.zat(2, 1), 20);
  EXPECT_EQ(tb.Total(), 3);
  // The three packed colours are 25784, 25795 and 25806. Being distinct, with a total of 3, each
  // was counted exactly once.
  for (int k = 0; k < 3; ++k) EXPECT_GE(tb.use[tb.preanti[(9 << 8) + 40 + k]], 1) << k;
  // A lone pixel writes its depth and pixel, and counts nothing.
  thlineGZ(5, 5, 1, 0, 0, 0, 0, cv.pix(), tex.bmp.buf, 8, nullptr, 9 * F, 9 * F, nullptr, cv.z(),
           7, 8, tb.precalc.data(), tb.preanti.data());
  // The floor of the mean of 7 and 8.
  EXPECT_EQ(cv.zat(5, 1), 7);
  EXPECT_EQ(cv.at(5, 1), tb.precalc[(9 << 8) + 40]);
  EXPECT_EQ(tb.Total(), 3);
  // Pixels failing the depth test count nothing either.
  thlineGZ(0, 2, 1, 0, 2 * F, 0, 0, cv.pix(), tex.bmp.buf, 8, nullptr, 9 * F, 9 * F, nullptr,
           cv.z(), -40, -10, tb.precalc.data(), tb.preanti.data());
  // The new depths -40, -30 and -20 lie below the stored 0, 10 and 20; the larger depth wins.
  EXPECT_EQ(tb.Total(), 3);
  // With antiuse null the packed colours are never read: null is fine.
  antiuse = nullptr;
  thlineGZ(0, 2, 2, 0, 2 * F, 0, 0, cv.pix(), tex.bmp.buf, 8, nullptr, 9 * F, 9 * F, nullptr,
           cv.z(), 0, 30, tb.precalc.data(), nullptr);
  EXPECT_EQ(cv.at(1, 2), tb.precalc[(9 << 8) + 41]);
}

// Under a table that ignores the intensity, the lit filler draws DrawPolyText's opaque
// pixels and depths.
TEST_F(ShadedTest, RandomLitTrianglesMatchTheTexturedFiller) {
  std::vector<std::uint8_t> plain(65536);
  // Every intensity row maps a texel to itself, so the random corner intensities cannot show in
  // the picture.
  for (int i = 0; i < 65536; ++i) plain[i] = static_cast<std::uint8_t>(i & 255);
  Seeded rnd(555);
  for (int n = 0; n < 300; ++n) {
    const int w = rnd.In(1, 40), h = rnd.In(1, 40);
    Texture tex(w, h);
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) tex.at(u, v) = static_cast<std::uint8_t>(rnd.In(0, 255));
    std::array<std::int32_t, 3> wx, wy, tx, ty, z;
    std::array<std::uint8_t, 3> c;
    for (int k = 0; k < 3; ++k) {
      wx[k] = rnd.In(-40, 360);
      wy[k] = rnd.In(-40, 240);
      // Corner texels stay within the texture, as the fillers require of their caller; w or h may
      // be 1, which leaves just texel 0.
      tx[k] = rnd.In(0, w - 1);
      ty[k] = rnd.In(0, h - 1);
      z[k] = rnd.In(-9000, 9000);
      c[k] = static_cast<std::uint8_t>(rnd.In(0, 255));
    }
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Window(l, r, u, d);
    const bool depth = n % 2 == 0;
    Canvas lit(3, INT32_MIN), text(3, INT32_MIN);
    DrawPolyTextGouraud(wx[0], wy[0], tx[0], ty[0], c[0], wx[1], wy[1], tx[1], ty[1], c[1], wx[2],
                        wy[2], tx[2], ty[2], c[2], lit.pix(), &tex.bmp, nullptr, nullptr,
                        plain.data(), nullptr, depth ? lit.z() : nullptr, z[0], z[1], z[2]);
    // Texels may be 0 and the lit filler draws those too, so the match holds with the opaque form
    // of this filler.
    DrawPolyText(wx[0], wy[0], tx[0], ty[0], wx[1], wy[1], tx[1], ty[1], wx[2], wy[2], tx[2],
                 ty[2], text.pix(), &tex.bmp, 1, depth ? text.z() : nullptr, z[0], z[1], z[2]);
    ASSERT_TRUE(lit.store == text.store) << "triangle " << n;
    ASSERT_TRUE(lit.depth == text.depth) << "triangle " << n;
  }
}

TEST_F(ShadedTest, LightRamp) {
  CountBasicLights();
  EXPECT_EQ(g_lights_on, 1);
  struct Case {
    int i, L;
  };
  // The values mirror around 128: 122 and 134 both give 150, 123 and 133 both give 151. Index 256
  // is read as well, so a row has at least 257 entries.
  const std::vector<Case> cases = {{0, 0},     {3, 0},     {4, 1},     {32, 16},   {64, 62},
                                   {96, 123},  {122, 150}, {123, 151}, {128, 151}, {133, 151},
                                   {134, 150}, {253, 0},   {256, 0}};
  for (const Case& c : cases)
    for (int row = 0; row < 3; ++row) EXPECT_EQ(g_lights[row][c.i], c.L) << "i = " << c.i;
  for (int i = 0; i <= 256; ++i) {
    EXPECT_EQ(g_lights[0][i], g_lights[0][256 - i]) << "symmetric at " << i;
    EXPECT_LE(g_lights[0][i], 151) << i;
  }
}

TEST_F(ShadedTest, FirstLitTriangleFillsTheRamp) {
  Texture tex(2, 2);
  std::vector<std::uint8_t> table(65536, 9);
  Canvas cv;
  auto draw = [&] {
    DrawPolyTextGouraud(0, 0, 0, 0, 10, 5, 5, 1, 1, 10, 0, 9, 0, 1, 10, cv.pix(), &tex.bmp,
                        nullptr, nullptr, table.data(), nullptr, nullptr, 0, 0, 0);
  };
  // With the flag down and the table zeroed, the 151 found after the first draw can only have been
  // written by that draw.
  g_lights_on = 0;
  for (auto& row : g_lights) std::fill(std::begin(row), std::end(row), 0);
  draw();
  EXPECT_EQ(g_lights_on, 1);
  EXPECT_EQ(g_lights[1][128], 151);
  g_lights[1][128] = 999;  // as if the engine had filled it its own way
  // The flag is now 1, so this draw must leave the table alone; a refill would overwrite the 999.
  draw();
  EXPECT_EQ(g_lights[1][128], 999);
  // Puts the proper ramp back in place of the 999, since the table is global and outlives this
  // test.
  CountBasicLights();
}

}  // namespace

namespace {

// Span depths in plain terms, over the whole 32-bit range: pixel k of a span starting at zA
// gets zA + (k*(zB - zA)) / n, the product and the sums wrapping as 32-bit values and the
// quotient truncated toward zero; n is the clipped width for the Gouraud span and the number
// of visible pixels for the textured one.
std::int32_t Wrap(std::int64_t v) {
  // Going through the unsigned type reduces modulo 2^32, so 2147483648 becomes INT32_MIN.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

TEST_F(ShadedTest, SpanDepthsWrapAsThirtyTwoBits) {
  Texture tex(1, 1);
  tex.at(0, 0) = 5;
  Seeded rnd(77);
  for (int n = 0; n < 600; ++n) {
    // b is at least a + 1, but clipping may still leave one column (a = -5, b = 0) or none (b
    // below 0).
    const int a = rnd.In(-30, 200), b = rnd.In(a + 1, 330);
    // Half the spans take depths from the full 32-bit range to force wrapping; the others stay
    // small, where nothing wraps.
    const bool big = n % 2 == 0;
    const std::int32_t zA = big ? static_cast<std::int32_t>(rnd.Next()) : rnd.In(-1000, 1000);
    const std::int32_t zB = big ? static_cast<std::int32_t>(rnd.Next()) : rnd.In(-1000, 1000);
    const int ca = std::max(a, 0), cb = std::min(b, 319);
    for (bool textured : {false, true}) {
      Canvas cv(0, INT32_MIN);
      if (textured)
        thlineZ(a, b, 0, 0, 0, 0, 0, cv.pix(), tex.bmp.buf, 1, cv.z(), zA, zB);
      else
        gouraud_hlineZ(a * F, b * F, 0, 5 * F, 5 * F, cv.pix(), cv.z(), zA, zB);
      // For columns 0 to 3 and depths 0 to 30 the textured span gives 0, 7, 15, 22 and the Gouraud
      // span 0, 10, 20, 30. The divisor may be zero or negative when nothing is visible, but then
      // the loop below does not run.
      const std::int64_t div = textured ? cb - ca + 1 : cb - ca;
      for (int k = 0; ca + k <= cb; ++k) {
        // The difference wraps before it is multiplied: from 2000000000 to -2000000000 it becomes
        // 294967296. Wrapping only at the end would give another quotient, because the division
        // comes in between.
        const std::int32_t prod = Wrap(static_cast<std::int64_t>(k) * Wrap(std::int64_t{zB} - zA));
        // A zero divisor is a Gouraud span clipped to one column, which keeps zA.
        const std::int32_t want = div == 0 ? zA : Wrap(zA + prod / div);
        if (want == INT32_MIN) continue;  // equal to the stored depth: not drawn
        ASSERT_EQ(cv.zat(ca + k, 0), want)
            << (textured ? "thlineZ" : "gouraud_hlineZ") << " span " << n << " pixel " << k;
      }
    }
  }
}

}  // namespace
