// The machine: the lamp panel's draws, on drawn and skipped frames alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "driver/assets.h"
#include "driver/screen.h"
#include "tests/scenes/scene_pacing.h"
#include "scenes/machine.h"

namespace {

TEST(MachineLamps, StartPanelTakesFortyDrawsColumnByColumn) {
  const std::vector<int> draws = FreshDraws(40);
  int lamput[5][8];
  SytytaLamput(lamput);
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 8; j++) EXPECT_EQ(lamput[i][j], draws[i * 8 + j] % 2) << i << ", " << j;
  EXPECT_EQ(DrawsMade(100), 40);
}

TEST(MachineLamps, OneLampPerFrameFromThreeDraws) {
  const std::vector<int> draws = FreshDraws(300);
  for (int value : {0, 1}) {
    // Each change picks column, row, then the new state; a lamp set to the state it has
    // leaves the panel as it was.
    ResetRandom();
    for (int k = 0; k < 100; k++) {
      int lamput[5][8];
      for (auto& column : lamput)
        for (int& lamp : column) lamp = value;
      VaihdaLamppu(lamput);
      const int i = draws[3 * k] % 5, j = draws[3 * k + 1] % 8, state = draws[3 * k + 2] % 2;
      for (int a = 0; a < 5; a++)
        for (int b = 0; b < 8; b++)
          ASSERT_EQ(lamput[a][b], a == i && b == j ? state : value) << "change " << k;
    }
  }
}

class MachineScene : public ::testing::Test {
protected:
  void SetUp() override {
    frame.assign(64000, 0xAB);
    puskuri = frame.data();
    machine.keys.clear();
  }
  void TearDown() override { puskuri = nullptr; }
  std::vector<std::uint8_t> frame;
};

TEST_F(MachineScene, LampsChangeOnSkippedFrames) {
  FallBehind();
  ResetRandom();
  KoneEfu();
  EXPECT_EQ(frameja, 1000 + 400);
  EXPECT_EQ(DrawsMade(1300), 40 + 3 * 400);
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB)) << "nothing drawn";
}

TEST_F(MachineScene, WaitingKeyLeavesOnlyTheStartPanel) {
  FallBehind();
  PressKey();
  ResetRandom();
  KoneEfu();
  EXPECT_EQ(frameja, 1000);
  EXPECT_EQ(DrawsMade(100), 40);
  EXPECT_TRUE(machine.keys.empty());
}

}  // namespace

namespace {

TEST(MachineDrawing, LitLampsAndTheForegroundOfTheFrame) {
  const auto back = Solid(320, 200, 2), lamp = Solid(10, 12, 31), first = Solid(320, 200, 0),
             second = Solid(320, 200, 9);
  kone = back.get();
  hole = lamp.get();
  sceneoli[0] = first.get();
  sceneoli[1] = second.get();
  std::vector<std::uint8_t> frame(64000, 0xAB);
  puskuri = frame.data();
  int lamput[5][8];
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 8; j++) lamput[i][j] = (i * 3 + j) % 4 == 0;
  PiirraKone(219, lamput);
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 8; j++) {
      const int x = 258 + 10 * i, y = 29 + 12 * j;
      EXPECT_EQ(frame[y * 320 + x], lamput[i][j] ? 31 : 2) << "lamp " << i << ", " << j;
      EXPECT_EQ(frame[(y + 11) * 320 + x + 9], lamput[i][j] ? 31 : 2) << "lamp " << i << ", " << j;
    }
  EXPECT_EQ(frame[0], 2) << "frame 219 still shows the first foreground (clear here)";
  PiirraKone(220, lamput);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 9), 64000) << "frame 220 the second";
  puskuri = nullptr;
  kone = hole = sceneoli[0] = sceneoli[1] = nullptr;  // a later reset of the show would free them
}

}  // namespace
