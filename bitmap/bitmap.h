/// @file
/// Bitmap: the one picture type of the show, a rectangle of 8-bit palette indices, its PCX
/// reader, its blits into 320-wide frame buffers, its effects, and the global accounting of
/// pixel memory.
///
/// Every operation that draws into a 320-wide buffer takes it as 320 x 200 bytes (the frame
/// buffer puskuri) and follows the index formula (y + j) * 320 + x + i; a pixel that formula
/// puts before the buffer's first byte or after its 64000th is left out.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

/// Bytes of pixel memory held by all pictures now.
extern std::int32_t BytesReserved;
/// The most bytes of pixel memory ever held at once (BytesReserved's peak).
extern std::int32_t LargestReserved;

/// The largest pixel array a picture may have; a bigger one stops the program as if memory
/// had run out (a 12-byte file can ask for 65536 x 65536 pixels).
constexpr std::int64_t kMostPixels = 64 * 1024 * 1024;

/// Where a picture reports that its pixel array cannot be had (out of memory, or more than
/// kMostPixels). Called at the point of failure; it must not return. A program sets it (the
/// show's driver to its fatal stop); unset, the picture layer writes one line on standard
/// error and exits with status 1.
extern void (*PixelsFailed)();
/// Where a picture reports that its file tiedosto cannot be opened; as PixelsFailed.
extern void (*PictureMissing)(const char* tiedosto);
/// The path a picture (or palette) file named tiedosto is opened by, for a program whose data
/// is not in the working directory (the show's driver sets the platform's data folder). Unset,
/// the name is opened as it is. The name alone is what a failure reports.
extern std::string (*PicturePath)(const char* tiedosto);

/// Opens a picture (or palette) file for reading, or returns null: a file that cannot be
/// opened, and anything but a regular file (a FIFO, a device, a folder), which could block
/// the reader or never end. Opening never blocks.
std::FILE* OpenPictureFile(const char* tiedosto);

/// The non-zero pixels of a run of n into dst (colour 0 is transparent); the blits' and the
/// caption scroller's inner loop.
void CopyNonZero(const std::uint8_t* src, std::uint8_t* dst, int n);

/// A picture: w x h bytes of 8-bit palette indices, row by row. It owns its pixels (counted
/// in BytesReserved) and is not copyable. An empty picture has no pixels and w = h = 0.
class Bitmap {
public:
  std::uint8_t* buf = nullptr;    ///< w x h pixels, row-major, no gaps; null in an empty picture
  std::uint8_t** bufs = nullptr;  ///< pre-scaled square copies made by PreScales, or null
  int numbufs = 0;                ///< entries of bufs
  int w = 0;                      ///< width in pixels
  int h = 0;                      ///< height in pixels

  /// An empty picture.
  Bitmap();
  /// A copy of the inclusive rectangle (x1, y1)..(x2, y2) of a 320-wide buffer.
  Bitmap(int x1, int y1, int x2, int y2, const std::uint8_t* buffer);
  /// The same rectangle of another picture, with its width as the row stride.
  Bitmap(int x1, int y1, int x2, int y2, const Bitmap* lahde);
  /// Loads a picture file (pcx.cpp): filetype 0 is PCX, anything else the bare run-length
  /// file. A file that OpenPictureFile refuses is reported through PictureMissing.
  Bitmap(const char* tiedosto, int filetype);
  ~Bitmap();

  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // ---- blits (blit.cpp). tr = 0: colour 0 is transparent; any other value copies all. ----

  /// The whole picture at (x, y), clipped to rows 0..199.
  void Ruudulle(int x, int y, std::uint8_t* buffer, int tr) const;
  /// Only the picture rows ytaso1..ytaso2 (counted from the picture's top).
  void RajatenRuudulle(int x, int y, std::uint8_t* buffer, int ytaso1, int ytaso2, int tr) const;
  /// The whole picture, clipped to the buffer rows taso1..taso2.
  void RuudulleRaja(int x, int y, std::uint8_t* buffer, int taso1, int taso2, int tr) const;
  /// The part of the picture inside the window (x1, y1)..(x2, y2), inclusive.
  void Ruudulle(int x1, int y1, int x2, int y2, int x, int y, std::uint8_t* buffer, int tr) const;
  /// The whole picture into a buffer of row stride `width`, unclipped: the caller sizes it.
  void RuudulleKokoon(int x, int y, std::uint8_t* buffer, int width, int tr) const;
  /// A full-screen copy, only for a picture 320 wide and at least 200 high.
  void TaytaRuutu(std::uint8_t* buffer) const;

  // ---- grab and mirror (grab.cpp) ----

  /// The picture becomes a copy of a rectangle of a 320-wide buffer or of another picture;
  /// the old pixel array is kept when the pixel count is unchanged.
  void OtaNaytolta(int x1, int y1, int x2, int y2, const std::uint8_t* buffer);
  /// As the one above, from the picture lahde, its width the row stride.
  void OtaNaytolta(int x1, int y1, int x2, int y2, const Bitmap* lahde);
  /// The same, mirrored left to right; always a new pixel array.
  void Mirror(int x1, int y1, int x2, int y2, const std::uint8_t* buffer);
  /// As the one above, from the picture lahde, its width the row stride.
  void Mirror(int x1, int y1, int x2, int y2, const Bitmap* lahde);

  // ---- blends through colour tables (blend.cpp); colour 0 of the picture is skipped. ----
  // pal: three components 0..31 per palette index; lookup: 32768 palette indices.

  /// Additive: each component the sum of picture and buffer, at most 31. Top rows clipped.
  void PiirraPaalle(int x, int y, std::uint8_t* buffer, const std::uint16_t* pal,
                    const std::uint8_t* lookup) const;
  /// Translucent at perc per cent; perc above 99 is the transparent blit.
  void PiirraLapikuultavana(int x, int y, std::uint8_t* buffer, const std::uint16_t* pal,
                            const std::uint8_t* lookup, int perc) const;
  /// Additive over a background at four fifths, inside a window.
  void LisaaRuudulle(int x1, int y1, int x2, int y2, int x, int y, std::uint8_t* buffer,
                     const std::uint16_t* pal, const std::uint8_t* lookup) const;

  // ---- scaling and collision (scale.cpp) ----

  /// Drawn scaled by percent / 100 on both axes, colour 0 transparent.
  void Scale(int x1, int y1, int percent, std::uint8_t* buffer) const;
  /// For a square picture of side n: the table bufs of its copies scaled to 1..n-1.
  void PreScales();
  /// Draws the pre-scaled copy of side `size` (the picture itself when size is w).
  void PreSize(int x, int y, std::uint8_t* buffer, int size, int tr) const;
  /// 1 when this picture at (x1, y1) and vert at (x2, y2) share a pixel non-zero in both.
  int Osuuko(int x1, int y1, int x2, int y2, const Bitmap* vert) const;

private:
  void Refill(int x1, int y1, int x2, int y2, const std::uint8_t* source, int stride, bool mirror);
};
