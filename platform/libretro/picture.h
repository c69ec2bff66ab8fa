// The machine's screen as the core hands it to the frontend: XRGB8888, 320 x 200 in mode 13h
// (one pixel a pixel), 640 x 400 in the text modes (the font's cells as the window draws them).
#pragma once
#include <cstdint>
#include <vector>

struct Machine;

struct CorePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows of `width`
};

// The picture the screen shows now, in the colours of the runner's PNGs.
void TakePicture(const Machine& m, CorePicture& picture);
