// The kitty graphics writer: the scaled RGB picture through zlib's compress2 at level 1 (the
// frame's flat areas pack well; a higher level costs more time than it saves bytes) and base64.
#include "platform/terminal/kitty.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/terminal/decimal.h"

namespace {

// kitty takes at most 4096 base64 characters in one escape sequence.
constexpr std::size_t kChunk = 4096;

}  // namespace

void Base64(const unsigned char* data, std::size_t size, std::string& out) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t at = out.size();
  out.resize(at + (size + 2) / 3 * 4);
  char* o = out.data() + at;
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned v = static_cast<unsigned>(data[i]) << 16 | static_cast<unsigned>(data[i + 1]) << 8 | data[i + 2];
    *o++ = kDigits[v >> 18];
    *o++ = kDigits[v >> 12 & 63];
    *o++ = kDigits[v >> 6 & 63];
    *o++ = kDigits[v & 63];
  }
  if (i < size) {
    const unsigned v = static_cast<unsigned>(data[i]) << 16 | (i + 1 < size ? static_cast<unsigned>(data[i + 1]) << 8 : 0);
    *o++ = kDigits[v >> 18];
    *o++ = kDigits[v >> 12 & 63];
    *o++ = i + 1 < size ? kDigits[v >> 6 & 63] : '=';
    *o++ = '=';
  }
}

void KittyWriter::Write(const std::uint8_t* frame, const std::uint32_t* colours, PixelScale scale, int row, int column,
                        std::string& out) {
  bool same = drawn_ && scale == scale_;
  for (int i = 0; i < 320 * 200; i++) {
    const std::uint32_t c = colours[frame[i]] & 0xFFFFFF;
    same &= c == last_[i];
    last_[i] = c;
  }
  if (same) return;
  drawn_ = true;
  scale_ = scale;
  const int w = scale.Width(), h = scale.height;
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  rgb_.resize(stride * h);
  for (int y = 0; y < h; y++) {
    unsigned char* line = rgb_.data() + stride * y;
    const int source = scale.SourceRow(y);
    if (y > 0 && scale.SourceRow(y - 1) == source) {
      std::memcpy(line, line - stride, stride);
      continue;
    }
    const std::uint32_t* src = &last_[source * 320];
    for (int x = 0; x < 320; x++) {
      const std::uint32_t c = src[x];
      for (int k = 0; k < scale.scale; k++) {
        *line++ = static_cast<unsigned char>(c >> 16);
        *line++ = static_cast<unsigned char>(c >> 8);
        *line++ = static_cast<unsigned char>(c);
      }
    }
  }
  uLongf packed = compressBound(static_cast<uLong>(rgb_.size()));
  packed_.resize(packed);
  if (compress2(packed_.data(), &packed, rgb_.data(), static_cast<uLong>(rgb_.size()), 1) != Z_OK) {
    drawn_ = false;  // no memory for zlib: this picture is not shown, the next one tries again
    return;
  }
  std::string text;
  text.reserve((packed + 2) / 3 * 4);
  Base64(packed_.data(), packed, text);

  out += "\x1b[";
  AppendDecimal(out, static_cast<unsigned long>(row + 1));
  out += ';';
  AppendDecimal(out, static_cast<unsigned long>(column + 1));
  // a=T: transmit and place; the same i and p replace the image and its placement; q=2: no
  // answers; C=1: the cursor does not move.
  out += "H\x1b_Ga=T,f=24,o=z,q=2,C=1,i=4242,p=4242,s=";
  AppendDecimal(out, static_cast<unsigned long>(w));
  out += ",v=";
  AppendDecimal(out, static_cast<unsigned long>(h));
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    out += at ? "\x1b_Gm=" : ",m=";
    out += at + kChunk < text.size() ? "1;" : "0;";
    out.append(text, at, kChunk);
    out += "\x1b\\";
  }
}
