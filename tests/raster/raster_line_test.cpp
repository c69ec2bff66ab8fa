// Line and SmoothLine: the pixel sets of the walk, clipping, depths, the antialiased weights and
// the usage counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/line.h"
#include "tests/raster/raster_fixture.h"

namespace {

// Draws lines with Line and SmoothLine on fresh canvases and compares the bytes, depths and usage
// counts left behind with hand-listed values or with a second drawing. Clipping goes through the
// global window, so a test sets it before the call, and the random tests put the full window back
// inside their loops. SmoothLine's tests also hand it palette and lookup tables, and those that
// count point antiuse at a local vector, which the fixture's TearDown lets go of.
class LineTest : public RasterTest {};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  PixelSet expected;
};

// Both ends are included, and from > to gives the empty set.
PixelSet Row(int y, int from, int to) {
  PixelSet s;
  for (int x = from; x <= to; ++x) s.insert({x, y});
  return s;
}

TEST_F(LineTest, PixelSets) {
  // In the 4x1 case pixel k lies (k + 1) / 4 rows down, so the row changes at x = 3 and not
  // halfway along.
  const std::vector<LineCase> cases = {
      {"x-major 4x1", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {"y-major 1x4", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
      {"x-major rising", 0, 5, 4, 4, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 4}}},
      {"diagonal forward", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"diagonal backward", 3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"anti-diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {"ends exchanged", 5, 10, 2, 10, Row(10, 2, 5)},
      {"clipped at the left", -10, 50, 10, 50, Row(50, 0, 10)},
      {"wholly outside", -10, -5, -1, -20, {}},
      {"one point", 7, 8, 7, 8, {{7, 8}}},
      {"point outside", 320, 8, 320, 8, {}},
  };
  for (const LineCase& c : cases) {
    Canvas cv;
    // The colour must differ from the canvas fill of 0, or Changed would miss the pixels. A null
    // depth buffer draws without a depth test.
    Line(c.x1, c.y1, c.x2, c.y2, 9, cv.pix(), nullptr, 0, 0);
    EXPECT_EQ(cv.Changed(), c.expected) << c.name;
    EXPECT_TRUE(cv.GuardsIntact()) << c.name;
  }
}

// The visible pixels of a clipped line are exactly those of the unclipped line in the window.
TEST_F(LineTest, ClipIsPixelByPixel) {
  Seeded rnd(7);
  for (int t = 0; t < 500; ++t) {
    const int x1 = rnd.In(-50, 370), y1 = rnd.In(-50, 250), x2 = rnd.In(-50, 370),
              y2 = rnd.In(-50, 250);
    // r starts from l and d from u, so the window holds at least one pixel.
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Canvas full, clipped;
    Line(x1, y1, x2, y2, 5, full.pix(), nullptr, 0, 0);
    Window(l, r, u, d);
    Line(x1, y1, x2, y2, 5, clipped.pix(), nullptr, 0, 0);
    // The next round's reference line needs the full window; left narrow, it would be clipped as
    // well.
    Window(0, 319, 0, 199);
    PixelSet inside;
    for (const Pixel& p : full.Changed())
      if (p.first >= l && p.first <= r && p.second >= u && p.second <= d) inside.insert(p);
    ASSERT_EQ(clipped.Changed(), inside) << "line " << t;
    ASSERT_TRUE(clipped.GuardsIntact()) << "line " << t;
  }
}

// The smooth line writes pixels and neighbours inside the window only.
TEST_F(LineTest, SmoothLineStaysInTheWindow) {
  // Every lookup yields 1 whatever the blend, so a write anywhere shows against the fill of 0.
  std::vector<std::uint8_t> pal(768, 255), anti(32768, 1);
  Seeded rnd(8);
  for (int t = 0; t < 500; ++t) {
    const int x1 = rnd.In(-50, 370), y1 = rnd.In(-50, 250), x2 = rnd.In(-50, 370),
              y2 = rnd.In(-50, 250);
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Canvas cv;
    Window(l, r, u, d);
    SmoothLine(x1, y1, x2, y2, 31, 31, 31, anti.data(), pal.data(), cv.pix());
    Window(0, 319, 0, 199);
    for (const Pixel& p : cv.Changed())
      ASSERT_TRUE(p.first >= l && p.first <= r && p.second >= u && p.second <= d) << "line " << t;
    ASSERT_TRUE(cv.GuardsIntact()) << "line " << t;
  }
}

TEST_F(LineTest, Depths) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::int32_t syv1, syv2;
    std::vector<std::pair<Pixel, std::int32_t>> depths;
  };
  // Over three steps the depths are 10 * k / 3 in integer division: 0, 3, 6, 10. A step truncated
  // once to 3 would end on 9. For the negative point the mean is -3.5, where flooring gives -4 and
  // truncation would give -3.
  const std::vector<Case> cases = {
      {"along x", 0, 0, 3, 0, 0, 10, {{{0, 0}, 0}, {{1, 0}, 3}, {{2, 0}, 6}, {{3, 0}, 10}}},
      {"exchanged", 3, 0, 0, 0, 10, 0, {{{0, 0}, 0}, {{1, 0}, 3}, {{2, 0}, 6}, {{3, 0}, 10}}},
      {"falling, truncated toward zero", 0, 0, 0, 3, 0, -10,
       {{{0, 0}, 0}, {{0, 1}, -3}, {{0, 2}, -6}, {{0, 3}, -10}}},
      {"point, floor of the mean", 4, 4, 4, 4, 3, 4, {{{4, 4}, 3}}},
      {"negative point", 4, 4, 4, 4, -3, -4, {{{4, 4}, -4}}},
  };
  for (const Case& c : cases) {
    // The depth buffer starts at INT32_MIN, so every depth in the table is greater and gets
    // written.
    Canvas cv;
    Line(c.x1, c.y1, c.x2, c.y2, 9, cv.pix(), cv.z(), c.syv1, c.syv2);
    for (const auto& [p, z] : c.depths) {
      EXPECT_EQ(cv.zat(p.first, p.second), z) << c.name << " at " << p.first << "," << p.second;
      EXPECT_EQ(cv.at(p.first, p.second), 9) << c.name;
    }
  }
}

TEST_F(LineTest, EqualDepthKeepsTheColour) {
  Canvas cv(1, 5);
  Line(0, 0, 3, 0, 9, cv.pix(), cv.z(), 5, 5);
  EXPECT_EQ(cv.Changed(1), PixelSet{});
  // A greater depth wins. This half also shows that the first call was held back by the equal
  // depth and not by something else.
  Line(0, 0, 3, 0, 9, cv.pix(), cv.z(), 6, 6);
  EXPECT_EQ(cv.Changed(1), Row(0, 0, 3));
}

// The smooth line's tables: pal gives colour c the components (c, 2c, 3c) mod 256, antialia
// maps a packed colour to a byte that depends on all its bits.
struct SmoothTables {
  std::vector<std::uint8_t> pal = std::vector<std::uint8_t>(768);
  std::vector<std::uint8_t> anti = std::vector<std::uint8_t>(32768);
  // Tests point antiuse here, so the object must outlive every SmoothLine call made while the
  // pointer is set.
  std::vector<int> use = std::vector<int>(32768, 0);
  SmoothTables() {
    // The cast wraps: colour 100 gets 100, 200 and 300 - 256 = 44.
    for (int c = 0; c < 256; ++c)
      for (int k = 0; k < 3; ++k) pal[3 * c + k] = static_cast<std::uint8_t>(c * (k + 1));
    // The low byte of i * 37 depends only on the low 8 bits of i; the xor brings in the upper 7.
    for (int i = 0; i < 32768; ++i) anti[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 8));
  }
  // Components must lie in 0..31, since a larger one would carry into its neighbour. (1, 2, 3)
  // packs to 1024 + 64 + 3 = 1091.
  static int Pack(int r, int g, int b) { return (r << 10) + (g << 5) + b; }
  // The rule: the background's share e/n shifted right by 3 plus the line's share, at most 31.
  int Mixed(int c, int lineW, int n, int R, int G, int B) const {
    auto comp = [&](int bg, int line) {
      const int v = ((bg * (n - lineW)) / n >> 3) + (line * lineW) / n;
      return v > 31 ? 31 : v;
    };
    return Pack(comp(pal[3 * c], R), comp(pal[3 * c + 1], G), comp(pal[3 * c + 2], B));
  }
  int Total() const {
    int t = 0;
    for (int u : use) t += u;
    return t;
  }
};

TEST_F(LineTest, SmoothHorizontalAndVertical) {
  // Colour 70 keeps its palette entry (70, 140, 210) below 256, so nothing wraps.
  const int R = 5, G = 10, B = 20, bg = 70;
  for (bool vertical : {false, true}) {
    SmoothTables tb;
    Canvas cv(bg);
    antiuse = tb.use.data();
    if (vertical)
      SmoothLine(30, 40, 30, 44, R, G, B, tb.anti.data(), tb.pal.data(), cv.pix());
    else
      SmoothLine(10, 20, 14, 20, R, G, B, tb.anti.data(), tb.pal.data(), cv.pix());
    const int line = SmoothTables::Pack(R, G, B);
    const int own = SmoothTables::Pack(70 >> 3, 140 >> 3, 210 >> 3);  // full weight, >> 3
    for (int k = 0; k < 5; ++k) {
      const int px = vertical ? 30 : 10 + k, py = vertical ? 40 + k : 20;
      // The second pixel lies to the right of a vertical line and below a horizontal one.
      const int qx = vertical ? 31 : px, qy = vertical ? py : 21;
      EXPECT_EQ(cv.at(px, py), tb.anti[line]) << (vertical ? "vertical" : "horizontal") << k;
      EXPECT_EQ(cv.at(qx, qy), tb.anti[own]) << (vertical ? "vertical" : "horizontal") << k;
    }
    // Changed counts only bytes other than 70; the table gives 49 for the line and 64 for the
    // neighbour, so all ten show.
    EXPECT_EQ(cv.Changed(bg).size(), 10u);
    EXPECT_EQ(tb.use[line], 5);
    EXPECT_EQ(tb.use[own], 5);
    EXPECT_EQ(tb.Total(), 10);  // 2k for k visible pixels with visible neighbours
  }
}

TEST_F(LineTest, SmoothWeightsFollowTheErrorTerm) {
  SmoothTables tb;
  Canvas cv(100);
  antiuse = tb.use.data();
  const int R = 31, G = 0, B = 17;
  SmoothLine(0, 0, 4, 1, R, G, B, tb.anti.data(), tb.pal.data(), cv.pix());
  // n = 4, m = 1: pixel k has e = (k + 1) mod 4 and lies (k + 1) / 4 rows down.
  const int e[5] = {1, 2, 3, 0, 1};
  const int row[5] = {0, 0, 0, 1, 1};
  for (int k = 0; k < 5; ++k) {
    // Pixel 0 has e = 1, so the line weighs 3 of 4 here and 1 of 4 below. Each column owns its two
    // pixels, so nothing is blended twice and 100 is the background throughout.
    EXPECT_EQ(cv.at(k, row[k]), tb.anti[tb.Mixed(100, 4 - e[k], 4, R, G, B)]) << "P " << k;
    // Its neighbour one row below, with the weights exchanged.
    EXPECT_EQ(cv.at(k, row[k] + 1), tb.anti[tb.Mixed(100, e[k], 4, R, G, B)]) << "Q " << k;
  }
  // The neighbour of pixel 3 counts too, although its line weight is 0.
  EXPECT_EQ(tb.Total(), 10);
}

TEST_F(LineTest, SmoothClipping) {
  SmoothTables tb;
  antiuse = tb.use.data();
  {
    // P above the window: its neighbour inside the window is not drawn either.
    Canvas cv(3);
    Window(0, 319, 10, 199);
    SmoothLine(10, 9, 20, 9, 1, 2, 3, tb.anti.data(), tb.pal.data(), cv.pix());
    EXPECT_EQ(cv.Changed(3), PixelSet{});
    EXPECT_EQ(tb.Total(), 0);
  }
  {
    // P on the last row: the neighbours below the window are left out.
    Canvas cv(3);
    Window(0, 319, 0, 50);
    SmoothLine(10, 50, 20, 50, 1, 2, 3, tb.anti.data(), tb.pal.data(), cv.pix());
    EXPECT_EQ(cv.Changed(3), Row(50, 10, 20));
    // The counters carry on from the block above, which left them at 0, so 11 is this line alone.
    EXPECT_EQ(tb.Total(), 11);
  }
}

TEST_F(LineTest, SmoothPointAndNoCounters) {
  SmoothTables tb;
  Canvas counted(3), uncounted(3);
  antiuse = tb.use.data();
  SmoothLine(5, 5, 5, 5, 1, 2, 3, tb.anti.data(), tb.pal.data(), counted.pix());
  EXPECT_EQ(counted.at(5, 5), tb.anti[SmoothTables::Pack(1, 2, 3)]);
  EXPECT_EQ(tb.use[SmoothTables::Pack(1, 2, 3)], 1);
  // A single point has no neighbour, hence one count instead of two.
  EXPECT_EQ(tb.Total(), 1);
  antiuse = nullptr;
  SmoothLine(5, 5, 5, 5, 1, 2, 3, tb.anti.data(), tb.pal.data(), uncounted.pix());
  SmoothLine(0, 0, 40, 9, 1, 2, 3, tb.anti.data(), tb.pal.data(), uncounted.pix());
  SmoothLine(0, 0, 40, 9, 1, 2, 3, tb.anti.data(), tb.pal.data(), counted.pix());
  EXPECT_EQ(tb.Total(), 1);  // nothing counted while antiuse is null
  // Both canvases received the same point and line, so equal bytes show that counting does not
  // alter the drawing.
  EXPECT_EQ(counted.store, uncounted.store);
}

}  // namespace
