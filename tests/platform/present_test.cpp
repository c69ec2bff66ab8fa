// The window's picture, drawn into windows of SDL's dummy video driver (no display): 4:3,
// letterboxed, nearest neighbour, and redrawn only where the screen changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/sdl/present.h"
#include "platform/vga.h"

namespace {

class ScreenPresenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Window* w : windows) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* Open(int w, int h) {
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    windows.push_back(window);
    return window;
  }
  std::vector<SDL_Window*> windows;
};

// A screen of every kind the show has, each pixel of it different from its neighbours.
Machine Screen(int mode) {
  Machine m;
  m.mode = mode;
  m.rows = mode == MODE_TEXT50 ? 50 : 25;
  for (int i = 0; i < 768; i++) m.dac[i] = static_cast<std::uint8_t>((i * 11 + i / 3) & 63);
  for (int i = 0; i < 64000; i++) m.frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320 * 3);
  for (int i = 0; i < 80 * 50; i++) {
    m.text[2 * i] = static_cast<std::uint8_t>(i % 256);
    m.text[2 * i + 1] = static_cast<std::uint8_t>(i * 13 % 256);
  }
  return m;
}

// The first window pixel that is not what the screen scaled into the largest centred 4:3
// rectangle, black around it, shows; "" when all are.
std::string Mismatch(SDL_Window* window, const Machine& m) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> screen(kScreenWidth * kScreenHeight);
  RenderScreen(m, screen.data());
  int w = s->w, h = s->h;
  if (w * 3 > h * 4)
    w = h * 4 / 3;
  else
    h = w * 3 / 4;
  const int x0 = (s->w - w) / 2, y0 = (s->h - h) / 2;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      const auto got = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                              y * s->pitch)[x] & 0xFFFFFF;
      const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      const std::uint32_t want =
          inside ? screen[(y - y0) * kScreenHeight / h * kScreenWidth + (x - x0) * kScreenWidth / w] : 0;
      if (got != want)
        return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) +
               ", not " + std::to_string(want);
    }
  return "";
}

TEST_F(ScreenPresenterTest, EveryModeScaledIntoEveryWindowShape) {
  const struct { int w, h; } sizes[] = {{960, 720}, {1024, 768}, {640, 480}, {800, 800}, {1280, 720}, {333, 250}};
  for (const int mode : {MODE_13H, MODE_TEXT, MODE_TEXT50})
    for (const auto size : sizes) {
      SDL_Window* window = Open(size.w, size.h);
      ScreenPresenter presenter;
      const Machine m = Screen(mode);
      EXPECT_EQ(presenter.Present(window, m), size.h) << "the first picture sends the whole window";
      EXPECT_EQ(Mismatch(window, m), "") << "mode " << mode << " in " << size.w << " x " << size.h;
    }
}

TEST_F(ScreenPresenterTest, OnlyChangedRowsAreDrawnAndSent) {
  SDL_Window* window = Open(960, 720);
  ScreenPresenter presenter;
  Machine m = Screen(MODE_13H);
  presenter.Present(window, m);
  SDL_Surface* s = SDL_GetWindowSurface(window);
  auto pixel = [&](int x, int y) -> std::uint32_t& {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x];
  };

  // Nothing changed: nothing drawn (a mark put into the window stays) and nothing sent.
  const std::uint32_t under = pixel(500, 300);
  pixel(500, 300) = 0xABCDEF;
  EXPECT_EQ(presenter.Present(window, m), 0);
  EXPECT_EQ(pixel(500, 300), 0xABCDEFu);

  // One frame row: only the window rows that show it (206..208), drawn anew.
  m.frame[57 * 320 + 100] ^= 0xFF;
  EXPECT_EQ(presenter.Present(window, m), 3);
  EXPECT_EQ(pixel(500, 300), 0xABCDEFu) << "window row 300 shows frame row 83";
  pixel(500, 300) = under;
  EXPECT_EQ(Mismatch(window, m), "");

  // The palette and a mode change draw everything; so does Invalidate.
  m.dac[5] ^= 1;
  EXPECT_EQ(presenter.Present(window, m), 720);
  presenter.Invalidate();
  EXPECT_EQ(presenter.Present(window, m), 720);
  m = Screen(MODE_TEXT);
  EXPECT_EQ(presenter.Present(window, m), 720);
  EXPECT_EQ(Mismatch(window, m), "");

  // A text row: the 16 scan lines of one cell row, 720 / 400 window rows each.
  m.text[2 * (80 * 3 + 10)] ^= 1;
  EXPECT_EQ(presenter.Present(window, m), 29) << "cell row 3 is lines 48..63, window rows 87..115";
  EXPECT_EQ(Mismatch(window, m), "");
}

TEST_F(ScreenPresenterTest, ANewWindowSizeIsLaidOutAgain) {
  SDL_Window* window = Open(960, 720);
  ScreenPresenter presenter;
  const Machine m = Screen(MODE_13H);
  presenter.Present(window, m);
  SDL_SetWindowSize(window, 1000, 600);
  SDL_PumpEvents();
  EXPECT_EQ(presenter.Present(window, m), 600);
  EXPECT_EQ(Mismatch(window, m), "") << "pillarboxed 800 x 600 in 1000 x 600";
}

}  // namespace

namespace {

// The player's progress bar over the picture: drawn after the rows, sent with them, redrawn
// alone when asked, and gone without a trace when taken away; the machine's frame never sees it.
TEST_F(ScreenPresenterTest, AnOverlayLiesOverThePictureAndLeavesItWhole) {
  SDL_Window* window = Open(640, 480);
  ScreenPresenter presenter;
  Machine m = Screen(MODE_13H);
  const Machine before = m;
  int drawnTimes = 0;
  presenter.SetOverlay([&](SDL_Surface* surface, const SDL_Rect& view) {
    drawnTimes++;
    SDL_Rect strip{view.x, view.y + view.h - 10, view.w, 10};
    SDL_FillRect(surface, &strip, SDL_MapRGB(surface->format, 1, 2, 3));
    return strip;
  });
  SDL_Surface* s = SDL_GetWindowSurface(window);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x] &
           0xFFFFFF;
  };
  EXPECT_EQ(presenter.Present(window, m), 480);
  EXPECT_EQ(pixel(100, 475), 0x010203u);
  EXPECT_EQ(drawnTimes, 1);
  // The rows under it change: drawn, and the overlay again over them.
  m.frame[199 * 320 + 10] ^= 0xFF;
  EXPECT_GT(presenter.Present(window, m), 0);
  EXPECT_EQ(pixel(20, 479), 0x010203u);
  EXPECT_EQ(drawnTimes, 2);
  // Nothing changed: nothing drawn, unless the overlay asks.
  EXPECT_EQ(presenter.Present(window, m), 0);
  presenter.RedrawOverlay();
  EXPECT_EQ(presenter.Present(window, m), 10);
  EXPECT_EQ(drawnTimes, 3);
  presenter.SetOverlay(nullptr);
  EXPECT_EQ(presenter.Present(window, m), 480);
  EXPECT_EQ(Mismatch(window, m), "");
  m.frame[199 * 320 + 10] ^= 0xFF;
  EXPECT_EQ(std::memcmp(m.frame, before.frame, sizeof m.frame), 0) << "the overlay went into the frame";
}

}  // namespace
