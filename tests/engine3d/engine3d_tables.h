// The grey colour tables the 3D engine's tests and benchmark draw with (no test framework, so
// the benchmark can include it too).
#pragma once
#include <cstdint>
#include <vector>

// 256 greys in 6-bit channels (colour i is i / 4 in each), and for every 15-bit colour the
// grey nearest its mean.
struct GreyTables {
  std::vector<std::uint8_t> pal, antialia;
  GreyTables() : pal(768), antialia(32768) {
    for (int i = 0; i < 256; ++i) pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = i / 4;
    for (int q = 0; q < 32768; ++q) {
      const int sum = (q >> 10) + ((q >> 5) & 31) + (q & 31);  // 0..93
      antialia[q] = static_cast<std::uint8_t>(sum * 255 / 93);
    }
  }
};
