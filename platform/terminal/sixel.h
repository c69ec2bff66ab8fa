// Mode 13h's frame as sixel images for terminals that speak DEC's sixel graphics (xterm with
// -ti vt340, mlterm, foot, WezTerm and others): run-length encoded, each DAC colour as the
// nearest percent, only the changed bands of six rows drawn over the last picture. Pure; the
// terminal backend and the tests call it.
//
// Our own writer rather than a library's: Debian's libchafa cuts a 200-row picture to 198
// rows and picks a palette of its own (every pixel differs), and libsixel, exact to the same
// percent rounding, takes 3 to 13 times as long for a frame as this plain writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The 320 x 200 frame scaled for the terminal: every frame column `scale` pixels wide, the
// 200 rows stretched by nearest neighbour over `height` pixel rows (240 per scale for the
// 4:3 shape, or 200 at 1:1 where that does not fit).
struct PixelScale {
  int scale = 1;
  int height = 240;
  int Width() const { return 320 * scale; }
  // The frame row that pixel row y shows (the runner's rows: its 640 x 480 PNG is scale 2).
  int SourceRow(int y) const { return y * 200 / height; }
  bool operator==(const PixelScale&) const = default;
};

// A colour component (0..255) as the nearest percent, the unit of sixel's colours.
int SixelPercent(int component);

class SixelWriter {
public:
  SixelWriter();
  // The next Write draws the whole picture.
  void Reset() { drawn_ = false; }
  // Appends to `out` what turns the last picture written into this frame (320 x 200 palette
  // indices) in these colours (256 of 0xRRGGBB): nothing when no pixel changed; else one
  // sixel image, placed by a cursor move to cell row `row` + k, column `column` (both
  // counted from 0), where k is the cell row, `cellHeight` pixels each, holding the first
  // changed band. Every image defines the colour registers it uses (xterm gives each image
  // registers of its own) and leaves the pixels it does not paint as they are (P2=1), so
  // the unchanged bands between changed ones go as empty bands.
  void Write(const std::uint8_t* frame, const std::uint32_t* colours, PixelScale scale, int cellHeight, int row,
             int column, std::string& out);

private:
  void Band(const std::uint8_t* const* rows, int count, int scale, std::string& out);

  bool drawn_ = false;
  PixelScale scale_{};
  int cellHeight_ = 0;
  std::vector<std::uint32_t> last_ = std::vector<std::uint32_t>(320 * 200);  // the colours drawn
  std::uint8_t register_[256] = {};  // each index's register: the first index of its colour
  // Per register, a band's six bits in every frame column, and where they lie.
  std::vector<std::uint8_t> bits_ = std::vector<std::uint8_t>(256 * 320);
  int first_[256], end_[256];  // -1: the register paints nothing in the band
  std::vector<std::uint8_t> order_;  // the registers a band paints, in order of first use
  std::string body_;
  bool used_[256] = {};
};
