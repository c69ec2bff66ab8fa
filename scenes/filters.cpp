// The worn-film post-filters: dotted lines and scratches, the packed softening, the lit rows.
#include "scenes/filters.h"

#include <cstdlib>

#include "driver/entry.h"
#include "platform/random.h"
#include "raster/line.h"

namespace {

// The frame is read and written as little-endian 32-bit words: the lowest byte is the
// leftmost pixel, whatever the host's byte order.
std::uint32_t Load32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void Store32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// One turn of the sine table, for any n (the show passes only non-negative ones).
int SinAt(int n) { return Sin[((n % 1024) + 1024) % 1024]; }

}  // namespace

void Soft(const std::uint8_t* lahde, std::uint8_t* kohde) {
  // The 12799 words are intended: word 0 (the first four pixels of row 1) is not softened.
  // The upper-left neighbour is not a sample; the eight words add with their carries passing
  // from byte to byte, and the mask keeps any bit from sliding into the byte below.
  for (int k = 1; k < 12800; k++) {
    const int p = 320 + 4 * k;
    std::uint32_t sum = Load32(lahde + p);
    sum += Load32(lahde + p + 1);
    sum += Load32(lahde + p - 1);
    sum += Load32(lahde + p - 320);
    sum += Load32(lahde + p + 320);
    sum += Load32(lahde + p - 319);
    sum += Load32(lahde + p + 319);
    sum += Load32(lahde + p + 321);
    Store32(kohde + p, (sum & 0xF8F8F8F8u) >> 3);
  }
}

void LisaaNoise(std::uint8_t* kohde, int /*raami*/) {
  for (int n = 0; n < 2; n++) {
    const int i = NextRandom() % 30;
    nk[i] = (NextRandom() % 160) * 320;
  }
  for (int i = 0; i < 30; i++) {
    const std::uint8_t add = static_cast<std::uint8_t>(i % 4 + 1);
    std::uint8_t* row = kohde + nk[i];
    for (int x = 0; x < 320; x++) row[x] = static_cast<std::uint8_t>(row[x] + add);
  }
}

void LisaaNoiseVert(std::uint8_t* kohde, int raami) {
  int c[7];
  c[0] = (SinAt(raami) >> 2) + 70;
  c[1] = 30;
  c[2] = NextRandom() % 320;
  c[3] = std::abs(SinAt(raami)) % 30 + 50;
  c[4] = std::abs(SinAt(2 * raami)) % 45 + 70;
  c[5] = std::abs(SinAt(3 * raami)) % 35 + 150;
  c[6] = std::abs(SinAt(raami >> 1)) % 70 + 20;
  for (int column : c)
    for (int y = 2; y <= 160; y += 2) kohde[y * 320 + column] = 0;

  // The seven draws of a scratch come in this order, end point 2 before end point 1.
  for (int n = 0; n < 3; n++) {
    const int cx = NextRandom() % 280 + 20;
    const int cy = NextRandom() % 120 + 20;
    const int vari = NextRandom() % 16 + 8;
    const int y2 = cy + NextRandom() % 40 - 20;
    const int x2 = cx + NextRandom() % 40 - 20;
    const int y1 = cy + NextRandom() % 40 - 20;
    const int x1 = cx + NextRandom() % 40 - 20;
    Line(x1, y1, x2, y2, static_cast<std::uint8_t>(vari), kohde, nullptr, 0, 0);
  }
}
