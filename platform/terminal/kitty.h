// Mode 13h's frame as an image of kitty's graphics protocol: 24-bit RGB, compressed by zlib,
// in base64 chunks, always the one image id replaced. Pure; the terminal backend and the
// tests call it.
//
// Our own writer rather than a library's: Debian's libchafa scales a kitty picture to whole
// cells by its own filter (every pixel differs), and libsixel does not speak kitty's protocol.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/sixel.h"

class KittyWriter {
public:
  // The bytes that delete the image (id 4242, the writer's one) and free its data in the
  // terminal.
  static const char* Delete() { return "\x1b_Ga=d,d=I,i=4242,q=2\x1b\\"; }

  // The next Write sends the picture even when it is the last one.
  void Reset() { drawn_ = false; }
  // Appends to `out` nothing when the frame (320 x 200 palette indices) in these colours
  // (256 of 0xRRGGBB) shows what the last picture showed; else a cursor move to cell `row`,
  // `column` (counted from 0) and the image at that size, in place of the last one. The
  // terminal is asked for no answers and the cursor stays where it is.
  void Write(const std::uint8_t* frame, const std::uint32_t* colours, PixelScale scale, int row, int column,
             std::string& out);

private:
  bool drawn_ = false;
  PixelScale scale_{};
  std::vector<std::uint32_t> last_ = std::vector<std::uint32_t>(320 * 200);
  std::vector<unsigned char> rgb_, packed_;
};

// Base64 of `size` bytes appended to `out` (with padding).
void Base64(const unsigned char* data, std::size_t size, std::string& out);
