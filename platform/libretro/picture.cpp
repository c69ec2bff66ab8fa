// The screen in the frontend's pixel format, at the size of the mode.
#include "platform/libretro/picture.h"

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/vga.h"

void TakePicture(const Machine& m, CorePicture& picture) {
  if (m.mode == MODE_13H) {
    picture.width = 320;
    picture.height = 200;
    picture.pixels.resize(320 * 200);
    std::uint32_t colours[256];
    DacColours(m, colours);
    for (int i = 0; i < 320 * 200; i++) picture.pixels[i] = colours[m.frame[i]];
  } else {
    picture.width = kScreenWidth;
    picture.height = kScreenHeight;
    picture.pixels.resize(kScreenWidth * kScreenHeight);
    RenderScreen(m, picture.pixels.data());
  }
}
