// A small PCX writer: 8-bit single plane, version 5, run-length coded, palette at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

// An 8-bit picture of palette indices, row-major, no gaps between rows.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  Image() = default;
  Image(int width, int height) : w(width), h(height), px(std::size_t(width) * height, 0) {}
  std::uint8_t& at(int x, int y) { return px[std::size_t(y) * w + x]; }
  std::uint8_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// The whole file: 128-byte header, coded rows (bytes per line = width, which must be even),
// the 0Ch marker and 768 bytes of palette.
std::vector<std::uint8_t> EncodePcx(const Image& image, const Palette& palette);

// Writes the bytes to `path`. False (with a line on standard error) on failure.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
