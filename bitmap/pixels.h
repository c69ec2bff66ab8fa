// Pixel arrays of the pictures and their accounting, and the bounds of the 320 x 200 buffer,
// shared by the units of bitmap/.
#pragma once
#include <cstdint>

// A new, uncounted array of n bytes; out of memory, a negative n or more than kMostPixels
// is reported through PixelsFailed and does not return.
std::uint8_t* NewPixels(std::int64_t n);
// A picture file cannot be opened: reported through PictureMissing; does not return.
[[noreturn]] void FileMissing(const char* tiedosto);
// Counts n more bytes in BytesReserved (a negative n gives them back).
void CountPixels(std::int64_t n);
// Raises LargestReserved to BytesReserved.
void RaiseLargest();

// The pixels [from, to) of a run of `count` pixels that starts at buffer index `at` which lie
// inside the 64000-byte buffer: the index formula keeps its course, only what would fall
// before the first byte or after the last is left out.
struct Span {
  int from, to;
};
inline Span InsideScreen(std::int64_t at, int count) {
  std::int64_t from = at < 0 ? -at : 0;
  std::int64_t to = 64000 - at;
  if (to > count) to = count;
  if (from > count) from = count;
  if (to < from) to = from;
  return {static_cast<int>(from), static_cast<int>(to)};
}
