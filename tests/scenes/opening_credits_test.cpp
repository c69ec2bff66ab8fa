// The loops of the opening pictures and the end credits: length, keys, clip window, and the
// end credits' own picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/screen.h"
#include "raster/raster.h"
#include "tests/scenes/scene_pacing.h"
#include "scenes/scenes.h"
#include "tests/support/program_end.h"

namespace {

// Runs a scene on a schedule where every frame is late, in the data folder, with a frame
// buffer that must stay untouched.
class LateScene : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(data / "TEKMOR.PCX")) GTEST_SKIP() << "no data set in " << data;
    before = std::filesystem::current_path();
    std::filesystem::current_path(data);
    puskuri = frame.data();
    machine.keys.clear();
    LEFTX = 5;
    RIGHTX = 6;
    UPY = 7;
    DOWNY = 8;
  }
  void TearDown() override {
    puskuri = nullptr;
    if (!before.empty()) std::filesystem::current_path(before);
    LEFTX = 0;
    RIGHTX = 319;
    UPY = 0;
    DOWNY = 199;
  }
  void ExpectSceneWindow() {
    EXPECT_EQ(LEFTX, 0);
    EXPECT_EQ(RIGHTX, 319);
    EXPECT_EQ(UPY, 1);
    EXPECT_EQ(DOWNY, 159);
  }

  const std::filesystem::path data = HUMPPA_DATA_DIR;
  std::filesystem::path before;
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(64000, 0xAB);
};

TEST_F(LateScene, EndCreditsLoadAndFreeTheirPicture) {
  for (const bool key : {false, true}) {
    FallBehind();
    if (key) PressKey();
    const std::int32_t reserved = BytesReserved;
    ResetRandom();
    EndCredit();
    EXPECT_EQ(BytesReserved, reserved) << (key ? "ended by a key" : "run through");
    EXPECT_GE(LargestReserved, reserved + 320 * 200) << "the picture was loaded";
    EXPECT_EQ(frameja, key ? 1000 : 1150) << "150 frames, or none when a key waits";
    EXPECT_EQ(DrawsMade(100), 0) << "a skipped frame draws nothing from the generator";
    EXPECT_TRUE(machine.keys.empty()) << "Nappi consumed the key";
    ExpectSceneWindow();
  }
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB)) << "skipped frames draw nothing";
}

TEST_F(LateScene, OpeningPicturesRunTheirFramesOrStopAtAKey) {
  for (const bool key : {false, true}) {
    FallBehind();
    if (key) PressKey();
    ResetRandom();
    AlkuKuvat();
    EXPECT_EQ(frameja, key ? 1000 : 1240);
    EXPECT_EQ(DrawsMade(100), 0);
    EXPECT_TRUE(machine.keys.empty());
    ExpectSceneWindow();
  }
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB));
}

TEST_F(LateScene, MissingCreditsPictureStops) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "humppa-credits-empty";
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(AsProgram([&] {
        std::filesystem::current_path(empty);
        EndCredit();
      }),
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
