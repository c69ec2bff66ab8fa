// DrawPoly: the row and span rules, the truncated edge steps, clipping and depths, and
// properties on seeded random triangles against a plain statement of the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "raster/poly.h"
#include "tests/raster/raster_fixture.h"

namespace {

class PolyTest : public RasterTest {};

PixelSet Rows(const std::vector<std::array<int, 3>>& spans) {  // {y, from, to}
  PixelSet s;
  for (const auto& sp : spans)
    for (int x = sp[1]; x <= sp[2]; ++x) s.insert({x, sp[0]});
  return s;
}

TEST_F(PolyTest, PixelSets) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2, x3, y3;
    PixelSet expected;
  };
  std::vector<std::array<int, 3>> flatTop, flatBottom, column;
  for (int k = 1; k <= 10; ++k) flatTop.push_back({k, 0, 10 - k});
  for (int k = 0; k <= 10; ++k) flatBottom.push_back({k, 0, k});
  for (int k = 0; k <= 6; ++k) column.push_back({k, 0, 0});
  const std::vector<Case> cases = {
      {"one row", 0, 5, 10, 5, 20, 5, {}},
      {"flat top leaves its top row", 0, 0, 10, 0, 0, 10, Rows(flatTop)},
      {"flat bottom draws both ends", 0, 0, 0, 10, 10, 10, Rows(flatBottom)},
      // The short edge (0,0)-(1,3) steps by 21845: on row 3 it is still at column 0.
      {"truncated step", 0, 0, 1, 3, 0, 6, Rows(column)},
      {"clipped at the left edge", -10, 0, 5, 0, -10, 15, [] {
         std::vector<std::array<int, 3>> r;
         for (int k = 1; k <= 14; ++k) r.push_back({k, 0, 5 - k});  // right end from 4 down
         r.erase(std::remove_if(r.begin(), r.end(), [](auto& s) { return s[2] < 0; }), r.end());
         return Rows(r);
       }()},
  };
  for (const Case& c : cases) {
    Canvas cv;
    DrawPoly(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 7, cv.pix(), nullptr, 0, 0, 0);
    EXPECT_EQ(cv.Changed(), c.expected) << c.name;
  }
}

TEST_F(PolyTest, RowWindow) {
  Canvas full, clipped;
  DrawPoly(10, 0, 100, 60, 0, 120, 7, full.pix(), nullptr, 0, 0, 0);
  Window(0, 319, 13, 50);
  DrawPoly(10, 0, 100, 60, 0, 120, 7, clipped.pix(), nullptr, 0, 0, 0);
  PixelSet expected;
  for (const Pixel& p : full.Changed())
    if (p.second >= 13 && p.second <= 50) expected.insert(p);
  EXPECT_EQ(clipped.Changed(), expected);  // later rows as without the clip, none below DOWNY
  EXPECT_FALSE(expected.empty());
}

TEST_F(PolyTest, Depths) {
  struct Probe {
    int x, y;
    std::int32_t z;
  };
  struct Case {
    const char* name;
    int x1, y1, z1, x2, y2, z2, x3, y3, z3;
    int left;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      // The long edge (0,0)-(10,4) ends every row on the right, where a span takes its end
      // depth: 0, 20, 40, 60, 80 over rows 0..4. It never reaches z3, not even at vertex 3
      // (the short edge's truncated step ends row 4 on column 9, so that row is two pixels).
      {"long edge", 0, 0, 0, -19, 1, 50, 10, 4, 100, 0,
       {{0, 0, 0}, {2, 1, 20}, {5, 2, 40}, {7, 3, 60}, {10, 4, 80}}},
      // Row 1 runs from zL = 20 at column 0 to zS = 50 at column 10, over 10 steps.
      {"across a span", 0, 0, 0, 20, 2, 100, 0, 4, 100, 0,
       {{1, 1, 23}, {5, 1, 35}, {10, 1, 50}}},
      // Row 5 spans 0..5 with zA = 50 on the short edge; the clip at column 5 leaves one pixel,
      // which keeps zA.
      {"span clipped to one pixel", 0, 0, 0, 0, 10, 100, 10, 10, 0, 5, {{5, 5, 50}}},
      // The clipped span spreads the whole range over what is visible: row 8 of the same
      // triangle runs 0..8 from 80 to 0; clipped at 5 it runs 80, 54, 27, 0 over columns 5..8
      // (each step truncated toward zero).
      {"range over the visible part", 0, 0, 0, 0, 10, 100, 10, 10, 0, 5,
       {{5, 8, 80}, {6, 8, 54}, {7, 8, 27}, {8, 8, 0}}},
      // The lower short edge divides by y3 - y2: row 3 of the lower part starts at 100 / 4.
      {"lower short edge", 20, 0, 0, 0, 1, 0, 20, 5, 100, 0, {{10, 3, 25}}},
  };
  for (const Case& c : cases) {
    Canvas cv;
    Window(c.left, 319, 0, 199);
    DrawPoly(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 7, cv.pix(), cv.z(), c.z1, c.z2, c.z3);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(cv.at(p.x, p.y), 7) << c.name << " at " << p.x << "," << p.y;
      EXPECT_EQ(cv.zat(p.x, p.y), p.z) << c.name << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(PolyTest, EqualDepthIsLeftAlone) {
  Canvas cv(1, 40);
  DrawPoly(0, 0, 30, 5, 3, 20, 7, cv.pix(), cv.z(), 40, 40, 40);
  EXPECT_EQ(cv.Changed(1), PixelSet{});
  DrawPoly(0, 0, 30, 5, 3, 20, 7, cv.pix(), cv.z(), 41, 41, 41);
  EXPECT_FALSE(cv.Changed(1).empty());
}

// The rule in plain terms: after ordering by row, row y is covered from the long edge's column
// to the short edge's, each edge at row y being its start plus (rows since its start) truncated
// 16.16 steps, floored; the top row of a flat-topped triangle is not covered.
PixelSet Statement(std::array<std::array<int, 2>, 3> v, int l, int r, int u, int d) {
  std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a[1] < b[1]; });
  const auto [x1, y1] = v[0];
  const auto [x2, y2] = v[1];
  const auto [x3, y3] = v[2];
  auto step = [](std::int64_t dx, std::int64_t dy) { return dy == 0 ? 0 : dx * 65536 / dy; };
  auto col = [](std::int64_t fixed) { return static_cast<int>(fixed >> 16); };
  PixelSet s;
  if (y1 == y3) return s;
  for (int y = (y1 == y2 ? y1 + 1 : y1); y <= y3 && y <= d; ++y) {
    const int xl = col(x1 * 65536LL + (y - y1) * step(x3 - x1, y3 - y1));
    const int xs = y <= y2 ? col(x1 * 65536LL + (y - y1) * step(x2 - x1, y2 - y1))
                           : col(x2 * 65536LL + (y - y2) * step(x3 - x2, y3 - y2));
    if (y < u) continue;
    for (int x = std::max(std::min(xl, xs), l); x <= std::min(std::max(xl, xs), r); ++x)
      s.insert({x, y});
  }
  return s;
}

struct Tri {
  std::array<std::array<int, 2>, 3> v;
  std::array<int, 3> z;
};

Tri RandomTri(Seeded& rnd) {
  Tri t;
  for (int k = 0; k < 3; ++k) {
    t.v[k] = {rnd.In(-60, 380), rnd.In(-60, 260)};
    t.z[k] = rnd.In(-100000, 100000);
  }
  if (rnd.In(0, 3) == 0) t.v[1][1] = t.v[rnd.In(0, 1) * 2][1];  // plenty of flat edges
  return t;
}

void Draw(const Tri& t, const std::array<int, 3>& order, Canvas& cv, bool depth) {
  const auto& a = t.v[order[0]];
  const auto& b = t.v[order[1]];
  const auto& c = t.v[order[2]];
  DrawPoly(a[0], a[1], b[0], b[1], c[0], c[1], 7, cv.pix(), depth ? cv.z() : nullptr,
           t.z[order[0]], t.z[order[1]], t.z[order[2]]);
}

TEST_F(PolyTest, RandomTrianglesFollowTheRule) {
  Seeded rnd(2024);
  for (int n = 0; n < 400; ++n) {
    const Tri t = RandomTri(rnd);
    const int l = rnd.In(0, 319), r = rnd.In(l, 319), u = rnd.In(0, 199), d = rnd.In(u, 199);
    Window(l, r, u, d);
    Canvas cv;
    Draw(t, {0, 1, 2}, cv, n % 2 == 1);
    ASSERT_EQ(cv.Changed(), Statement(t.v, l, r, u, d)) << "triangle " << n;
    ASSERT_TRUE(cv.GuardsIntact()) << "triangle " << n;
  }
}

TEST_F(PolyTest, OrderAndWindingDoNotChangeThePixels) {
  Seeded rnd(99);
  const std::array<std::array<int, 3>, 6> orders = {
      {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  for (int n = 0; n < 300; ++n) {
    const Tri t = RandomTri(rnd);
    Canvas first;
    Draw(t, orders[0], first, false);
    for (const auto& o : orders) {
      Canvas cv;
      Draw(t, o, cv, false);
      ASSERT_TRUE(cv.store == first.store)
          << "triangle " << n << " order " << o[0] << o[1] << o[2];
    }
  }
}

}  // namespace
