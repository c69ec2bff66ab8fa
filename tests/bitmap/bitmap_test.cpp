// The picture record: rectangles with their strides, and the counting of pixel memory through
// constructors, PreScales and the destructor.
#include <gtest/gtest.h>

#include <memory>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"

using fixture::Picture;

// The counters are shared by the whole process, so the checks compare with values taken at the
// start, not with zero.
TEST(Bitmap, EmptyPictureCountsNothing) {
  const std::int32_t before = BytesReserved, peak = LargestReserved;
  delete new Bitmap();
  EXPECT_EQ(BytesReserved, before);
  EXPECT_EQ(LargestReserved, peak);
}

TEST(Bitmap, RectanglesUseTheirSourcesStride) {
  std::vector<std::uint8_t> screen(64000);
  // One row down adds 320 * 7 + 1 = 2241, or 193 mod 256, so a column's 200 bytes all differ and a
  // wrong row shows.
  for (int k = 0; k < 64000; k++) screen[k] = static_cast<std::uint8_t>(k * 7 + k / 320);
  // Both corners are inclusive: 14 - 10 + 1 = 5 wide, 22 - 20 + 1 = 3 high.
  Bitmap fromScreen(10, 20, 14, 22, screen.data());
  ASSERT_EQ(fromScreen.w, 5);
  ASSERT_EQ(fromScreen.h, 3);
  std::unique_ptr<Bitmap> sheet(Picture(50, 30, [](int i, int j) { return i + 50 * j; }));
  Bitmap fromSheet(3, 4, 9, 6, sheet.get());
  ASSERT_EQ(fromSheet.w, 7);
  ASSERT_EQ(fromSheet.h, 3);
  for (int j = 0; j < 3; j++) {
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(fromScreen.buf[j * 5 + i], screen[(20 + j) * 320 + 10 + i]) << i << "," << j;
    // The pattern wraps at 256: for i = 0, j = 2 it is 3 + 50 * 6 = 303, stored as 47.
    for (int i = 0; i < 7; i++)
      EXPECT_EQ(fromSheet.buf[j * 7 + i], static_cast<std::uint8_t>(3 + i + 50 * (4 + j)))
          << i << "," << j;
  }
}

TEST(Bitmap, CountsEveryAllocationAndRelease) {
  const std::int32_t before = BytesReserved;
  std::vector<std::uint8_t> screen(64000, 1);
  auto* full = new Bitmap(0, 0, 319, 199, screen.data());
  EXPECT_EQ(BytesReserved, before + 64000);
  // At least, not equal: an earlier test may have left a higher peak.
  EXPECT_GE(LargestReserved, before + 64000);
  delete full;
  EXPECT_EQ(BytesReserved, before);

  // A 4 x 4 picture: 16 bytes, then 1 + 1 + 4 + 9 for the table, all 31 given back.
  auto* square = Picture(4, 4, [](int, int) { return 1; });
  EXPECT_EQ(BytesReserved, before + 16);
  square->PreScales();
  EXPECT_EQ(BytesReserved, before + 31);
  EXPECT_GE(LargestReserved, before + 31);
  delete square;
  EXPECT_EQ(BytesReserved, before);
}
