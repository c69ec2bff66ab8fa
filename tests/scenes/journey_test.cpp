// The father's journey: the figures' corners, their motion, and the loop on a late schedule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "scenes/journey.h"
#include "tests/scenes/scene_pacing.h"

// The rasterizer's clip window: its header cannot be included beside the picture globals,
// whose array raster shares its name with the rasterizer's namespace.
extern int LEFTX, RIGHTX, UPY, DOWNY;

namespace {

struct CornerCase {
  const char* name;
  int halfx, up, down;  // the rectangle about the centre
  int kulma;
  int x[4], y[4];       // the corners expected, relative to the centre
};

// The angle 0 is held in single precision just above two pi: single corners move by a pixel.
const CornerCase kCorners[] = {
    {"father at 0", 30, 60, 20, 0, {-30, 29, 30, -29}, {-59, -60, 19, 20}},
    {"machine at 0", 25, 25, 25, 0, {-25, 24, 25, -24}, {-24, -25, 24, 25}},
};

TEST(JourneyCorners, AngleZeroMovesSingleCornersByAPixel) {
  for (const CornerCase& k : kCorners) {
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{100, 80}, std::pair{-30, 84}}) {
      int xt[4] = {-k.halfx, k.halfx, k.halfx, -k.halfx};
      int yt[4] = {-k.up, -k.up, k.down, k.down};
      KaannaKulmat(xt, yt, k.kulma, cx, cy);
      for (int i = 0; i < 4; i++) {
        EXPECT_EQ(xt[i], k.x[i] + cx) << k.name << " corner " << i << " centre " << cx;
        EXPECT_EQ(yt[i], k.y[i] + cy) << k.name << " corner " << i << " centre " << cx;
      }
    }
  }
}

TEST(JourneyCorners, QuarterTurnSwapsTheAxes) {
  // 64 units are a quarter turn: (x, y) goes to about (y, -x), within the truncation.
  int xt[4] = {-25, 25, 25, -25};
  int yt[4] = {-25, -25, 25, 25};
  KaannaKulmat(xt, yt, 64, 0, 0);
  const int ex[4] = {-25, -25, 25, 25}, ey[4] = {25, -25, -25, 25};
  for (int i = 0; i < 4; i++) {
    EXPECT_LE(std::abs(xt[i] - ex[i]), 1) << "corner " << i;
    EXPECT_LE(std::abs(yt[i] - ey[i]), 1) << "corner " << i;
  }
}

class JourneyMotion : public ::testing::Test {
protected:
  void SetUp() override { BuildTables(); }
  int faija[3] = {}, kone[3] = {}, tky = 0, sy = 0;
};

TEST_F(JourneyMotion, WalkBeforeFrame120) {
  FaijanLiike(-30, faija, kone, tky, sy);
  EXPECT_EQ(faija[0], -30);
  EXPECT_EQ(faija[1], 80 + 2);  // (70 mod 8) = 6, |6 - 4|
  FaijanLiike(0, faija, kone, tky, sy);
  EXPECT_EQ(faija[0], 0);
  EXPECT_EQ(faija[1], 80);
  // The bob spans rows 80..84 with a period of 8; the sway stays within 32 units either way.
  for (int fr = -30; fr <= 119; fr++) {
    FaijanLiike(fr, faija, kone, tky, sy);
    EXPECT_GE(faija[1], 80) << fr;
    EXPECT_LE(faija[1], 84) << fr;
    EXPECT_LE(std::abs(faija[2]), 32) << fr;
    EXPECT_EQ(kone[1] - faija[1] + 25, Sin[(6 * (fr + 100)) % 1024] >> 3) << fr;
  }
}

TEST_F(JourneyMotion, FlingFromFrame120) {
  for (int fr = -30; fr <= 119; fr++) FaijanLiike(fr, faija, kone, tky, sy);
  const int f119[3] = {faija[0], faija[1], faija[2]};
  const int k119[3] = {kone[0], kone[1], kone[2]};
  int highest = 1 << 30, highestAt = 0;  // the smallest tky is the highest point
  for (int k = 0; k < 100; k++) {
    FaijanLiike(120 + k, faija, kone, tky, sy);
    const int n = k + 1;
    EXPECT_EQ(faija[0], f119[0] + n) << "frame " << 120 + k;
    EXPECT_EQ(faija[1], f119[1] + 2 * n) << "frame " << 120 + k;
    EXPECT_EQ(faija[2], f119[2] + 2 * n) << "frame " << 120 + k;
    EXPECT_EQ(kone[0], k119[0] + 2 * n) << "frame " << 120 + k;
    EXPECT_EQ(kone[2], k119[2] + 2 * n) << "frame " << 120 + k;
    EXPECT_EQ(kone[1], (256 * k119[1] - 1024 * n + 20 * n * (n + 1)) >> 8) << "frame " << 120 + k;
    if (tky < highest) highest = tky, highestAt = 120 + k;
  }
  EXPECT_EQ(highestAt, 144) << "the machine rises until frame 144";
  EXPECT_GT(faija[1] - 20, 159) << "the father has left the window by frame 219";
}

class JourneyScene : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTables();
    frame.assign(64000, 0xAB);
    puskuri = frame.data();
    machine.keys.clear();
    LEFTX = 7, RIGHTX = 8, UPY = 9, DOWNY = 10;
  }
  void TearDown() override { puskuri = nullptr; }
  std::vector<std::uint8_t> frame;
};

TEST_F(JourneyScene, LateFramesDrawNothingAndKeepTheSchedule) {
  FallBehind();
  ResetRandom();
  FaijanMatka();
  EXPECT_EQ(frameja, 1000 + 250);
  EXPECT_EQ(DrawsMade(100), 0);
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB));
  EXPECT_EQ(LEFTX, 0);
  EXPECT_EQ(RIGHTX, 319);
  EXPECT_EQ(UPY, 1);
  EXPECT_EQ(DOWNY, 159) << "the window set on entry stays for the later scenes";
}

TEST_F(JourneyScene, WaitingKeyEndsBeforeTheFirstFrame) {
  FallBehind();
  PressKey();
  FaijanMatka();
  EXPECT_EQ(frameja, 1000);
  EXPECT_TRUE(machine.keys.empty()) << "Nappi reads the key";
}

}  // namespace

namespace {

class JourneyDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTables();
    frame.assign(64000, 0xAB);
    puskuri = frame.data();
    LEFTX = 0, RIGHTX = 319, UPY = 1, DOWNY = 159;
    riihi = barn.get();
    faijab = father.get();
    koneb = nomachine.get();
    textit[0] = caption.get();
  }
  // The driver's pointers back to none: a later reset of the show would free what they lent.
  void TearDown() override { puskuri = nullptr, riihi = faijab = koneb = textit[0] = nullptr; }
  std::uint8_t At(int x, int y) const { return frame[y * 320 + x]; }
  // The motion of every frame up to fr, as the scene makes it.
  void MoveTo(int fr) {
    for (int f = -30; f <= fr; f++) FaijanLiike(f, faija, kone, tky, sy);
  }
  std::vector<std::uint8_t> frame;
  std::unique_ptr<Bitmap> barn = Solid(320, 200, 5), father = Solid(60, 80, 20),
                          nomachine = Solid(50, 50, 0), machine = Solid(50, 50, 30),
                          caption = Solid(40, 16, 0);
  int faija[3] = {}, kone[3] = {}, tky = 0, sy = 0;
};

TEST_F(JourneyDrawing, FatherStandsAtColumnZeroOnFrameZero) {
  MoveTo(0);
  PiirraMatka(0, faija, kone);
  EXPECT_EQ(At(0, 80), 20);
  EXPECT_EQ(At(10, 50), 20);
  EXPECT_EQ(At(10, 95), 20);
  EXPECT_EQ(At(40, 50), 5) << "right of his corners the barn shows";
  EXPECT_EQ(At(10, 110), 5) << "below his feet the barn shows";
}

TEST_F(JourneyDrawing, MachineIsDrawnOverTheFather) {
  koneb = machine.get();
  MoveTo(0);
  PiirraMatka(0, faija, kone);
  EXPECT_EQ(At(kone[0], kone[1]), 30);
  koneb = nomachine.get();
  PiirraMatka(0, faija, kone);
  ASSERT_LT(kone[0], 29);
  ASSERT_GT(kone[1], 21);
  ASSERT_LT(kone[1], 99);
  EXPECT_EQ(At(kone[0], kone[1]), 20) << "texel 0 is transparent: the father shows through";
}

TEST_F(JourneyDrawing, FiguresStopAtRow159) {
  MoveTo(160);
  ASSERT_GT(faija[1] + 19, 159) << "the father reaches below the window here";
  PiirraMatka(160, faija, kone);
  for (int y = 160; y < 200; y++)
    for (int x = 0; x < 320; x++) ASSERT_EQ(At(x, y), 5) << x << ", " << y;
  int fatherInRow159 = 0;
  for (int x = 0; x < 320; x++) fatherInRow159 += At(x, 159) == 20;
  EXPECT_GT(fatherInRow159, 0);
}

}  // namespace
