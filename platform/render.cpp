// The screen as pixels: text cells through the code-page 437 fonts, mode 13h through the DAC.
#include "platform/render.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"
#include "platform/vga.h"

#include "font_data.inc"

namespace {

// The standard 16 colours of the text modes.
const std::uint32_t kTextColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Unicode of the code-page 437 characters 00h..1Fh (their glyphs) and 80h..FFh.
const std::uint16_t kLow[32] = {
0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
// Character c is at index c - 128: 80h is the first entry, 0x00C7, and FFh the last, 0x00A0.
const std::uint16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,};

// Text cells as indices 0..15 of the text colours.
void RenderText(const Machine& m, std::uint8_t* pixels) {
  // Both cell heights fill the 400 lines: 50 rows of 8 or 25 rows of 16.
  const int cellh = m.rows == 50 ? 8 : 16;
  const unsigned char* font = m.rows == 50 ? kFont8x8 : kFont8x16;
  for (int row = 0; row < m.rows; row++)
    for (int col = 0; col < 80; col++) {
      const std::uint8_t ch = m.text[2 * (row * 80 + col)];
      const std::uint8_t attr = m.text[2 * (row * 80 + col) + 1];
      // All four high bits choose the background, so there are 16 background colours and no
      // blinking: attribute 0x1F is colour 15 on colour 1.
      const std::uint8_t fg = attr & 15, bg = attr >> 4;
      for (int y = 0; y < cellh; y++) {
        // The font stores cellh bytes per character, one for each line, with the top bit as the
        // leftmost pixel.
        const unsigned bits = font[ch * cellh + y];
        std::uint8_t* out = pixels + (row * cellh + y) * kScreenWidth + col * 8;
        for (int x = 0; x < 8; x++) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
}

// Doubles the 320 x 200 frame both ways to reach 640 x 400: each byte becomes two pixels, and each
// finished line is copied to the one below it.
void RenderGraphics(const Machine& m, std::uint8_t* pixels) {
  for (int y = 0; y < 200; y++) {
    const std::uint8_t* in = m.frame + y * 320;
    std::uint8_t* out = pixels + 2 * y * kScreenWidth;
    for (int x = 0; x < 320; x++) out[2 * x] = out[2 * x + 1] = in[x];
    std::memcpy(out + kScreenWidth, out, kScreenWidth);
  }
}

}  // namespace

// Points into the font table itself, so the caller reads 8 bytes and frees nothing.
const unsigned char* Glyph8x8(std::uint8_t c) { return kFont8x8 + c * 8; }

void DacColours(const Machine& m, std::uint32_t* colours) {
  // Widens 6 bits to 8 by repeating the top two bits at the bottom: 63 becomes 252 | 3 = 255, 32
  // becomes 128 | 2 = 130, and 0 stays 0.
  auto full = [](int c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)); };
  for (int i = 0; i < 256; i++)
    colours[i] = full(m.dac[3 * i]) << 16 | full(m.dac[3 * i + 1]) << 8 | full(m.dac[3 * i + 2]);
}

// Only the low four bits count, so an index past 15 wraps round: 17 gives colour 1.
std::uint32_t TextColour(int index) { return kTextColours[index & 15]; }

void RenderIndexed(const Machine& m, std::uint8_t* pixels, std::uint32_t* colours) {
  if (m.mode == MODE_13H) {
    RenderGraphics(m, pixels);
    DacColours(m, colours);
  } else {
    RenderText(m, pixels);
    std::copy(kTextColours, kTextColours + 16, colours);
    // RenderText produces only indices 0 to 15; the rest are set to black so that the caller gets
    // 256 defined entries in either mode.
    std::fill(colours + 16, colours + 256, 0);
  }
}

void RenderScreen(const Machine& m, std::uint32_t* pixels) {
  // At 256000 bytes this is large for a stack. One buffer per thread is reused between calls, and
  // threads do not share it; RenderIndexed overwrites all of it each time.
  thread_local std::uint8_t indices[kScreenWidth * kScreenHeight];
  std::uint32_t colours[256];
  RenderIndexed(m, indices, colours);
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) pixels[i] = colours[indices[i]];
}

std::vector<std::uint32_t> ScaleNearest(const std::uint32_t* pixels, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; y++) {
    const std::uint32_t* src = pixels + (y * kScreenHeight / h) * kScreenWidth;
    for (int x = 0; x < w; x++) out[static_cast<std::size_t>(y) * w + x] = src[x * kScreenWidth / w];
  }
  return out;
}

bool WritePng(const std::string& path, int w, int h, const std::uint32_t* pixels) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error in the calls below by jumping back to this setjmp, which then returns
  // non-zero, so late failures share the cleanup of early ones. The destroy call accepts pointers
  // that are still null.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const std::uint32_t c = pixels[static_cast<std::size_t>(y) * w + x];
      // Repacks 0xRRGGBB as the three bytes red, green, blue that the RGB format expects; the
      // casts drop the higher bits.
      row[3 * x] = static_cast<png_byte>(c >> 16);
      row[3 * x + 1] = static_cast<png_byte>(c >> 8);
      row[3 * x + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a full disk can show up here; the result
  // decides whether the file counts as written.
  return std::fclose(f) == 0;
}

std::string Cp437ToUtf8(std::uint8_t c) {
  // 32 to 126 are plain ASCII and stand for themselves; 127 has its own glyph, and the two tables
  // cover the rest.
  unsigned u = c < 32 ? kLow[c] : c < 127 ? c : c == 127 ? 0x2302 : kHigh[c - 128];
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    // Two bytes, five bits then six: character 82h is 0x00E9 and becomes C3 A9.
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 63));
  } else {
    // Three bytes, four bits then six and six: character DBh is 0x2588 and becomes E2 96 88. The
    // table entries are 16-bit, so no longer form is needed.
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 63));
    s += static_cast<char>(0x80 | (u & 63));
  }
  return s;
}
