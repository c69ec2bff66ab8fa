// The window's picture: the machine's screen scaled by nearest neighbour into the window's
// surface, only the rows that changed drawn and sent to the display.
#include "platform/sdl/present.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/vga.h"

namespace {

// The number of window columns every source column covers when it is the same for all of
// them (the window is a whole multiple wide), else 0.
int Uniform(const std::vector<int>& span) {
  return std::all_of(span.begin(), span.end(), [&](int s) { return s == span[0]; }) ? span[0] : 0;
}

// One row of n source pixels into out, pixel i through `colour`, span[i] window pixels each;
// `uniform` is Uniform(span).
template <typename Colour>
void ScaleRow(std::uint32_t* out, int n, const std::vector<int>& span, int uniform, Colour colour) {
  auto each = [&](auto times) {
    for (int i = 0; i < n; i++) {
      const std::uint32_t c = colour(i);
      for (int j = 0; j < times; j++) *out++ = c;
    }
  };
  switch (uniform) {
    case 1: each(std::integral_constant<int, 1>{}); return;
    case 2: each(std::integral_constant<int, 2>{}); return;
    case 3: each(std::integral_constant<int, 3>{}); return;
    case 4: each(std::integral_constant<int, 4>{}); return;
    default:
      for (int i = 0; i < n; i++) {
        const std::uint32_t c = colour(i);
        for (int j = span[i]; j > 0; j--) *out++ = c;
      }
  }
}

bool DirectFormat(const SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

}  // namespace

ScreenPresenter::~ScreenPresenter() {
  if (watching_) SDL_DelEventWatch(OnEvent, this);
}

// Called as events are queued, on the thread that queues them; window events come from the
// main flow's event pump.
int ScreenPresenter::OnEvent(void* self, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) static_cast<ScreenPresenter*>(self)->valid_ = false;
  return 0;
}

// The 4:3 view, its scaling maps and black bars, made again when the window's size changes.
void ScreenPresenter::Layout(SDL_Surface* surface) {
  surfaceW_ = surface->w;
  surfaceH_ = surface->h;
  int w = surfaceW_, h = surfaceH_;
  if (w * 3 > h * 4)
    w = h * 4 / 3;
  else
    h = w * 3 / 4;
  view_ = {(surfaceW_ - w) / 2, (surfaceH_ - h) / 2, std::max(w, 1), std::max(h, 1)};
  lineOf_.resize(view_.h);
  for (int y = 0; y < view_.h; y++) lineOf_[y] = y * kScreenHeight / view_.h;
  // Window column x shows screen column x * 640 / w: how many window columns each column of
  // the 640 (and each of the 320 of mode 13h) covers.
  span640_.assign(kScreenWidth, 0);
  span320_.assign(kScreenWidth / 2, 0);
  for (int x = 0; x < view_.w; x++) {
    const int column = x * kScreenWidth / view_.w;
    span640_[column]++;
    span320_[column / 2]++;
  }
  uniform640_ = Uniform(span640_);
  uniform320_ = Uniform(span320_);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

// Marks the screen lines whose content differs from what the window shows; true if any.
bool ScreenPresenter::ChangedLines(const Machine& m, std::vector<char>& line) {
  line.assign(kScreenHeight, 0);
  const bool all = !valid_ || m.mode != mode_ || (m.mode == MODE_13H ? std::memcmp(m.dac, dac_, sizeof dac_) != 0
                                                                      : m.rows != rows_);
  if (all) {
    line.assign(kScreenHeight, 1);
    return true;
  }
  bool any = false;
  if (m.mode == MODE_13H) {
    for (int r = 0; r < 200; r++)
      if (std::memcmp(m.frame + 320 * r, frame_ + 320 * r, 320) != 0) line[2 * r] = line[2 * r + 1] = any = true;
  } else {
    const int cellh = kScreenHeight / m.rows;
    for (int r = 0; r < m.rows; r++)
      if (std::memcmp(m.text + 160 * r, text_ + 160 * r, 160) != 0) {
        std::fill(line.begin() + r * cellh, line.begin() + (r + 1) * cellh, 1);
        any = true;
      }
  }
  return any;
}

Machine ScreenPresenter::Shown() const {
  Machine m;
  if (mode_ < 0) return m;
  m.mode = mode_;
  m.rows = rows_;
  std::memcpy(m.dac, dac_, sizeof dac_);
  std::memcpy(m.frame, frame_, sizeof frame_);
  std::memcpy(m.text, text_, sizeof text_);
  return m;
}

bool NothingOnScreen(const Machine& m) {
  if (m.mode == MODE_13H) return false;
  for (int cell = 0; cell < 80 * m.rows; cell++) {
    const std::uint8_t c = m.text[2 * cell], attribute = m.text[2 * cell + 1];
    if ((c != ' ' && c != 0 && c != 0xFF) || (attribute & 0x70)) return false;
  }
  return true;
}

Machine ScreenPresenter::LastPicture() const { return blank_ && lastPicture_ ? *lastPicture_ : Shown(); }

void ScreenPresenter::Remember(const Machine& m) {
  // Kept once, as the screen goes blank: a copy of a whole screen, not one every picture.
  const bool blank = NothingOnScreen(m);
  if (blank && !blank_ && mode_ >= 0) lastPicture_ = std::make_unique<Machine>(Shown());
  blank_ = blank;
  valid_ = true;
  mode_ = m.mode;
  rows_ = m.rows;
  std::memcpy(dac_, m.dac, sizeof dac_);
  std::memcpy(frame_, m.frame, sizeof frame_);
  std::memcpy(text_, m.text, sizeof text_);
}

// Draws the changed lines into the surface; returns the window rows drawn, as bands in rects_.
int ScreenPresenter::Convert(SDL_Surface* surface, const Machine& m) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  auto rowAt = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(base + (view_.y + y) * surface->pitch) + view_.x;
  };
  // Palette indices and their colours: each pixel is looked up once, as its row is scaled.
  std::uint32_t colours[256];
  const bool graphics = m.mode == MODE_13H;
  if (graphics)
    DacColours(m, colours);
  else
    RenderIndexed(m, indices_.data(), colours);
  // Mode 13h: each of the 400 lines shows one of the 200 rows twice, each pixel two columns
  // wide. Each source row is scaled once, for all the window rows that show it.
  auto sourceOf = [&](int y) { return graphics ? lineOf_[y] / 2 : lineOf_[y]; };
  rects_.clear();
  scaled_.resize(view_.w);
  int drawn = 0, scaledFrom = -1;
  for (int y = 0; y < view_.h; y++) {
    if (!changed_[lineOf_[y]]) continue;
    const int from = sourceOf(y);
    if (from != scaledFrom) {
      if (graphics) {
        const std::uint8_t* source = m.frame + from * 320;
        ScaleRow(scaled_.data(), 320, span320_, uniform320_, [&](int i) { return colours[source[i]]; });
      } else {
        const std::uint8_t* source = indices_.data() + from * kScreenWidth;
        ScaleRow(scaled_.data(), kScreenWidth, span640_, uniform640_, [&](int i) { return colours[source[i]]; });
      }
      scaledFrom = from;
    }
    std::memcpy(rowAt(y), scaled_.data(), view_.w * sizeof(std::uint32_t));
    if (!rects_.empty() && rects_.back().y + rects_.back().h == view_.y + y)
      rects_.back().h++;
    else
      rects_.push_back({view_.x, view_.y + y, view_.w, 1});
    drawn++;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return drawn;
}

int ScreenPresenter::Present(SDL_Window* window, const Machine& m) {
  if (!watching_) {
    SDL_AddEventWatch(OnEvent, this);
    watching_ = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 0;
  const bool relaid = !valid_ || surface->w != surfaceW_ || surface->h != surfaceH_;
  if (relaid) {
    Layout(surface);
    valid_ = false;
  }
  if (!ChangedLines(m, changed_)) {
    if (!overlayDirty_ || !overlay_) return 0;
    rects_.clear();
    const int rows = DrawOverlay(surface);
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size()));
    return rows;
  }
  int drawn;
  if (DirectFormat(surface)) {
    if (indices_.empty()) indices_.resize(kScreenWidth * kScreenHeight);
    drawn = Convert(surface, m);
  } else {
    // An unusual window format: let SDL convert and scale, all of it.
    if (pixels_.empty()) pixels_.resize(kScreenWidth * kScreenHeight);
    RenderScreen(m, pixels_.data());
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), kScreenWidth, kScreenHeight, 32,
                                                             kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
    if (source) {
      SDL_BlitScaled(source, nullptr, surface, &view_);
      SDL_FreeSurface(source);
    }
    drawn = view_.h;
    rects_.assign(1, view_);
  }
  Remember(m);
  drawn += DrawOverlay(surface);
  if (relaid)
    SDL_UpdateWindowSurface(window);
  else
    SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size()));
  return relaid ? surfaceH_ : drawn;
}

void ScreenPresenter::SetOverlay(Overlay overlay) {
  if (overlay_ && !overlay) valid_ = false;
  overlay_ = std::move(overlay);
  overlayDirty_ = true;
}

// The overlay over what was drawn; its rectangle is sent with the rows.
int ScreenPresenter::DrawOverlay(SDL_Surface* surface) {
  overlayDirty_ = false;
  if (!overlay_) return 0;
  SDL_Rect covered = overlay_(surface, view_);
  if (covered.w <= 0 || covered.h <= 0) return 0;
  SDL_Rect whole{0, 0, surface->w, surface->h};
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&covered, &whole, &clipped)) return 0;
  rects_.push_back(clipped);
  return clipped.h;
}
