// What the reel's parts put on the film before the filters: only the film's 32 colours (which
// Soft averages exactly), and objects large enough to see that stay inside the scene area.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/screen.h"
#include "tools/datagen/palette.h"
#include "reel/parts.h"
#include "reel/stage.h"
#include "tests/scenes/scene_pacing.h"
#include "tests/reel/reel_parts.h"

namespace {

// The pixels each part draws at the least, in kReelParts' order (the growing wireframe draws
// only its lines).
constexpr int kLeast[] = {2000, 100, 1500};

class ReelPictures : public ::testing::TestWithParam<int> {
protected:
  static void SetUpTestSuite() {
    const auto& show = ShowPalette();
    for (int i = 0; i < 768; i++) paletti[i] = show[i] >> 2;
    OpenStudio();
  }
  static void TearDownTestSuite() { CloseStudio(); }
};

TEST_P(ReelPictures, ObjectsInFilmColoursInsideTheSceneArea) {
  const ReelPart& part = kReelParts[GetParam()];
  const int least = kLeast[GetParam()];
  std::vector<std::uint8_t> frame(64000, 0);
  puskuri = frame.data();
  // A backdrop of colour 0: whatever is not 0 afterwards the objects drew.
  const auto backdrop = Solid(320, 200, 0);
  std::unique_ptr<Bitmap> texture;
  if (part.texture) texture = std::make_unique<Bitmap>((std::string(HUMPPA_DATA_DIR) + "/" + part.texture).c_str(), 0);
  part.start(backdrop.get(), texture.get());
  for (int n = 0; n < part.frames; n++) {
    part.move(n);
    if (n % 8) continue;
    part.draw(n);
    int drawn = 0, top = 200, bottom = -1, left = 320, right = -1;
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) {
        const int c = frame[y * 320 + x];
        if (!c) continue;
        ASSERT_LE(c, 31) << part.name << " frame " << n << ": colour " << c << " at (" << x << ", " << y << ")";
        drawn++;
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
    EXPECT_GE(drawn, least) << part.name << " frame " << n << ": too little on the screen (" << drawn << " pixels)";
    // Nothing reaches the window's edges, where the drawing would be cut off.
    EXPECT_GT(top, 1) << part.name << " frame " << n;
    EXPECT_LT(bottom, 159) << part.name << " frame " << n;
    EXPECT_GT(left, 0) << part.name << " frame " << n;
    EXPECT_LT(right, 319) << part.name << " frame " << n;
  }
  part.end();
  puskuri = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EachPart, ReelPictures, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(kReelParts[info.param].name); });

// The film table: every film colour finds itself, and nothing maps outside the film.
TEST(ReelFilm, EveryPackedColourBecomesAFilmColour) {
  const auto& show = ShowPalette();
  for (int i = 0; i < 768; i++) paletti[i] = show[i] >> 2;
  OpenStudio();
  for (int q = 0; q < 32768; q++) ASSERT_LE(filmColours[q], 31) << "packed colour " << q;
  for (int i = 1; i < 32; i++) {
    const int q = ((paletti[3 * i] >> 1) << 10) + ((paletti[3 * i + 1] >> 1) << 5) + (paletti[3 * i + 2] >> 1);
    EXPECT_NEAR(filmColours[q], i, 1) << "film colour " << i;
  }
  CloseStudio();
}

}  // namespace
