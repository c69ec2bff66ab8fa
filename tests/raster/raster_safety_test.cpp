// The caller's contract made checkable: debug builds stop on a texel read outside the texture
// or a window outside the row stride, the sanitizer build on a write outside the buffer.
#include <gtest/gtest.h>

#include <memory>

#include "raster/line.h"
#include "raster/lit.h"
#include "raster/poly.h"
#include "raster/polytext.h"
#include "tests/raster/raster_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define RASTER_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RASTER_TEST_ASAN 1
#endif
#endif

namespace {

class RasterSafetyTest : public RasterTest {};

#ifdef NDEBUG
#define NEED_DEBUG_BUILD() GTEST_SKIP() << "the contract's assertions are on in debug builds"
#else
#define NEED_DEBUG_BUILD() (void)0
#endif

TEST_F(RasterSafetyTest, TexelOutsideTheTextureStopsADebugBuild) {
  NEED_DEBUG_BUILD();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Texture tex(8, 8);
  Canvas cv;
  struct Case {
    const char* name;
    int tx, ty;  // the top vertex's texel, read as it is on the first row
  };
  const Case cases[] = {{"column past the width", 8, 3}, {"row past the height", 3, 8},
                        {"negative column", -1, 3}};
  for (const Case& c : cases) {
    EXPECT_DEATH(DrawPolyText(0, 0, c.tx, c.ty, 0, 20, 0, 7, 20, 20, 7, 7, cv.pix(), &tex.bmp, 1,
                              nullptr, 0, 0, 0),
                 "")
        << c.name;
  }
  std::vector<std::uint8_t> table(65536);
  EXPECT_DEATH(DrawPolyTextGouraud(0, 0, 0, 9, 1, 0, 20, 0, 7, 1, 20, 20, 7, 7, 1, cv.pix(),
                                   &tex.bmp, nullptr, nullptr, table.data(), nullptr, nullptr, 0,
                                   0, 0),
               "");
  // Called on its own a span filler knows the row stride only: the column is still checked.
  EXPECT_DEATH(thline(0, 10, 0, 0, 9 * 65536, 0, 0, cv.pix(), tex.bmp.buf, 8), "");
}

TEST_F(RasterSafetyTest, WindowOutsideTheStrideStopsADebugBuild) {
  NEED_DEBUG_BUILD();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Canvas cv;
  EXPECT_DEATH(
      {
        Window(-1, 319, 0, 199);
        DrawPoly(0, 0, 10, 0, 0, 10, 1, cv.pix(), nullptr, 0, 0, 0);
      },
      "");
  EXPECT_DEATH(
      {
        Window(0, 320, 0, 199);
        Line(0, 5, 400, 5, 1, cv.pix(), nullptr, 0, 0);
      },
      "");
}

// Within the contract nothing stops: the same calls inside the texture and the window.
TEST_F(RasterSafetyTest, InsideTheContractNothingStops) {
  Texture tex(8, 8);
  Canvas cv;
  DrawPolyText(0, 0, 0, 0, 0, 20, 0, 7, 20, 20, 7, 7, cv.pix(), &tex.bmp, 1, nullptr, 0, 0, 0);
  thline(0, 10, 0, 0, 7 * 65536, 0, 0, cv.pix(), tex.bmp.buf, 8);
  Window(0, 319, 0, 199);
  Line(0, 5, 400, 5, 1, cv.pix(), nullptr, 0, 0);
  EXPECT_TRUE(cv.GuardsIntact());
}

// An empty column window (LEFTX past RIGHTX) leaves every filler nothing to draw, even where a
// span straddles both bounds and clipping crosses its ends over.
TEST_F(RasterSafetyTest, EmptyColumnWindowDrawsNothing) {
  Texture tex(8, 8);
  Canvas cv;
  Window(200, 50, 0, 199);
  DrawPoly(0, 0, 300, 100, 10, 150, 7, cv.pix(), nullptr, 0, 0, 0);
  DrawPoly(0, 0, 300, 100, 10, 150, 7, cv.pix(), cv.z(), 5, 6, 7);
  DrawPolyText(0, 0, 0, 0, 300, 100, 7, 0, 10, 150, 0, 7, cv.pix(), &tex.bmp, 1, nullptr, 0, 0,
               0);
  EXPECT_TRUE(cv.Changed().empty());
  EXPECT_TRUE(cv.GuardsIntact());
}

TEST_F(RasterSafetyTest, WriteOutsideTheBufferStopsASanitizerBuild) {
#ifndef RASTER_TEST_ASAN
  GTEST_SKIP() << "writes outside the buffer are caught by the sanitizer build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A buffer of 20 rows under the initial window of 200: the caller broke the contract.
  EXPECT_DEATH(
      {
        auto small = std::make_unique<std::uint8_t[]>(320 * 20);
        DrawPoly(10, 0, 300, 100, 20, 190, 1, small.get(), nullptr, 0, 0, 0);
      },
      "heap-buffer-overflow");
  EXPECT_DEATH(
      {
        auto small = std::make_unique<std::uint8_t[]>(320 * 20);
        Line(5, 5, 5, 150, 1, small.get(), nullptr, 0, 0);
      },
      "heap-buffer-overflow");
  // A texture whose height the span fillers cannot know: the read past it is caught.
  EXPECT_DEATH(
      {
        auto texels = std::make_unique<std::uint8_t[]>(8 * 8);
        Canvas cv;
        thline(0, 10, 0, 0, 0, 0, 40 * 65536, cv.pix(), texels.get(), 8);
      },
      "heap-buffer-overflow");
#endif
}

}  // namespace
