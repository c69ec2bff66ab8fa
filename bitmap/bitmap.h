// Bitmap: the one picture type of the show, a rectangle of 8-bit palette indices, and the
// global accounting of pixel memory.
#pragma once
#include <cstdint>

// Bytes of pixel memory held by all pictures now, and the most ever held.
extern std::int32_t BytesReserved;
extern std::int32_t LargestReserved;

class Bitmap {
public:
  std::uint8_t* buf = nullptr;    // w x h pixels, row-major, no gaps; null in an empty picture
  std::uint8_t** bufs = nullptr;  // pre-scaled square copies made by PreScales, or null
  int numbufs = 0;                // entries of bufs
  int w = 0;
  int h = 0;

  Bitmap();
  // A copy of the inclusive rectangle (x1, y1)..(x2, y2) of a 320-wide buffer.
  Bitmap(int x1, int y1, int x2, int y2, const std::uint8_t* buffer);
  // The same rectangle of another picture, with its width as the row stride.
  Bitmap(int x1, int y1, int x2, int y2, const Bitmap* lahde);
  // Loads a picture file: filetype 0 is PCX, anything else the bare run-length file.
  Bitmap(const char* tiedosto, int filetype);
  ~Bitmap();

  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
};
