// The picture effects: grabbing and mirroring with their accounting, the blends through colour
// tables, scaling, the pre-scaled copies and the collision test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"

using fixture::Picture;
using Screen = std::vector<std::uint8_t>;

namespace {

// A colour table where index i has the components (i % 32, i / 32 % 8, 3), and a lookup that
// spells its argument back: lookup[a*1024 + b*32 + c] = a + 32 * (b % 8), c ignored, so a
// written byte shows the components the blend chose.
struct Tables {
  std::vector<std::uint16_t> pal = std::vector<std::uint16_t>(768);
  std::vector<std::uint8_t> lookup = std::vector<std::uint8_t>(32768);
  Tables() {
    for (int i = 0; i < 256; i++) {
      pal[3 * i] = static_cast<std::uint16_t>(i % 32);
      pal[3 * i + 1] = static_cast<std::uint16_t>(i / 32 % 8);
      pal[3 * i + 2] = 3;
    }
    for (int a = 0; a < 32; a++)
      for (int b = 0; b < 32; b++)
        for (int c = 0; c < 32; c++) lookup[a * 1024 + b * 32 + c] = static_cast<std::uint8_t>(a + 32 * (b % 8));
  }
};

}  // namespace

TEST(Grab, KeepsTheArrayWhenTheCountIsUnchanged) {
  Screen screen(64000);
  for (int k = 0; k < 64000; k++) screen[k] = static_cast<std::uint8_t>(k % 251);
  std::unique_ptr<Bitmap> b(Picture(20, 10, [](int, int) { return 1; }));
  std::uint8_t* array = b->buf;
  const std::int32_t before = BytesReserved;
  b->OtaNaytolta(5, 7, 14, 26, screen.data());  // 10 x 20
  EXPECT_EQ(b->buf, array);
  EXPECT_EQ(BytesReserved, before);
  ASSERT_EQ(b->w, 10);
  ASSERT_EQ(b->h, 20);
  EXPECT_EQ(b->buf[19 * 10 + 9], screen[26 * 320 + 14]);
  // Another count: a new array, counted.
  b->OtaNaytolta(0, 0, 2, 1, screen.data());
  EXPECT_EQ(BytesReserved, before - 200 + 6);
  EXPECT_EQ(b->buf[1 * 3 + 2], screen[320 + 2]);
  // From another picture, with its stride.
  std::unique_ptr<Bitmap> sheet(Picture(30, 5, [](int i, int j) { return i + 30 * j; }));
  b->OtaNaytolta(28, 3, 29, 4, sheet.get());
  EXPECT_EQ((Screen(b->buf, b->buf + 4)), (Screen{118, 119, 148, 149}));
}

TEST(Grab, MirrorReversesEachRowIntoANewArray) {
  Screen screen(64000, 0);
  screen[0] = 1, screen[1] = 2, screen[2] = 3;
  std::unique_ptr<Bitmap> b(Picture(3, 1, [](int, int) { return 9; }));
  const std::int32_t before = BytesReserved;
  b->Mirror(0, 0, 2, 0, screen.data());
  EXPECT_EQ((Screen(b->buf, b->buf + 3)), (Screen{3, 2, 1}));
  EXPECT_EQ(BytesReserved, before);
  std::unique_ptr<Bitmap> sheet(Picture(4, 2, [](int i, int j) { return 1 + i + 4 * j; }));
  b->Mirror(1, 0, 3, 1, sheet.get());
  EXPECT_EQ((Screen(b->buf, b->buf + 6)), (Screen{4, 3, 2, 8, 7, 6}));
  // The picture itself as its source: the old pixels are still there to read.
  b->Mirror(0, 0, 2, 1, b.get());
  EXPECT_EQ((Screen(b->buf, b->buf + 6)), (Screen{2, 3, 4, 6, 7, 8}));
}

TEST(Blend, AdditiveSaturatesEachComponentAt31) {
  Tables t;
  // Picture colour 20 (20, 0, 3) over background 15 (15, 0, 3): red 35 -> 31.
  // Picture colour 5 (5, 0, 3) over background 33 (1, 1, 3): (6, 1).
  std::unique_ptr<Bitmap> b(Picture(3, 1, [](int i, int) { return i == 0 ? 20 : i == 1 ? 5 : 0; }));
  Screen s(64000, 15);
  s[1] = 33;
  b->PiirraPaalle(0, 0, s.data(), t.pal.data(), t.lookup.data());
  EXPECT_EQ(s[0], 31);
  EXPECT_EQ(s[1], 6 + 32);
  EXPECT_EQ(s[2], 15);  // colour 0 of the picture skipped
  // The top rows above row 0 are skipped.
  std::unique_ptr<Bitmap> tall(Picture(1, 3, [](int, int j) { return j + 1; }));
  Screen top(64000, 0);
  tall->PiirraPaalle(0, -2, top.data(), t.pal.data(), t.lookup.data());
  EXPECT_EQ(top[0], 3);
  EXPECT_EQ(top[320], 0);
}

TEST(Blend, TranslucentMixesByPercent) {
  Tables t;
  std::unique_ptr<Bitmap> b(Picture(1, 1, [](int, int) { return 30; }));  // (30, 0, 3)
  const struct {
    int perc;
    int expected;  // over background 10 (10, 0, 3)
  } cases[] = {{0, 10}, {50, 20}, {99, 29}, {75, 25}};
  for (const auto& c : cases) {
    Screen s(64000, 10);
    b->PiirraLapikuultavana(5, 5, s.data(), t.pal.data(), t.lookup.data(), c.perc);
    EXPECT_EQ(s[5 * 320 + 5], c.expected) << "perc " << c.perc;
  }
  // From 100 up it is the transparent blit, row clipping included.
  std::unique_ptr<Bitmap> strip(Picture(320, 40, [](int i, int j) { return (i + j) % 3; }));
  for (int perc : {100, 250}) {
    Screen blended(64000, 7), blitted(64000, 7);
    strip->PiirraLapikuultavana(0, 170, blended.data(), t.pal.data(), t.lookup.data(), perc);
    strip->Ruudulle(0, 170, blitted.data(), 0);
    EXPECT_EQ(blended, blitted) << "perc " << perc;
  }
}

TEST(Blend, WindowedAdditiveDimsTheBackground) {
  Tables t;
  // (4, 0, 3) over background 25 (25, 0, 3): 4 + 25 * 4 / 5 = 24; outside the window untouched.
  std::unique_ptr<Bitmap> b(Picture(4, 1, [](int, int) { return 4; }));
  Screen s(64000, 25);
  b->LisaaRuudulle(12, 0, 11, 10, 10, 3, s.data(), t.pal.data(), t.lookup.data());
  EXPECT_EQ(s[3 * 320 + 10], 25);
  EXPECT_EQ(s[3 * 320 + 11], 24);
  EXPECT_EQ(s[3 * 320 + 12], 24);
  EXPECT_EQ(s[3 * 320 + 13], 25);
  // Saturation: (30, 0, 3) over 31: 30 + 24 -> 31.
  std::unique_ptr<Bitmap> bright(Picture(1, 1, [](int, int) { return 30; }));
  Screen d(64000, 31);
  bright->LisaaRuudulle(0, 0, 319, 199, 0, 0, d.data(), t.pal.data(), t.lookup.data());
  EXPECT_EQ(d[0], 31);
}

TEST(Scale, DropsOrRepeatsRowsAndColumnsEvenly) {
  std::unique_ptr<Bitmap> b(Picture(6, 4, [](int i, int j) { return 1 + i + 6 * j; }));
  const struct {
    int percent;
    int ow, oh;
    // output pixel (c, r) comes from picture pixel (col(c), row(r))
    int (*col)(int);
    int (*row)(int);
  } cases[] = {
      {100, 6, 4, [](int c) { return c; }, [](int r) { return r; }},
      {50, 3, 2, [](int c) { return 2 * c + 1; }, [](int r) { return 2 * r + 1; }},
      {200, 12, 8, [](int c) { return c / 2; }, [](int r) { return r / 2; }},
  };
  for (const auto& c : cases) {
    Screen s(64000, 0);
    b->Scale(20, 10, c.percent, s.data());
    for (int r = 0; r < 20; r++)
      for (int col = 0; col < 20; col++) {
        int expected = r < c.oh && col < c.ow ? 1 + c.col(col) + 6 * c.row(r) : 0;
        ASSERT_EQ(s[(10 + r) * 320 + 20 + col], expected)
            << c.percent << "%: column " << col << ", row " << r;
      }
  }
}

TEST(Scale, SkipsColourZero) {
  std::unique_ptr<Bitmap> b(Picture(2, 1, [](int i, int) { return i; }));
  Screen s(64000, 5);
  b->Scale(0, 0, 100, s.data());
  EXPECT_EQ(s[0], 5);
  EXPECT_EQ(s[1], 1);
}

TEST(PreScales, MakesEachSmallerSide) {
  std::unique_ptr<Bitmap> b(Picture(3, 3, [](int i, int j) { return 1 + i + 3 * j; }));
  b->PreScales();
  ASSERT_NE(b->bufs, nullptr);
  ASSERT_EQ(b->numbufs, 3);
  EXPECT_EQ(b->bufs[1][0], 9);
  EXPECT_EQ((Screen(b->bufs[2], b->bufs[2] + 4)), (Screen{5, 6, 8, 9}));

  std::unique_ptr<Bitmap> oblong(Picture(3, 4, [](int, int) { return 1; }));
  const std::int32_t before = BytesReserved;
  oblong->PreScales();
  EXPECT_EQ(oblong->bufs, nullptr);
  EXPECT_EQ(BytesReserved, before);
}

TEST(PreScales, PreSizeDrawsTheCopyOfTheSide) {
  std::unique_ptr<Bitmap> b(Picture(3, 3, [](int i, int j) { return i == 0 && j == 2 ? 0 : 1 + i + 3 * j; }));
  Screen none(64000, 0);
  b->PreSize(0, 0, none.data(), 2, -1);  // no table yet
  EXPECT_EQ(none, Screen(64000, 0));
  b->PreScales();
  // Side w: the plain blit.
  Screen whole(64000, 4), plain(64000, 4);
  b->PreSize(10, 10, whole.data(), 3, 0);
  b->Ruudulle(10, 10, plain.data(), 0);
  EXPECT_EQ(whole, plain);
  // Side 2 at the bottom edge: the row below 199 is not drawn.
  Screen s(64000, 0);
  b->PreSize(10, 199, s.data(), 2, -1);
  EXPECT_EQ(s[199 * 320 + 10], 5);
  EXPECT_EQ(s[199 * 320 + 11], 6);
  // Side 2 above the top: starts at its row 1.
  Screen up(64000, 0);
  b->PreSize(10, -1, up.data(), 2, -1);
  EXPECT_EQ(up[10], 8);
  EXPECT_EQ(up[11], 9);
  // Sides 0 and above w draw nothing.
  Screen rest(64000, 0);
  b->PreSize(0, 0, rest.data(), 0, -1);
  b->PreSize(0, 0, rest.data(), 4, -1);
  EXPECT_EQ(rest, Screen(64000, 0));
}

TEST(Osuuko, NeedsAPixelSetInBoth) {
  std::unique_ptr<Bitmap> a(Picture(4, 4, [](int, int) { return 1; }));
  std::unique_ptr<Bitmap> ring(Picture(4, 4, [](int i, int j) { return i == 0 || j == 0 || i == 3 || j == 3; }));
  std::unique_ptr<Bitmap> dot(Picture(1, 1, [](int, int) { return 1; }));
  const struct {
    const char* name;
    const Bitmap* me;
    int x1, y1;
    const Bitmap* other;
    int x2, y2;
    int expected;
  } cases[] = {
      {"edge to edge on the right", a.get(), 0, 0, a.get(), 4, 0, 0},
      {"edge to edge below", a.get(), 0, 0, a.get(), 0, 4, 0},
      {"one column of overlap", a.get(), 0, 0, a.get(), 3, 0, 1},
      {"overlap only on the ring's hole", ring.get(), 10, 10, dot.get(), 11, 12, 0},
      {"overlap on the ring itself", ring.get(), 10, 10, dot.get(), 13, 12, 1},
      {"the other way round", dot.get(), 11, 12, ring.get(), 10, 10, 0},
      {"far apart", a.get(), 0, 0, dot.get(), 100, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.me->Osuuko(c.x1, c.y1, c.x2, c.y2, c.other), c.expected) << c.name;
}
