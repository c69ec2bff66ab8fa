// The text-mode tunnel: its tables, the rays' angles, the named cells, and its run on the
// virtual machine.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "scenes/tunnel.h"
#include "tests/support/virtual_fixture.h"

namespace {

TEST(TunnelTables, SineTextureAndDepth) {
  BuildTunnelTables();
  const struct { int i, value; } sine[] = {{0, 256}, {64, 511}, {128, 256}, {192, 0}};
  for (const auto& c : sine) EXPECT_EQ(UusiSine[c.i], c.value) << "UusiSine[" << c.i << "]";
  EXPECT_EQ(texture[0][0], 128);
  EXPECT_EQ(texture[16][16], 255);
  EXPECT_EQ(texture[48][48], 0);
  const struct { int x, y, depth; } depth[] = {
      {50, 50, 3000}, {51, 50, 1000}, {50, 49, 1000}, {55, 50, 200}, {50, 45, 200}, {0, 0, 14}};
  for (const auto& c : depth) EXPECT_EQ(eta[c.x][c.y], c.depth) << "eta[" << c.x << "][" << c.y << "]";
}

TEST(TunnelLine, WalkStartsItsErrorAtZero) {
  std::fill(&kulma[0][0], &kulma[0][0] + 100 * 100, -1);
  line(10, 10, 10, 10, 7);  // coinciding end points: one point
  EXPECT_EQ(kulma[10][10], 7);
  EXPECT_EQ(kulma[11][10], -1);
  EXPECT_EQ(kulma[10][11], -1);
  // x-major, minor extent 1 of 4: the error reaches the major extent only at the last step.
  line(0, 0, 4, 1, 5);
  const int ys[] = {0, 0, 0, 0, 1};
  for (int x = 0; x <= 4; x++) EXPECT_EQ(kulma[x][ys[x]], 5) << "x = " << x;
  // Points outside the grid are left out, the rest of the line is drawn.
  line(98, 50, 103, 50, 9);
  EXPECT_EQ(kulma[98][50], 9);
  EXPECT_EQ(kulma[99][50], 9);
}

using Tunnel = VirtualMachineTest;

TEST_F(Tunnel, RaysCoverTheGridAndCountThemselves) {
  BuildTunnelTables();
  SetVideoMode(MODE_TEXT50);
  ::testing::internal::CaptureStdout();
  CastRays();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\r'), 12565) << "one counter line per ray";
  EXPECT_EQ(printed.substr(0, 7), "0.000 \r");
  EXPECT_EQ(printed.substr(printed.size() - 7), "6.283 \r");
  const struct { int x, y, angle; } cases[] = {{50, 50, 255}, {99, 50, 255}, {50, 99, 64}, {0, 50, 127}, {50, 0, 192}};
  for (const auto& c : cases) EXPECT_EQ(kulma[c.x][c.y], c.angle) << "kulma[" << c.x << "][" << c.y << "]";
  // The counter overwrites itself in the top-left corner of the text screen.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(machine.text), 1), "6");
  EXPECT_EQ(machine.cursorx, 0);
  EXPECT_EQ(machine.cursory, 0);
}

TEST_F(Tunnel, NamedCells) {
  BuildTunnelTables();
  ::testing::internal::CaptureStdout();
  CastRays();
  ::testing::internal::GetCapturedStdout();
  for (int frame = 0; frame < 100; frame++) {
    DrawTunnelFrame(frame);
    const int centre = 2 * (25 * 80 + 40);
    ASSERT_EQ(uusipuku[centre], 0x20) << "frame " << frame;
    ASSERT_EQ(uusipuku[centre + 1], 0x01) << "frame " << frame;
  }
  DrawTunnelFrame(0);
  EXPECT_EQ(uusipuku[0], 0xB1) << "grid point (10, 25): c = 150, level 11";
  EXPECT_EQ(uusipuku[1], 0x37);
}

TEST_F(Tunnel, PlaysAHundredFramesAtTheRefreshRate) {
  ::testing::internal::CaptureStdout();
  tunn();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // 100 text copies, each at the next of the display's 70 refreshes a second.
  const std::string rate = "Frameja 70.0/sec...\n\r";
  ASSERT_GE(printed.size(), rate.size());
  EXPECT_EQ(printed.substr(printed.size() - rate.size()), rate);
  EXPECT_EQ(machine.mode, MODE_TEXT);
  EXPECT_EQ(machine.rows, 25);
  EXPECT_EQ(machine.text[0], 'F');
  EXPECT_EQ(machine.text[2], 'r');
}

}  // namespace
