// The sixel writer: bands of six pixel rows, one pass a colour with its runs counted.
#include "platform/terminal/sixel.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/decimal.h"

namespace {

// `count` sixels of one value: a repeat ("!14~") where that is shorter than the characters.
void Run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    AppendDecimal(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

int SixelPercent(int component) { return (component * 100 + 127) / 255; }

SixelWriter::SixelWriter() {
  std::fill(std::begin(first_), std::end(first_), -1);
  std::fill(std::begin(end_), std::end(end_), -1);
}

// One band of `count` (1..6) pixel rows: for each register it paints, the sixels of every
// frame column from the left edge to its last, `scale` pixels each.
void SixelWriter::Band(const std::uint8_t* const* rows, int count, int scale, std::string& out) {
  order_.clear();
  for (int r = 0; r < count; r++) {
    const std::uint8_t* row = rows[r];
    const std::uint8_t bit = static_cast<std::uint8_t>(1 << r);
    for (int x = 0; x < 320; x++) {
      const int c = register_[row[x]];
      if (first_[c] < 0) {
        order_.push_back(static_cast<std::uint8_t>(c));
        first_[c] = end_[c] = x;
      } else {
        first_[c] = std::min(first_[c], x);
        end_[c] = std::max(end_[c], x);
      }
      bits_[c * 320 + x] |= bit;
    }
  }
  for (std::size_t k = 0; k < order_.size(); k++) {
    const int c = order_[k];
    used_[c] = true;
    if (k) out += '$';  // back to the left edge for the next colour
    out += '#';
    AppendDecimal(out, c);
    std::uint8_t* bits = &bits_[c * 320];
    if (first_[c] > 0) Run(out, '?', first_[c] * scale);
    for (int x = first_[c]; x <= end_[c];) {
      const std::uint8_t v = bits[x];
      int n = 1;
      while (x + n <= end_[c] && bits[x + n] == v) n++;
      Run(out, static_cast<char>(63 + v), n * scale);
      std::memset(bits + x, 0, static_cast<std::size_t>(n));
      x += n;
    }
    first_[c] = end_[c] = -1;
  }
}

void SixelWriter::Write(const std::uint8_t* frame, const std::uint32_t* colours, PixelScale scale, int cellHeight,
                        int row, int column, std::string& out) {
  cellHeight = std::max(cellHeight, 1);
  const bool full = !drawn_ || !(scale == scale_) || cellHeight != cellHeight_;
  drawn_ = true;
  scale_ = scale;
  cellHeight_ = cellHeight;
  // Which frame rows show other colours than the last picture.
  bool changed[200];
  bool any = false;
  for (int y = 0; y < 200; y++) {
    const std::uint8_t* src = frame + y * 320;
    std::uint32_t* last = &last_[y * 320];
    bool differs = full;
    for (int x = 0; x < 320; x++) {
      const std::uint32_t c = colours[src[x]] & 0xFFFFFF;
      differs |= c != last[x];
      last[x] = c;
    }
    changed[y] = differs;
    any |= differs;
  }
  if (!any) return;
  int first = 0, end = scale.height;  // the pixel rows that changed: [first, end)
  while (!changed[scale.SourceRow(first)]) first++;
  while (!changed[scale.SourceRow(end - 1)]) end--;
  // The image starts at the top of the cell that holds the first changed row; its last
  // band ends with or after the last changed row.
  const int top = full ? 0 : first / cellHeight * cellHeight;
  const int bottom = std::min(scale.height, top + (end - top + 5) / 6 * 6);

  // One register for all indices of a colour: their pixels join in longer runs.
  {
    std::uint32_t keys[512];
    std::uint8_t values[512];
    bool filled[512] = {};
    for (int i = 0; i < 256; i++) {
      const std::uint32_t c = colours[i] & 0xFFFFFF;
      unsigned h = (c * 0x9E3779B1u) >> 23;
      while (filled[h] && keys[h] != c) h = (h + 1) & 511;
      if (!filled[h]) filled[h] = true, keys[h] = c, values[h] = static_cast<std::uint8_t>(i);
      register_[i] = values[h];
    }
  }
  std::fill(std::begin(used_), std::end(used_), false);
  body_.clear();
  for (int y = top; y < bottom; y += 6) {
    const int count = std::min(6, bottom - y);
    bool paint = full;
    const std::uint8_t* rows[6];
    for (int r = 0; r < count; r++) {
      paint |= changed[scale.SourceRow(y + r)];
      rows[r] = frame + scale.SourceRow(y + r) * 320;
    }
    if (paint) Band(rows, count, scale.scale, body_);
    if (y + 6 < bottom) body_ += '-';
  }

  out += "\x1b[";
  AppendDecimal(out, row + top / cellHeight + 1);
  out += ';';
  AppendDecimal(out, column + 1);
  // P1=9: square pixels; P2=1: what is not painted stays; then the raster size.
  out += "H\x1bP9;1;0q\"1;1;";
  AppendDecimal(out, scale.Width());
  out += ';';
  AppendDecimal(out, bottom - top);
  for (int i = 0; i < 256; i++) {
    if (!used_[i]) continue;
    const std::uint32_t c = colours[i];
    out += '#';
    AppendDecimal(out, i);
    out += ";2;";
    AppendDecimal(out, SixelPercent(c >> 16 & 255));
    out += ';';
    AppendDecimal(out, SixelPercent(c >> 8 & 255));
    out += ';';
    AppendDecimal(out, SixelPercent(c & 255));
  }
  out += body_;
  out += "\x1b\\";
}
