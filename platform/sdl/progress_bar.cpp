// The progress bar's strip, text and timeline, in rectangles of the surface's own format.
#include "platform/sdl/progress_bar.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/render.h"

namespace {

// Paints a strip 14 font pixels high along the foot of the view, holding either a line of words or
// the time, scene and timeline, entirely out of solid rectangle fills. Both entry points lay the
// background first and draw over it, then return the strip's rectangle. Nothing is kept between
// calls.
void Fill(SDL_Surface* surface, int x, int y, int w, int h, std::uint32_t rgb) {
  SDL_Rect r{x, y, w, h};
  SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// Code-page 437 text in the 8x8 font, each pixel `scale` square; returns its width.
int Text(SDL_Surface* surface, int x, int y, int scale, const std::string& text, std::uint32_t rgb) {
  for (std::size_t i = 0; i < text.size(); i++) {
    const unsigned char* glyph = Glyph8x8(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < 8; row++)
      for (int col = 0; col < 8;) {
        if (!(glyph[row] & (0x80 >> col))) {
          col++;
          continue;
        }
        // Neighbouring lit pixels go out as one fill: a row of 0x3C at scale 2 is a single
        // rectangle 8 wide, starting 4 in.
        int run = 1;
        while (col + run < 8 && (glyph[row] & (0x80 >> (col + run)))) run++;
        Fill(surface, x + (static_cast<int>(i) * 8 + col) * scale, y + row * scale, run * scale, scale, rgb);
        col += run;
      }
  }
  return static_cast<int>(text.size()) * 8 * scale;
}

}  // namespace

SDL_Rect DrawNote(SDL_Surface* surface, const SDL_Rect& view, const std::string& words) {
  // A view 800 high gives 2; below 400 the division gives 0, which would leave the strip empty.
  const int s = std::max(1, view.h / 400);
  const SDL_Rect strip{view.x, view.y + view.h - 14 * s, view.w, 14 * s};
  Fill(surface, strip.x, strip.y, strip.w, strip.h, 0x181818);
  Text(surface, strip.x + 4 * s, strip.y + 3 * s, s, words, 0xE8E8E8);
  return strip;
}

SDL_Rect DrawProgressBar(SDL_Surface* surface, const SDL_Rect& view, const ProgressState& state) {
  const int s = std::max(1, view.h / 400);
  const SDL_Rect strip{view.x, view.y + view.h - 14 * s, view.w, 14 * s};
  Fill(surface, strip.x, strip.y, strip.w, strip.h, 0x181818);
  // ► or ║, the time of the tick and of the whole, the scene.
  const std::string words = std::string(state.paused ? "\xBA " : "\x10 ") + TimeOfTick(state.tick) + " / " +
                            TimeOfTick(state.length) + "  " + SceneLabel(state.tick, state.marks);
  const int textWidth = Text(surface, strip.x + 4 * s, strip.y + 3 * s, s, words, 0xE8E8E8);
  // The text starts 4 * s in, so 12 * s leaves a gap of 8 * s after it.
  const int left = strip.x + textWidth + 12 * s, right = strip.x + strip.w - 6 * s;
  if (right - left < 20) return strip;
  const int width = right - left, middle = strip.y + strip.h / 2;
  // Tick 50 of 200 on a width of 400 lands at left + 100. The product is 64-bit because tick times
  // width can pass an int, and a length of 0 divides by 1.
  auto at = [&](int tick) { return left + static_cast<int>(static_cast<long long>(std::clamp(tick, 0, state.length)) * width / std::max(state.length, 1)); };
  Fill(surface, left, middle - s, width, 2 * s, 0x606060);
  Fill(surface, left, middle - s, at(state.tick) - left, 2 * s, 0xE0A040);
  for (const auto& mark : state.marks) Fill(surface, at(mark.tick), middle - 4 * s, s, 8 * s, 0xB0B0B0);
  // Drawn last, so the position stays visible over a scene mark at the same place.
  Fill(surface, at(state.tick) - s, middle - 5 * s, 2 * s, 10 * s, 0xFFFFFF);
  return strip;
}
