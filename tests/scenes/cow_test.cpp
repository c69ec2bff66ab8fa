// The cow: the pyramid's corners and facing test, and the scene's own pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "scenes/window.h"
#include "tests/scenes/scene_pacing.h"
#include "scenes/cow.h"
#include "tests/support/program_end.h"

namespace {

TEST(CowCorners, FirstFrame) {
  int x[4], y[4];
  PohjanKulmat(0, x, y);
  // 3.1415926 is short of pi: corner 3 closes the ring a pixel left of corner 0.
  const int ex[4] = {120, 46, 45, 119}, ey[4] = {90, 107, 73, 90};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(x[i], ex[i]) << "corner " << i;
    EXPECT_EQ(y[i], ey[i]) << "corner " << i;
  }
  EXPECT_GT(Puoli(x[0], y[0], x[1], y[1]), 0) << "face 0 faces the viewer";
  EXPECT_GT(Puoli(x[1], y[1], x[2], y[2]), 0) << "face 1 faces the viewer";
  EXPECT_LE(Puoli(x[2], y[2], x[3], y[3]), 0) << "face 2 is turned away";
}

TEST(CowCorners, StayOnTheEllipseInsideTheWindow) {
  for (int fr = 0; fr < 600; fr++) {
    int x[4], y[4];
    PohjanKulmat(fr, x, y);
    for (int i = 0; i < 4; i++) {
      ASSERT_GE(x[i], 20) << fr;
      ASSERT_LE(x[i], 120) << fr;
      ASSERT_GE(y[i], 70) << fr;
      ASSERT_LE(y[i], 110) << fr;
    }
    // At most two of the three faces look at the viewer, and at least one does.
    int facing = 0;
    for (int i = 0; i < 3; i++) facing += Puoli(x[i], y[i], x[i + 1], y[i + 1]) > 0;
    ASSERT_GE(facing, 1) << fr;
    ASSERT_LE(facing, 2) << fr;
  }
}

TEST(CowFacing, EdgeOnIsNotDrawn) {
  // B and C on one line through the apex: the face is seen edge-on, the value is 0.
  EXPECT_EQ(Puoli(80, 60, 90, 80), 0);
  EXPECT_GT(Puoli(120, 90, 46, 107), 0);
  EXPECT_LT(Puoli(46, 107, 120, 90), 0) << "the other winding faces away";
}

// The scene loads its three pictures and frees them, on a schedule where every frame is late
// (nothing else is needed then). Runs in the data folder when the data set is there.
TEST(CowScene, LoadsAndFreesItsPictures) {
  const std::filesystem::path data = HUMPPA_DATA_DIR;
  if (!std::filesystem::exists(data / "LEHMA1.PCX")) GTEST_SKIP() << "no data set in " << data;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(data);
  std::vector<std::uint8_t> frame(64000, 0xAB);
  puskuri = frame.data();
  machine.keys.clear();
  for (const bool key : {false, true}) {
    FallBehind();
    if (key) PressKey();
    const std::int32_t reserved = BytesReserved;
    ResetRandom();
    LehmaEfu();
    EXPECT_EQ(BytesReserved, reserved) << (key ? "ended by a key" : "run through");
    EXPECT_GT(LargestReserved, reserved) << "the pictures were loaded";
    EXPECT_EQ(frameja, key ? 1000 : 1600);
    EXPECT_EQ(DrawsMade(100), 0);
    EXPECT_TRUE(machine.keys.empty());
  }
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB));
  puskuri = nullptr;
  std::filesystem::current_path(before);
}

TEST(CowScene, MissingPictureStopsBeforeTheFirstFrame) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "humppa-cow-empty";
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(AsProgram([&] {
        std::filesystem::current_path(empty);
        LehmaEfu();
      }),
      ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

class CowDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    frame.assign(64000, 0xAB);
    puskuri = frame.data();
    SetSceneWindow();
    sauna = room.get();
  }
  // The driver's pointers back to none: a later reset of the show would free what they lent.
  void TearDown() override { puskuri = nullptr, sauna = nullptr; }
  std::uint8_t At(int x, int y) const { return frame[y * 320 + x]; }
  int Count(std::uint8_t v) const { return static_cast<int>(std::count(frame.begin(), frame.end(), v)); }
  std::vector<std::uint8_t> frame;
  std::unique_ptr<Bitmap> room = Solid(320, 200, 3), cow1 = Solid(320, 200, 60),
                          cow2 = Solid(320, 200, 61), texture = Solid(100, 90, 77),
                          clear = Solid(320, 200, 0);
};

TEST_F(CowDrawing, FlatFacesUpToFrame299) {
  // Frame 0: faces 0 (colour 10) and 1 (colour 17) look at the viewer, face 2 (24) does not.
  PiirraLehma(0, clear.get(), cow2.get(), texture.get());
  EXPECT_EQ(At(79, 79), 10) << "inside face 0";
  EXPECT_EQ(At(54, 73), 17) << "inside face 1";
  EXPECT_EQ(Count(24), 0) << "face 2 is turned away";
  EXPECT_EQ(At(200, 50), 3) << "the sauna shows through the clear cow picture";
  PiirraLehma(299, clear.get(), cow2.get(), texture.get());
  EXPECT_EQ(Count(77), 0) << "frame 299 is still flat";
}

TEST_F(CowDrawing, SecondCowAndTextureFromFrame300) {
  PiirraLehma(300, cow1.get(), cow2.get(), texture.get());
  EXPECT_EQ(At(200, 50), 61) << "the second cow picture";
  EXPECT_EQ(Count(60), 0);
  EXPECT_GT(Count(77), 0);
  EXPECT_EQ(Count(10) + Count(17) + Count(24), 0);
}

TEST_F(CowDrawing, PyramidCoversTheCow) {
  PiirraLehma(0, cow1.get(), cow2.get(), texture.get());
  EXPECT_EQ(At(79, 79), 10);
  EXPECT_EQ(At(54, 73), 17);
  EXPECT_EQ(At(200, 50), 60);
}

}  // namespace
