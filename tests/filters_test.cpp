// The worn-film filters: the packed softening, the lit rows, the dotted lines and scratches.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/entry.h"
#include "platform/random.h"
#include "raster/line.h"
#include "raster/raster.h"
#include "scenes/filters.h"

namespace {

using Frame = std::vector<std::uint8_t>;

int At(const Frame& f, int x, int y) { return f[y * 320 + x]; }

TEST(Soft, ConstantFrameKeepsItsColour) {
  for (int c : {0, 1, 8, 17, 31}) {
    Frame f(64000, static_cast<std::uint8_t>(c));
    Soft(f.data(), f.data());
    for (int i = 0; i < 64000; i++) ASSERT_EQ(f[i], c) << "colour " << c << " byte " << i;
  }
}

TEST(Soft, WritesExactlyRowOneColumnFourToRowOneSixty) {
  // From a separate source: the written bytes are 324..51519, nothing else of the target.
  Frame source(64000, 16), target(64000, 77);
  Soft(source.data(), target.data());
  for (int i = 0; i < 64000; i++) {
    const bool written = i >= 324 && i <= 51519;
    ASSERT_EQ(target[i], written ? 16 : 77) << "byte " << i;
  }
}

TEST(Soft, SinglePixelOfEightInPlace) {
  // The pixels below the point read the already softened 1 above them and average to 0.
  Frame f(64000, 0);
  f[100 * 320 + 100] = 8;
  Soft(f.data(), f.data());
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const bool lit = (y == 99 || y == 100) && x >= 99 && x <= 101;
      ASSERT_EQ(At(f, x, y), lit ? 1 : 0) << x << "," << y;
    }
}

TEST(Soft, OverflowOfAByteRaisesThePixelToItsRight) {
  // Output pixel (100, 100) sums to 256: its byte wraps to 0 and the carry makes the 7 of
  // pixel (101, 100) an 8. A per-pixel average would give 32 and 0.
  Frame source(64000, 0), target(64000, 0);
  source[100 * 320 + 99] = 255;
  source[101 * 320 + 99] = 1;
  source[100 * 320 + 102] = 7;
  Soft(source.data(), target.data());
  EXPECT_EQ(At(target, 100, 100), 0);
  EXPECT_EQ(At(target, 101, 100), 1);
}

TEST(Soft, UpperLeftNeighbourIsNoSample) {
  Frame source(64000, 0), target(64000, 0);
  source[99 * 320 + 99] = 8;  // upper left of (100, 100)
  Soft(source.data(), target.data());
  EXPECT_EQ(At(target, 100, 100), 0);
  EXPECT_EQ(At(target, 98, 98), 1) << "it is the lower right sample of (98, 98)";
}

// The draws LisaaNoise will make from a given point of the sequence: two (index, row) pairs.
struct Replacement { int index; int offset; };
std::vector<Replacement> NextReplacements(int burn) {
  ResetRandom();
  for (int n = 0; n < burn; n++) NextRandom();
  std::vector<Replacement> r;
  for (int n = 0; n < 2; n++) {
    const int i = NextRandom() % 30;
    r.push_back({i, (NextRandom() % 160) * 320});
  }
  return r;
}

TEST(LisaaNoise, ReplacesTwoRowsThenLightsEachNamedRow) {
  // Choose a point of the sequence whose replacements leave indices 0, 1 and 3 alone.
  int burn = 0;
  std::vector<Replacement> rep;
  for (;; burn++) {
    rep = NextReplacements(burn);
    auto spared = [&](int i) { return rep[0].index != i && rep[1].index != i; };
    if (spared(0) && spared(1) && spared(3)) break;
  }
  // Row 10 is named by indices 0 and 1, row 20 by index 3 (adds 4); the others name rows
  // 100 and up, one each, away from the rows of the replacements.
  for (int i = 0; i < 30; i++) nk[i] = (100 + i) * 320;
  nk[0] = nk[1] = 10 * 320;
  nk[3] = 20 * 320;
  Frame f(64000, 50);
  f[20 * 320 + 7] = 254;
  std::vector<int> before(nk, nk + 30);

  ResetRandom();
  for (int n = 0; n < burn; n++) NextRandom();
  LisaaNoise(f.data(), 12345);

  for (const Replacement& r : rep) before[r.index] = r.offset;
  for (int i = 0; i < 30; i++) EXPECT_EQ(nk[i], before[i]) << "nk[" << i << "]";

  std::vector<int> added(200, 0);
  for (int i = 0; i < 30; i++) added[nk[i] / 320] += i % 4 + 1;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const int want = (y == 20 && x == 7) ? (254 + 4) % 256 : 50 + added[y];
      ASSERT_EQ(At(f, x, y), want) << x << "," << y;
    }
  EXPECT_EQ(At(f, 0, 10), 53) << "a row named twice gets 1 + 2";
  EXPECT_EQ(At(f, 7, 20), 2) << "254 lit by 4 wraps to 2";
}

class LisaaNoiseVertTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTables();
    saved = {LEFTX, RIGHTX, UPY, DOWNY};
  }
  void TearDown() override {
    LEFTX = saved[0];
    RIGHTX = saved[1];
    UPY = saved[2];
    DOWNY = saved[3];
  }
  std::vector<int> saved;
};

TEST_F(LisaaNoiseVertTest, DottedColumnsAtFrameZero) {
  // A window no scratch can reach (their columns stop at 318) leaves the dotted lines alone.
  LEFTX = RIGHTX = 319;
  UPY = DOWNY = 199;
  ResetRandom();
  const int random = NextRandom() % 320;
  ResetRandom();
  Frame f(64000, 99);
  LisaaNoiseVert(f.data(), 0);
  const std::vector<int> columns = {70, 30, random, 50, 150, 20};
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const bool dotted = std::count(columns.begin(), columns.end(), x) && y >= 2 && y <= 160 &&
                          y % 2 == 0;
      ASSERT_EQ(At(f, x, y), dotted ? 0 : 99) << x << "," << y;
    }
}

TEST_F(LisaaNoiseVertTest, ColumnsFollowTheSineOfTheFrame) {
  LEFTX = RIGHTX = 319;
  UPY = DOWNY = 199;
  for (int raami : {1, 100, 255, 256, 700, 2511}) {
    auto s = [](int n) { return Sin[n % 1024]; };
    const std::vector<int> want = {(s(raami) >> 2) + 70,         30,
                                   std::abs(s(raami)) % 30 + 50, std::abs(s(2 * raami)) % 45 + 70,
                                   std::abs(s(3 * raami)) % 35 + 150, std::abs(s(raami >> 1)) % 70 + 20};
    ResetRandom();
    const int random = NextRandom() % 320;
    ResetRandom();
    Frame f(64000, 99);
    LisaaNoiseVert(f.data(), raami);
    for (int x = 0; x < 320; x++) {
      const bool dotted = std::count(want.begin(), want.end(), x) || x == random;
      ASSERT_EQ(At(f, x, 2), dotted ? 0 : 99) << "raami " << raami << " column " << x;
      ASSERT_EQ(At(f, x, 160), dotted ? 0 : 99) << "raami " << raami << " column " << x;
      ASSERT_EQ(At(f, x, 161), 99);
    }
  }
}

TEST_F(LisaaNoiseVertTest, ScratchesComeFromTheDrawsAndStayInTheWindow) {
  struct Window { int left, right, up, down; };
  for (const Window w : {Window{0, 319, 1, 159}, Window{100, 200, 40, 90}}) {
    LEFTX = w.left;
    RIGHTX = w.right;
    UPY = w.up;
    DOWNY = w.down;
    // The 22 draws of a call: one dotted column, then seven for each of three scratches.
    ResetRandom();
    std::vector<int> d(23);
    for (int& r : d) r = NextRandom();
    ResetRandom();
    Frame f(64000, 99);
    LisaaNoiseVert(f.data(), 0);
    EXPECT_EQ(NextRandom(), d[22]) << "exactly 22 draws";

    const std::vector<int> dotted = {70, 30, d[0] % 320, 50, 150, 20};
    int x1[3], y1[3], x2[3], y2[3];
    for (int s = 0; s < 3; s++) {
      const int* r = &d[1 + 7 * s];
      const int cx = r[0] % 280 + 20, cy = r[1] % 120 + 20;
      y2[s] = cy + r[3] % 40 - 20;
      x2[s] = cx + r[4] % 40 - 20;
      y1[s] = cy + r[5] % 40 - 20;
      x1[s] = cx + r[6] % 40 - 20;
    }
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) {
        const int v = At(f, x, y);
        if (v == 99 || (v == 0 && std::count(dotted.begin(), dotted.end(), x))) continue;
        ASSERT_TRUE(v >= 8 && v <= 23) << x << "," << y << " colour " << v;
        ASSERT_TRUE(x >= w.left && x <= w.right && y >= w.up && y <= w.down) << x << "," << y;
        bool inBox = false;
        for (int s = 0; s < 3; s++)
          inBox |= x >= std::min(x1[s], x2[s]) && x <= std::max(x1[s], x2[s]) &&
                   y >= std::min(y1[s], y2[s]) && y <= std::max(y1[s], y2[s]);
        ASSERT_TRUE(inBox) << x << "," << y;
      }
    // The last scratch is drawn over the others: its end points inside the window are its own.
    const int colour = d[1 + 14 + 2] % 16 + 8;
    for (auto [x, y] : {std::pair{x1[2], y1[2]}, std::pair{x2[2], y2[2]}}) {
      if (x >= w.left && x <= w.right && y >= w.up && y <= w.down) {
        EXPECT_EQ(At(f, x, y), colour) << x << "," << y;
      }
    }
  }
}

}  // namespace
