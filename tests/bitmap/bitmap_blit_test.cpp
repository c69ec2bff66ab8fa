// The blits: row clipping, the transparency rule, row ranges, bands, windows, any stride, the
// full-screen copy, and pictures placed past the left or right edge.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"

namespace {

using fixture::Picture;
using Screen = std::vector<std::uint8_t>;

// Row j of a picture carries its number + 1, so the rows that reached the screen can be read.
Bitmap* NumberedRows(int w, int h) {
  return Picture(w, h, [](int, int j) { return j + 1; });
}

// The picture rows found in screen rows 0..199 (0 where nothing was written).
std::vector<int> RowsOnScreen(const Screen& s) {
  std::vector<int> rows(200);
  for (int r = 0; r < 200; r++) rows[r] = s[r * 320];
  return rows;
}

// What drawing picture rows [first, last] at y leaves on a blank screen.
std::vector<int> Expect(int y, int first, int last) {
  std::vector<int> rows(200, 0);
  for (int j = first; j <= last; j++) rows[y + j] = j + 1;
  return rows;
}

struct RowCase {
  const char* name;
  int y;
  std::vector<int> expected;
};

}  // namespace

TEST(Blit, ClipsRowsToTheScreen) {
  std::unique_ptr<Bitmap> strip(NumberedRows(320, 40));
  const RowCase cases[] = {
      {"y = -10: rows 10..39 to 0..29", -10, Expect(-10, 10, 39)},
      {"y = 170: rows 0..29 to 170..199", 170, Expect(170, 0, 29)},
      {"y = 200: nothing", 200, std::vector<int>(200, 0)},
      {"y = -40: nothing", -40, std::vector<int>(200, 0)},
      {"y = 160: all rows", 160, Expect(160, 0, 39)},
  };
  for (const auto& c : cases) {
    Screen s(64000, 0);
    strip->Ruudulle(0, c.y, s.data(), -1);
    EXPECT_EQ(RowsOnScreen(s), c.expected) << c.name;
  }
}

TEST(Blit, TransparencyRule) {
  std::unique_ptr<Bitmap> b(Picture(2, 1, [](int i, int) { return i == 0 ? 0 : 5; }));
  const struct {
    int tr;
    std::uint8_t under_zero;
  } cases[] = {{0, 9}, {-1, 0}, {1, 0}};
  for (const auto& c : cases) {
    Screen s(64000, 9);
    b->Ruudulle(10, 10, s.data(), c.tr);
    EXPECT_EQ(s[10 * 320 + 10], c.under_zero) << "tr = " << c.tr;
    EXPECT_EQ(s[10 * 320 + 11], 5) << "tr = " << c.tr;
  }
}

// Every width, so that each way of writing a row (the wide stretches and the pixels left at
// its end) meets colour 0 and other colours at every position.
TEST(Blit, TransparentRowsOfEveryWidth) {
  for (int w : {1, 7, 8, 15, 16, 17, 31, 33, 100, 319, 320}) {
    std::unique_ptr<Bitmap> b(
        Picture(w, 3, [](int i, int j) { return (i * 7 + j * 3) % 5 == 0 ? 0 : 1 + (i + j) % 250; }));
    Screen s(64000);
    for (int k = 0; k < 64000; k++) s[k] = static_cast<std::uint8_t>(k % 13 + 1);
    const Screen before = s;
    const int x = 320 - w;
    b->Ruudulle(x, 20, s.data(), 0);
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < w; i++) {
        int p = b->buf[j * w + i], at = (20 + j) * 320 + x + i;
        ASSERT_EQ(s[at], p ? p : before[at]) << "width " << w << " pixel " << i << "," << j;
      }
    for (int k = 0; k < 64000; k++) {
      int row = k / 320, col = k % 320;
      if (row < 20 || row > 22 || col < x) {
        ASSERT_EQ(s[k], before[k]) << "width " << w << " byte " << k;
      }
    }
  }
}

TEST(Blit, RowRangeOfRajatenRuudulle) {
  std::unique_ptr<Bitmap> b(NumberedRows(320, 10));
  const struct {
    const char* name;
    int from, to;
    std::vector<int> expected;
  } cases[] = {
      {"5..2 is 2..5", 5, 2, Expect(50, 2, 5)},
      {"-3..4 starts at row 0", -3, 4, Expect(50, 0, 4)},
      {"7..20 ends at the last row", 7, 20, Expect(50, 7, 9)},
      {"from h draws nothing", 10, 12, std::vector<int>(200, 0)},
      {"-5..-1 draws nothing", -5, -1, std::vector<int>(200, 0)},
  };
  for (const auto& c : cases) {
    Screen s(64000, 0);
    b->RajatenRuudulle(0, 50, s.data(), c.from, c.to, -1);
    EXPECT_EQ(RowsOnScreen(s), c.expected) << c.name;
  }
}

TEST(Blit, BandOfRuudulleRaja) {
  std::unique_ptr<Bitmap> b(NumberedRows(320, 40));
  const struct {
    const char* name;
    int y, taso1, taso2;
    std::vector<int> expected;
  } cases[] = {
      {"band 20..45 cuts both ends", 10, 20, 45, Expect(10, 10, 35)},
      {"band 45..20 is band 20..45", 10, 45, 20, Expect(10, 10, 35)},
      {"inside the band: whole picture", 30, 20, 100, Expect(30, 0, 39)},
      {"top cut, bottom inside", 10, 20, 100, Expect(10, 10, 39)},
      {"bottom cut, top inside", 30, 20, 50, Expect(30, 0, 20)},
      {"the band is kept to 0..199", 170, -50, 400, Expect(170, 0, 29)},
      {"below the band: nothing", 60, 20, 50, std::vector<int>(200, 0)},
  };
  for (const auto& c : cases) {
    Screen s(64000, 0);
    b->RuudulleRaja(0, c.y, s.data(), c.taso1, c.taso2, -1);
    EXPECT_EQ(RowsOnScreen(s), c.expected) << c.name;
  }
}

TEST(Blit, Window) {
  std::unique_ptr<Bitmap> b(Picture(20, 10, [](int i, int j) { return 1 + i + 20 * j; }));
  // A window holding the picture is the plain blit.
  Screen plain(64000, 0), windowed(64000, 0);
  b->Ruudulle(100, 50, plain.data(), 0);
  b->Ruudulle(100, 50, 119, 59, 100, 50, windowed.data(), 0);
  EXPECT_EQ(plain, windowed);
  // Corners given in any order; only the overlap is drawn, pixel (c - x, r - y).
  Screen s(64000, 0);
  b->Ruudulle(110, 55, 105, 52, 100, 50, s.data(), 0);
  for (int r = 0; r < 200; r++)
    for (int c = 0; c < 320; c++) {
      bool inside = r >= 52 && r <= 55 && c >= 105 && c <= 110;
      int expected = inside ? 1 + (c - 100) + 20 * (r - 50) : 0;
      ASSERT_EQ(s[r * 320 + c], expected) << "column " << c << ", row " << r;
    }
  // A window the picture misses draws nothing.
  Screen none(64000, 0);
  b->Ruudulle(0, 0, 99, 199, 100, 50, none.data(), 0);
  EXPECT_EQ(none, Screen(64000, 0));
}

TEST(Blit, AnyStride) {
  std::unique_ptr<Bitmap> b(Picture(3, 2, [](int i, int j) { return i == 1 ? 0 : 1 + i + 3 * j; }));
  std::vector<std::uint8_t> wide(10 * 5, 7);
  b->RuudulleKokoon(2, 1, wide.data(), 10, 0);
  EXPECT_EQ(wide[1 * 10 + 2], 1);
  EXPECT_EQ(wide[1 * 10 + 3], 7);  // colour 0 transparent
  EXPECT_EQ(wide[2 * 10 + 4], 6);
  b->RuudulleKokoon(2, 1, wide.data(), 10, -1);
  EXPECT_EQ(wide[1 * 10 + 3], 0);
}

TEST(Blit, FullScreenCopyOnlyOfAFullScreenPicture) {
  const struct {
    int w, h;
    bool copies;
  } cases[] = {{320, 200, true}, {320, 240, true}, {320, 199, false}, {319, 200, false}};
  for (const auto& c : cases) {
    std::unique_ptr<Bitmap> b(Picture(c.w, c.h, [](int i, int j) { return (i + j) % 250 + 1; }));
    Screen s(64000, 0);
    b->TaytaRuutu(s.data());
    Screen expected(64000, 0);
    if (c.copies) expected.assign(b->buf, b->buf + 64000);
    EXPECT_EQ(s, expected) << c.w << " x " << c.h;
  }
}

// Past the left or right edge the index formula runs into the neighbouring row; nothing is
// written before the first byte or after the last.
TEST(Blit, PastTheSideEdgesStaysInsideTheBuffer) {
  std::unique_ptr<Bitmap> b(Picture(10, 3, [](int i, int j) { return 1 + i + 10 * j; }));
  const struct {
    const char* name;
    int x, y;
  } cases[] = {{"left of row 0", -4, 0}, {"right of row 199", 315, 197}, {"left of row 50", -4, 50},
               {"right of row 50", 315, 50}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> guarded(64000 + 64, 0xEE);
    std::uint8_t* s = guarded.data() + 32;
    std::fill(s, s + 64000, 0);
    b->Ruudulle(c.x, c.y, s, -1);
    for (int k = 0; k < 32; k++) {
      ASSERT_EQ(guarded[k], 0xEE) << c.name << ": wrote before the buffer";
      ASSERT_EQ(guarded[64032 + k], 0xEE) << c.name << ": wrote after the buffer";
    }
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 10; i++) {
        long at = static_cast<long>(c.y + j) * 320 + c.x + i;
        if (at >= 0 && at < 64000) {
          EXPECT_EQ(s[at], 1 + i + 10 * j) << c.name << " pixel " << i << "," << j;
        }
      }
  }
}
