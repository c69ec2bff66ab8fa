// The text-mode tunnel: precomputed depth and angle tables sampled into shade characters.
#include "scenes/tunnel.h"

#include <cmath>
#include <cstdlib>

#include "platform/console.h"
#include "platform/resume.h"
#include "platform/vga.h"

// Renders a text-mode tunnel by table lookup: each screen cell takes a depth from eta and an angle
// from kulma, and the two pick a texel whose value chooses a character and its attribute. tunn
// fills the tables, with BuildTunnelTables and then CastRays, before its first frame. From then on
// DrawTunnelFrame only reads them and refills uusipuku, which tunn puts out 100 times.
int UusiSine[256];
std::uint8_t texture[64][64];
int eta[100][100];
int kulma[100][100];
const std::uint8_t merkit[20] = {0x20, 0xB0, 0xB0, 0xB1, 0xB2, 0xDB, 0xB0, 0xB1, 0xB2, 0xDB,
                                 0xB0, 0xB1, 0xB2, 0xDB, 0xB0, 0xB1, 0xB2, 0xDB, 0xDB, 0xDB};
const std::uint8_t varit[20] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x13, 0x13, 0x13, 0x13,
                                0x37, 0x37, 0x37, 0x37, 0x7B, 0x7B, 0x7B, 0x7B, 0x0B, 0x0F};
std::uint8_t uusipuku[8000];

// CastRays aims at ends from -20 to 120, so cells outside the table must be dropped here.
static void Plot(int x, int y, int v) {
  if (x >= 0 && x <= 99 && y >= 0 && y <= 99) kulma[x][y] = v;
}

// The error term starts at 0, not at half a step, and steps when it reaches the major extent.
void line(int x1, int y1, int x2, int y2, int v) {
  // The longer extent drives the loop, so slope never exceeds tav and one minor step per pass is
  // enough.
  if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int slope = std::abs(x2 - x1), tav = std::abs(y2 - y1), muutos = x2 >= x1 ? 1 : -1;
    int k = 0, x = x1;
    for (int y = y1; y <= y2; y++) {
      Plot(x, y, v);
      k += slope;
      if (k >= tav) {
        x += muutos;
        k -= tav;
      }
    }
  } else {
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    int slope = std::abs(y2 - y1), tav = std::abs(x2 - x1), muutos = y2 >= y1 ? 1 : -1;
    int k = 0, y = y1;
    for (int x = x1; x <= x2; x++) {
      Plot(x, y, v);
      k += slope;
      if (k >= tav) {
        y += muutos;
        k -= tav;
      }
    }
  }
}

void BuildTunnelTables() {
  for (int i = 0; i < 256; i++) UusiSine[i] = static_cast<int>((std::sin(3.14159 * i / 128) + 1) * 256);
  // The sines lie in 0..511, so the largest sum, 1022, shifts down to 255 and still fits a byte.
  for (int r = 0; r < 64; r++)
    for (int c = 0; c < 64; c++) texture[r][c] = static_cast<std::uint8_t>((UusiSine[4 * r] + UusiSine[4 * c]) >> 2);
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 100; y++) {
      int d = static_cast<int>(std::sqrt(static_cast<double>((x - 50) * (x - 50) + (y - 50) * (y - 50))));
      // At the centre d is 0; the 1 avoids a division by zero and gives depth 3000.
      int t = 3 * d == 0 ? 1 : 3 * d;
      eta[x][y] = 3000 / t;
    }
}

void CastRays() {
  // The radius, about 70.8, just exceeds the 70.7 from the centre to corner (0, 0).
  const float pit = static_cast<float>(std::sqrt(5010.0));
  float pii = 0;
  do {
    int v = static_cast<int>(128 * pii / 3.14159);
    int y2 = static_cast<int>(std::sin(static_cast<double>(pii)) * pit + 50);
    int x2 = static_cast<int>(std::cos(static_cast<double>(pii)) * pit + 50);
    line(50, 50, x2, y2, v);
    PrintText("%.3f \r", pii);
    pii = static_cast<float>(pii + 0.0005);
  } while (pii < 6.28318);
}

void DrawTunnelFrame(int frame) {
  int s = UusiSine[(frame >> 4) % 256];
  std::uint8_t* cell = uusipuku;
  for (int i = 0; i < 50; i++)
    for (int j = 0; j < 80; j++) {
      int X = j + 10, Y = i + 25;
      int e = eta[X][Y];
      // A turn is 256 angle units, 64 after the shift, so the texture's rows wrap without a seam.
      int u = ((kulma[X][Y] + s) >> 2) % 64;
      int w = (((frame >> 1) + e) >> 1) % 64;
      int c = texture[u][w];
      if (e > 50) c = c * 50 / e;  // the far end, near the centre, fades to black
      // The brightest texel, 255, gives 19, the last entry of merkit and varit.
      int level = c / 13;
      *cell++ = merkit[level];
      *cell++ = varit[level];
    }
}

bool tunn(TunnelState& s) {
  RESUME(s);
  SetVideoMode(MODE_TEXT50);
  BuildTunnelTables();
  CastRays();
  // Started after the tables are built, so their cost stays out of the rate.
  s.start = ClockTicks();
  s.frame = 0;
  do {
    DrawTunnelFrame(s.frame);
    s.frame++;
    PUT_TEXT(s, 1, uusipuku);
  } while (s.frame <= 99);
  SetVideoMode(MODE_TEXT);
  {
    long ticks = ClockTicks() - s.start;
    // A clock that did not advance at all is taken as one tick: the rate is then an upper bound.
    if (ticks < 1) ticks = 1;
    // frame is 100 here: 455 ticks would print 20.0.
    PrintText("Frameja %.1f/sec...\n\r", 91.0 * s.frame / ticks);
  }
  RESUME_END(s);
}

void tunn() {
  TunnelState s;
  RunToEnd([&] { return tunn(s); });
}
