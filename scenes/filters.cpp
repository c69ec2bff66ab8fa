// The worn-film post-filters: dotted lines and scratches, the packed softening, the lit rows.
#include "scenes/filters.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "driver/entry.h"
#include "platform/random.h"
#include "raster/line.h"

namespace {

// The frame is read and written as little-endian 32-bit words: the lowest byte is the
// leftmost pixel, whatever the host's byte order.
std::uint32_t ByteSwap(std::uint32_t v) {
  return v >> 24 | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | v << 24;
}

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
  return v;
}

void Store32(std::uint8_t* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
  std::memcpy(p, &v, 4);
}

constexpr std::uint32_t kFiveBits = 0xF8F8F8F8u;  // the top five bits of every byte

// The word sum of the eight samples of the word at q, the left sample without its lowest
// byte (the pixel just left of the word, which the caller adds).
std::uint32_t SamplesButLeft(const std::uint8_t* q) {
  return Load32(q) + Load32(q + 1) + (Load32(q - 1) & 0xFFFFFF00u) + Load32(q - 320) +
         Load32(q - 319) + Load32(q + 319) + Load32(q + 320) + Load32(q + 321);
}

// Soft from one buffer into another, one word after the other: what every byte read sees
// follows from the order of the words alone, however the two buffers overlap.
void SoftInOrder(const std::uint8_t* lahde, std::uint8_t* kohde) {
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
    Store32(kohde + p, (sum & kFiveBits) >> 3);
  }
}

// Soft in place, a row at a time, with the result of the word-by-word order.
//
// When word k is written, every byte before it is already softened and every byte from it
// on is not. For a word of row r that means: the row above is softened, its own row and the
// rows below are not, but for two bytes: the pixel just left of the word (the top byte of
// the word before) and, for the last word of the row, the first pixel of row r itself (in
// its upper-right sample). So the samples of a whole row are summed before any of it is
// written, the first pixel is corrected into the last word's sum, and what remains in order
// is the chain of left pixels: x(w) = (sum(w) + x(w - 1)) >> 27, five bits.
//
// x(w - 1) < 32 changes sum(w) >> 27 only when the low 27 bits of sum(w) lie within 31 of a
// carry into bit 27, which is rare; so x(w) is taken as sum(w) >> 27 and recomputed in order
// only for the words where the carry can happen.
void SoftInPlace(std::uint8_t* b) {
  // left[w]: the pixel left of word w, softened, as it enters the word's sum.
  std::uint32_t sum[80], left[81];
  // Row 1 starts at its word 1, whose left pixel is not softened.
  std::uint32_t x = b[323];
  for (int r = 1; r <= 160; r++) {
    std::uint8_t* row = b + 320 * r;
    // The sums, the top pixels as they come out when the left pixel adds no carry, and
    // whether any word lies close enough to a carry for its left pixel to make one.
    std::uint32_t nearCarry = 0;
    for (int w = 0; w < 80; w++) {
      const std::uint32_t s = SamplesButLeft(row + 4 * w);
      sum[w] = s;
      left[w + 1] = s >> 27;
      nearCarry |= ((s & 0x07FFFFFFu) + 31) >> 27;
    }
    const int first = r == 1 ? 1 : 0;
    if (first == 0) {
      // The last word's upper-right sample reaches the first pixel of this row, softened.
      const std::uint32_t pixel = ((sum[0] + x) & 0xF8u) >> 3;
      sum[79] += (pixel - row[0]) << 24;
    }
    left[first] = x;
    left[first + 1] = (sum[first] + x) >> 27;
    if (nearCarry)
      for (int w = first + 1; w < 79; w++)
        if (((sum[w] & 0x07FFFFFFu) + 31) >> 27) left[w + 1] = (sum[w] + left[w]) >> 27;
    x = (sum[79] + left[79]) >> 27;
    const std::uint32_t keep = first ? Load32(row) : 0;
    for (int w = 0; w < 80; w++) Store32(row + 4 * w, ((sum[w] + left[w]) & kFiveBits) >> 3);
    if (first) Store32(row, keep);
  }
}

// One turn of the sine table, for any n (the show passes only non-negative ones).
int SinAt(int n) { return Sin[((n % 1024) + 1024) % 1024]; }

}  // namespace

void Soft(const std::uint8_t* lahde, std::uint8_t* kohde) {
  // The 12799 words are intended: word 0 (the first four pixels of row 1) is not softened.
  // The upper-left neighbour is not a sample; the eight words add with their carries passing
  // from byte to byte, and the mask keeps any bit from sliding into the byte below.
  if (lahde == kohde)
    SoftInPlace(kohde);
  else
    SoftInOrder(lahde, kohde);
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
