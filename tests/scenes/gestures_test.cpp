// The gestures: the mosaic's steps and sampling, and the three loops on a late schedule.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "tests/scenes/scene_pacing.h"
#include "scenes/gestures.h"

namespace {

struct StepCase {
  int f;
  int sx, sy;
};

// 3.1415926 falls short of pi: the quarter and half turns stop one short of full scale.
const StepCase kSteps[] = {{0, 2048, 0}, {40, 0, 2047}, {80, -2047, 0}, {120, 0, -2047}};

TEST(MosaicSteps, QuarterTurnsFallShort) {
  for (const StepCase& k : kSteps) {
    std::int16_t sx, sy;
    MosaicSteps(k.f, sx, sy);
    EXPECT_EQ(sx, k.sx) << "f = " << k.f;
    EXPECT_EQ(sy, k.sy) << "f = " << k.f;
  }
}

std::vector<std::uint8_t> RandomPicture() {
  std::mt19937 g(5);
  std::vector<std::uint8_t> data(65536);
  for (auto& d : data) d = static_cast<std::uint8_t>(g());
  return data;
}

int Cell(std::uint8_t texel) { return (texel & 0x1F) >> 1; }

// Columns 64..79 wrap round to the picture's left edge: it repeats every 256 texels.
TEST(MosaicSampling, FirstFrameIsUnrotated) {
  const std::vector<std::uint8_t> data = RandomPicture();
  std::int8_t rotoz[1600];
  Rotoz(data.data(), 2048, 0, rotoz);
  for (int r = 0; r < 20; r++)
    for (int c = 0; c < 80; c++)
      ASSERT_EQ(rotoz[r * 80 + c], Cell(data[(8 * r) * 256 + (4 * c) % 256])) << "cell " << c << ", " << r;
}

TEST(MosaicSampling, CellsSampleTheTurnedGrid) {
  // Cell (c, r) reads texel column ((c hx - r sy) mod 65536) >> 8 and row ((c hy + r sx) mod
  // 65536) >> 8, for every frame of the phase.
  const std::vector<std::uint8_t> data = RandomPicture();
  for (int f = 0; f < 160; f++) {
    std::int16_t sx, sy;
    MosaicSteps(f, sx, sy);
    const int hx = sx / 2, hy = sy / 2;
    std::int8_t rotoz[1600];
    Rotoz(data.data(), sx, sy, rotoz);
    for (int r = 0; r < 20; r++)
      for (int c = 0; c < 80; c++) {
        const int col = ((c * hx - r * sy) & 0xFFFF) >> 8;
        const int row = ((c * hy + r * sx) & 0xFFFF) >> 8;
        ASSERT_EQ(rotoz[r * 80 + c], Cell(data[row * 256 + col]))
            << "f = " << f << ", cell " << c << ", " << r;
      }
  }
}

TEST(MosaicSampling, OnlyTheLowFiveBitsCount) {
  const struct {
    int colour, cell;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {31, 15}, {32, 0}, {33, 0}, {62, 15}, {63, 15}, {255, 15}};
  for (const auto& k : cases) {
    const std::vector<std::uint8_t> data(65536, static_cast<std::uint8_t>(k.colour));
    std::int8_t rotoz[1600];
    Rotoz(data.data(), 0, 2047, rotoz);
    for (int i = 0; i < 1600; i++) ASSERT_EQ(rotoz[i], k.cell) << "colour " << k.colour;
  }
}

class GesturesScene : public ::testing::Test {
protected:
  void SetUp() override {
    frame.assign(64000, 0xAB);
    puskuri = frame.data();
    machine.keys.clear();
    eleet = source.get();
  }
  void TearDown() override {
    puskuri = nullptr;
    eleet = nullptr;
  }
  std::vector<std::uint8_t> frame;
  // 256 x 256, cut from a 320-wide buffer of 256 rows.
  const std::vector<std::uint8_t> rows = std::vector<std::uint8_t>(320 * 256, 0);
  std::unique_ptr<Bitmap> source = std::make_unique<Bitmap>(0, 0, 255, 255, rows.data());
};

TEST_F(GesturesScene, LateFramesStillSpan520Periods) {
  FallBehind();
  ResetRandom();
  Eleet();
  EXPECT_EQ(frameja, 1000 + 520);
  EXPECT_EQ(DrawsMade(100), 0);
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB));
}

TEST_F(GesturesScene, KeyInPhaseOneEndsAllThree) {
  FallBehind();
  PressKey();
  Eleet();
  EXPECT_EQ(frameja, 1000);
  EXPECT_TRUE(machine.keys.empty()) << "Nappi reads the key once";
}

}  // namespace

namespace {

TEST(MosaicDrawing, CellsCoverRows0To159) {
  // The driver's globals lent to the drawing are cleared however the test ends: a later reset
  // of the show would free what they point at.
  struct Lent {
    ~Lent() {
      puskuri = nullptr;
      textit[2] = nullptr;
      for (Bitmap*& cell : raster) cell = nullptr;
    }
  } lent;
  std::vector<std::unique_ptr<Bitmap>> cells;
  for (int k = 0; k < 16; k++) {
    cells.push_back(Solid(4, 8, static_cast<std::uint8_t>(100 + k)));
    raster[k] = cells.back().get();
  }
  const auto caption = Solid(40, 16, 0);
  textit[2] = caption.get();
  const std::vector<std::uint8_t> data = RandomPicture();
  std::vector<std::uint8_t> frame(64000, 0xAB);
  puskuri = frame.data();
  for (int f : {0, 40, 117}) {
    std::int16_t sx, sy;
    MosaicSteps(f, sx, sy);
    std::int8_t rotoz[1600];
    Rotoz(data.data(), sx, sy, rotoz);
    PiirraMosaiikki(data.data(), f);
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) {
        const int want = y < 160 ? 100 + rotoz[(y / 8) * 80 + x / 4] : 0xAB;
        ASSERT_EQ(frame[y * 320 + x], want) << "f = " << f << " at " << x << ", " << y;
      }
  }
}

}  // namespace
