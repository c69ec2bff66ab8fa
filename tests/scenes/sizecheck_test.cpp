// The scenes' guard against pictures too small for what they read: the cow's texture, the
// mosaic's source.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "scenes/gestures.h"
#include "scenes/sizecheck.h"
#include "tests/support/program_end.h"

namespace {

struct SizeCase {
  int w, h;
  bool enough;
};

TEST(PictureGuard, TextureOfTheCow) {
  const SizeCase cases[] = {{91, 81, true}, {300, 200, true}, {90, 81, false}, {91, 80, false}, {0, 0, false}};
  for (const SizeCase& k : cases) {
    Bitmap kapy;
    kapy.w = k.w;
    kapy.h = k.h;
    const std::string name = std::to_string(k.w) + " x " + std::to_string(k.h);
    if (k.enough) {
      NeedPictureSize(&kapy, "KAPY.PCX", 91, 81);
    } else {
      EXPECT_EXIT(AsProgram([&] { NeedPictureSize(&kapy, "KAPY.PCX", 91, 81); }), ::testing::ExitedWithCode(1),
                  "KAPY.PCX: the picture is " + name + " pixels, the show needs at least 91 x 81")
          << name;
    }
  }
}

TEST(PictureGuard, SourceOfTheMosaic) {
  const SizeCase cases[] = {{256, 256, true}, {512, 128, true}, {256, 255, false}, {322, 202, false}};
  for (const SizeCase& k : cases) {
    Bitmap eleet;
    eleet.w = k.w;
    eleet.h = k.h;
    const std::string name = std::to_string(k.w) + " x " + std::to_string(k.h);
    if (k.enough) {
      NeedPicturePixels(&eleet, "ELEET.PCX", 65536);
    } else {
      EXPECT_EXIT(AsProgram([&] { NeedPicturePixels(&eleet, "ELEET.PCX", 65536); }), ::testing::ExitedWithCode(1),
                  "ELEET.PCX: the picture has " + name + " pixels, the show needs at least 65536")
          << name;
    }
  }
}

TEST(PictureGuard, GesturesStopBeforeTheirFirstFrame) {
  const std::vector<std::uint8_t> screen(64000, 1);
  const auto small = std::make_unique<Bitmap>(0, 0, 255, 199, screen.data());
  eleet = small.get();
  EXPECT_EXIT(AsProgram([] { Eleet(); }), ::testing::ExitedWithCode(1), "ELEET.PCX: the picture has 256 x 200 pixels");
  eleet = nullptr;
}

}  // namespace
