// The plasma: its tables, the colours of single blocks, the fill, the loop on a late schedule.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "driver/screen.h"
#include "tests/scenes/scene_pacing.h"
#include "scenes/plasma.h"

namespace {

class Plasma : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    tables = std::make_unique<PlasmaTables>();
    BuildPlasmaTables(*tables);
  }
  static std::unique_ptr<PlasmaTables> tables;
};
std::unique_ptr<PlasmaTables> Plasma::tables;

TEST_F(Plasma, SinePeaksFallShort) {
  const PlasmaTables& p = *tables;
  EXPECT_EQ(p.Sini[0], 0);
  EXPECT_EQ(p.Sini[64], 254) << "needs a long double wider than double";
  EXPECT_EQ(p.Sini[192], -254);
  EXPECT_EQ(p.Sini[320], 254);
  for (int i = 0; i < 512; i++) {
    ASSERT_LE(p.Sini[i], 254) << i;
    ASSERT_GE(p.Sini[i], -254) << i;
  }
}

TEST_F(Plasma, FieldRanges) {
  const PlasmaTables& p = *tables;
  int emin = 1 << 30, emax = -1, kmin = 1 << 30, kmax = -1;
  for (int j = 0; j < 40; j++)
    for (int i = 0; i < 41; i++) {
      emin = std::min(emin, p.etak[j][i]), emax = std::max(emax, p.etak[j][i]);
      kmin = std::min(kmin, p.kulma[j][i]), kmax = std::max(kmax, p.kulma[j][i]);
    }
  EXPECT_EQ(emin, 0);
  EXPECT_EQ(emax, 178);
  EXPECT_EQ(kmin, 959);
  EXPECT_EQ(kmax, 1116);
}

struct BlockCase {
  int j, i, t;
  int etak, kulma, colour;
};

// At (20, 20) v = -116, and v >> 3 is -15 (toward minus infinity), not -14: colour 18, not 17.
const BlockCase kBlocks[] = {
    {0, 0, 0, 178, 1010, 23},
    {20, 20, 0, 0, 1099, 18},
};

TEST_F(Plasma, BlockColours) {
  for (const BlockCase& k : kBlocks) {
    EXPECT_EQ(tables->etak[k.j][k.i], k.etak) << "block " << k.j << ", " << k.i;
    EXPECT_EQ(tables->kulma[k.j][k.i], k.kulma) << "block " << k.j << ", " << k.i;
    EXPECT_EQ(PlasmaColour(*tables, k.t, k.j, k.i), k.colour) << "block " << k.j << ", " << k.i;
  }
}

TEST_F(Plasma, ColoursStayInTheFilmRamp) {
  bool black = false;
  for (int t = 0; t < 300; t++)
    for (int j = 0; j < 40; j++)
      for (int i = 0; i < 41; i++) {
        const int c = PlasmaColour(*tables, t, j, i);
        ASSERT_GE(c, 0);
        ASSERT_LE(c, 31) << "t " << t << " block " << j << ", " << i;
        black |= c == 0;
      }
  EXPECT_TRUE(black) << "c = 31 gives colour 0 somewhere";
}

TEST_F(Plasma, FillsBlocksDownToRow163) {
  std::vector<std::uint8_t> frame(64000, 0xAB);
  DrawPlasma(*tables, 7, frame.data());
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const std::uint8_t want =
          y < 164 ? static_cast<std::uint8_t>(PlasmaColour(*tables, 7, x / 8, y / 4)) : 0xAB;
      ASSERT_EQ(frame[y * 320 + x], want) << x << ", " << y;
    }
}

TEST_F(Plasma, LateFramesStillSpan300Periods) {
  std::vector<std::uint8_t> frame(64000, 0xAB);
  puskuri = frame.data();
  machine.keys.clear();
  FallBehind();
  ResetRandom();
  PlasmaEfu();
  EXPECT_EQ(frameja, 1000 + 300);
  EXPECT_EQ(DrawsMade(100), 0);
  EXPECT_EQ(frame, std::vector<std::uint8_t>(64000, 0xAB));
  puskuri = nullptr;
}

}  // namespace
