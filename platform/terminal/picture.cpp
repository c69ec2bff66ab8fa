// The screen as half-block and text cells, and the escape sequences of the cells that changed.
#include "platform/terminal/picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/decimal.h"
#include "platform/vga.h"

namespace {

constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};

// A colour in OKLab (lightness L, the opponent axes a and b) and its chroma, the distance
// from the grey axis.
struct Lab {
  double l, a, b, chroma;
};

double Linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToOklab(std::uint32_t rgb) {
  const double r = Linear(rgb >> 16 & 255), g = Linear(rgb >> 8 & 255), b = Linear(rgb & 255);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  Lab out{0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s, 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s, 0};
  out.chroma = std::hypot(out.a, out.b);
  return out;
}

// The perceived difference of two colours: their distance in OKLab with the change of hue
// counted twice. The film's browns lie close to grey, where the cube offers a grey, a pink
// (135,95,95) and an olive at about the same plain distance; a turn of hue is what a viewer
// sees first in a sepia picture, so the grey, or a brown where there is one, is chosen.
double Difference(const Lab& p, const Lab& q) {
  const double dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b, dc = p.chroma - q.chroma;
  const double hue = std::max(0.0, da * da + db * db - dc * dc);
  return dl * dl + dc * dc + 4 * hue;
}

// The palette's entries 16..255 in OKLab, made once.
const std::array<Lab, 240>& PaletteLab() {
  static const std::array<Lab, 240> table = [] {
    std::array<Lab, 240> t;
    for (int i = 0; i < 240; i++) t[i] = ToOklab(Colour256(16 + i));
    return t;
  }();
  return table;
}

int Search256(std::uint32_t rgb) {
  const Lab want = ToOklab(rgb);
  const auto& palette = PaletteLab();
  int best = 0;
  double least = Difference(want, palette[0]);
  for (int i = 1; i < 240; i++) {
    const double d = Difference(want, palette[i]);
    if (d < least) least = d, best = i;
  }
  return 16 + best;
}

const std::array<std::string, 256>& Utf8Of437() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; c++) t[c] = Cp437ToUtf8(static_cast<std::uint8_t>(c));
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t Colour256(int index) {
  if (index >= 232) {
    const std::uint32_t v = 8 + 10 * static_cast<std::uint32_t>(index - 232);
    return v << 16 | v << 8 | v;
  }
  const int i = index - 16;
  return static_cast<std::uint32_t>(kCube[i / 36]) << 16 | static_cast<std::uint32_t>(kCube[i / 6 % 6]) << 8 |
         static_cast<std::uint32_t>(kCube[i % 6]);
}

// The search costs 240 differences, so its answers are kept: a picture has at most 256
// colours, and they change only when the show programs the DAC.
int Nearest256(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  struct Entry {
    std::uint32_t rgb = 0xFFFFFFFF;  // no colour: never matches
    int index = 0;
  };
  thread_local std::array<Entry, 4096> cache;
  Entry& e = cache[(rgb ^ rgb >> 12) * 0x9E3779B1u >> 20];
  if (e.rgb != rgb) e = {rgb, Search256(rgb)};
  return e.index;
}

void TerminalPicture::Resize(int columns, int rows, TerminalColours colours, double cellAspect) {
  terminalColumns_ = std::max(columns, 1);
  terminalRows_ = std::max(rows, 1);
  colours_ = colours;
  if (!(cellAspect > 0.5 && cellAspect < 8)) cellAspect = 2.0;
  aspect_ = cellAspect;
  // 320 columns show every pixel column; more rows than a 4:3 picture of them takes (or the
  // 80x50 text mode's 50) would show nothing more.
  const int tallest = std::max(50, static_cast<int>(std::lround(3.0 * 320 / (4.0 * cellAspect))));
  columns_ = std::min(terminalColumns_, 320);
  rows_ = std::min(terminalRows_, tallest);
  originX_ = (terminalColumns_ - columns_) / 2;
  originY_ = (terminalRows_ - rows_) / 2;
  // A 4:3 picture: w cells wide and h cells high measure w : h * cellAspect.
  int h = std::min(rows_, static_cast<int>(3.0 * columns_ / (4.0 * cellAspect)));
  h = std::max(h, 1);
  const int w = std::clamp(static_cast<int>(std::lround(4.0 * cellAspect * h / 3.0)), 1, columns_);
  graphics_ = {(columns_ - w) / 2, (rows_ - h) / 2, w, h};
  const Cell blank{' ', kAny, kDefault};
  drawn_.assign(static_cast<std::size_t>(columns_) * rows_, blank);
  next_ = drawn_;
  cleared_ = false;
}

// Characters are never repeated, and the 80x50 mode's rows are thinned to the 4:3 shape of
// the 80 columns (the 80x25 mode keeps its 25 rows where the terminal has them).
TerminalPicture::Box TerminalPicture::TextBoxInside(int textRows) const {
  const int w = std::min(80, columns_);
  const int shape = std::max(25, static_cast<int>(std::lround(3.0 * w / (4.0 * aspect_))));
  const int h = std::min({textRows, rows_, shape});
  return {(columns_ - w) / 2, (rows_ - h) / 2, w, h};
}

TerminalPicture::Box TerminalPicture::TextBox(int textRows) const {
  Box b = TextBoxInside(textRows);
  b.x += originX_;
  b.y += originY_;
  return b;
}

std::uint32_t TerminalPicture::Shown(std::uint32_t rgb) const {
  return colours_ == TerminalColours::kTrue ? rgb : static_cast<std::uint32_t>(Nearest256(rgb));
}

// Fills next_ from the machine's screen. A cell whose two halves (or whose character) show
// only the background becomes a blank, the cheapest cell to send.
void TerminalPicture::Compose(const Machine& m) {
  std::fill(next_.begin(), next_.end(), Cell{' ', kAny, kDefault});
  auto at = [&](int x, int y) -> Cell& { return next_[static_cast<std::size_t>(y) * columns_ + x]; };
  if (m.mode == MODE_13H) {
    std::uint32_t colours[256];
    DacColours(m, colours);
    for (auto& c : colours) c = Shown(c);
    const Box b = graphics_;
    std::vector<int> column(b.w);
    for (int x = 0; x < b.w; x++) column[x] = (2 * x + 1) * 320 / (2 * b.w);
    for (int y = 0; y < b.h; y++) {
      const std::uint8_t* upper = m.frame + (4 * y + 1) * 200 / (4 * b.h) * 320;
      const std::uint8_t* lower = m.frame + (4 * y + 3) * 200 / (4 * b.h) * 320;
      for (int x = 0; x < b.w; x++) {
        const std::uint32_t up = colours[upper[column[x]]], low = colours[lower[column[x]]];
        at(b.x + x, b.y + y) = up == low ? Cell{kWhole, kAny, low} : Cell{kUpperHalf, up, low};
      }
    }
    return;
  }
  std::uint32_t colours[16];
  for (int i = 0; i < 16; i++) colours[i] = Shown(TextColour(i));
  const Box b = TextBoxInside(m.rows);
  for (int y = 0; y < b.h; y++) {
    const int row = (2 * y + 1) * m.rows / (2 * b.h);
    for (int x = 0; x < b.w; x++) {
      const int col = (2 * x + 1) * 80 / (2 * b.w);
      const std::uint8_t ch = m.text[2 * (row * 80 + col)], attr = m.text[2 * (row * 80 + col) + 1];
      const bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
      at(b.x + x, b.y + y) = blank ? Cell{' ', kAny, colours[attr >> 4]} : Cell{ch, colours[attr & 15], colours[attr >> 4]};
    }
  }
}

void TerminalPicture::Emit(std::string& out) {
  const auto& utf8 = Utf8Of437();
  auto colour = [&](std::uint32_t c, bool fg) {
    if (c == kDefault) {
      out += fg ? "39" : "49";
    } else if (colours_ == TerminalColours::kTrue) {
      out += fg ? "38;2;" : "48;2;";
      AppendDecimal(out, c >> 16 & 255);
      out += ';';
      AppendDecimal(out, c >> 8 & 255);
      out += ';';
      AppendDecimal(out, c & 255);
    } else {
      out += fg ? "38;5;" : "48;5;";
      AppendDecimal(out, c);
    }
  };
  for (int y = 0; y < rows_; y++)
    for (int x = 0; x < columns_; x++) {
      const std::size_t i = static_cast<std::size_t>(y) * columns_ + x;
      const Cell& c = next_[i];
      if (c == drawn_[i]) continue;
      if (y != cursorY_ || x != cursorX_) {
        out += "\x1b[";
        if (y == cursorY_ && x > cursorX_ && cursorX_ >= 0) {
          if (x - cursorX_ > 1) AppendDecimal(out, static_cast<unsigned>(x - cursorX_));
          out += 'C';
        } else {
          AppendDecimal(out, static_cast<unsigned>(originY_ + y + 1));
          out += ';';
          AppendDecimal(out, static_cast<unsigned>(originX_ + x + 1));
          out += 'H';
        }
      }
      // A pixel pair shows the same as the lower half block with the colours swapped, and a
      // pair of one colour as a full block in the foreground: whichever keeps more of the
      // colours the terminal already has is sent.
      Cell sent = c;
      const char* glyph = nullptr;
      if (c.ch == kUpperHalf) {
        glyph = "\xE2\x96\x80";
        if ((fg_ != c.bg) + (bg_ != c.fg) < (fg_ != c.fg) + (bg_ != c.bg)) {
          sent = {c.ch, c.bg, c.fg};
          glyph = "\xE2\x96\x84";
        }
      } else if (c.ch == kWhole) {
        glyph = " ";
        if (bg_ != c.bg && fg_ == c.bg) {
          sent = {c.ch, c.bg, kAny};
          glyph = "\xE2\x96\x88";
        }
      } else {
        glyph = utf8[c.ch].c_str();
      }
      const bool fg = sent.fg != kAny && sent.fg != fg_, bg = sent.bg != kAny && sent.bg != bg_;
      if (fg || bg) {
        out += "\x1b[";
        if (fg) colour(sent.fg, true);
        if (fg && bg) out += ';';
        if (bg) colour(sent.bg, false);
        out += 'm';
        if (fg) fg_ = sent.fg;
        if (bg) bg_ = sent.bg;
      }
      out += glyph;
      drawn_[i] = c;
      cursorY_ = y;
      // Past the last column the cursor's place depends on the terminal's wrapping rules.
      cursorX_ = originX_ + x + 1 < terminalColumns_ ? x + 1 : -1;
    }
}

void TerminalPicture::Draw(const Machine& m, std::string& out) {
  if (!cleared_) {
    out += "\x1b[0m\x1b[2J";
    std::fill(drawn_.begin(), drawn_.end(), Cell{' ', kAny, kDefault});
    fg_ = bg_ = kDefault;
    cursorX_ = cursorY_ = -1;
    cleared_ = true;
  }
  Compose(m);
  Emit(out);
}

void TerminalPicture::Overwritten(int row) {
  if (row < 0 || row >= rows_ || drawn_.size() < static_cast<std::size_t>(columns_ * rows_)) return;
  // A cell no picture has: it differs from whatever is to be shown there.
  std::fill(drawn_.begin() + row * columns_, drawn_.begin() + (row + 1) * columns_, Cell{kAny, kAny, kAny});
  fg_ = bg_ = kDefault;
  cursorX_ = cursorY_ = -1;
}
