// FreeType lettering. Glyphs are rendered anti-aliased at a fractional em size and placed on a
// common baseline with their advances rounded to whole pixels.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const char* const kFontDirs[] = {"/usr/share/fonts/opentype/urw-base35/", "/usr/share/fonts/truetype/urw-base35/",
                                 "/usr/local/share/fonts/urw-base35/"};

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l;
    if (FT_Init_FreeType(&l)) {
      std::fprintf(stderr, "datagen: FreeType does not start\n");
      std::exit(1);
    }
    return l;
  }();
  return lib;
}

// Opened faces stay cached by file name for the whole run, so the size set on one lasts until the
// next Letter call sets it again.
FT_Face Face(const std::string& font) {
  static std::map<std::string, FT_Face> faces;
  auto it = faces.find(font);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  // FT_New_Face returns 0 on success, so the first directory that has the file wins.
  for (const char* dir : kFontDirs)
    if (!FT_New_Face(Library(), (std::string(dir) + font).c_str(), 0, &face)) break;
  if (!face) {
    std::fprintf(stderr, "datagen: font %s not found in /usr/share/fonts (install the Debian package fonts-urw-base35)\n",
                 font.c_str());
    std::exit(1);
  }
  faces[font] = face;
  return face;
}

// The lead byte gives the length, and each further byte adds six bits: C3 A4 becomes (3 << 6) |
// 0x24 = 0xE4. A sequence cut off by the end of the string yields the bits read so far.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    int n;
    if (c < 0x80) cp = c, n = 1;
    else if ((c >> 5) == 6) cp = c & 0x1F, n = 2;
    else if ((c >> 4) == 14) cp = c & 0x0F, n = 3;
    else cp = c & 0x07, n = 4;
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

Lettering Letter(const std::string& font, float pixels, const std::string& utf8) {
  FT_Face face = Face(font);
  // The size is in 26.6 fixed point, and at 72 dpi a point is a pixel: 6.5 becomes 416.
  FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels * 64), 72, 72);
  struct Placed {
    int x, y;
    FT_Bitmap bm;
    std::vector<std::uint8_t> copy;
  };
  std::vector<Placed> placed;
  int pen = 0, minx = 1 << 20, miny = 1 << 20, maxx = -(1 << 20), maxy = -(1 << 20);
  FT_UInt prev = 0;
  for (char32_t cp : Decode(utf8)) {
    FT_UInt gi = FT_Get_Char_Index(face, cp);
    if (prev && gi && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += int(k.x >> 6);
    }
    prev = gi;
    if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
    FT_GlyphSlot g = face->glyph;
    // FreeType measures bitmap_top upwards from the baseline; negated, y grows downwards with the
    // baseline at 0.
    Placed p{pen + g->bitmap_left, -g->bitmap_top, g->bitmap, {}};
    // The next FT_Load_Glyph reuses the slot's buffer, so the pixels are copied out; afterwards
    // only the dimensions in bm are used.
    p.copy.resize(std::size_t(g->bitmap.rows) * g->bitmap.width);
    for (unsigned r = 0; r < g->bitmap.rows; ++r)
      for (unsigned c = 0; c < g->bitmap.width; ++c) p.copy[r * g->bitmap.width + c] = g->bitmap.buffer[r * g->bitmap.pitch + c];
    // A space has no ink and must not widen the box, but it still advances the pen.
    if (g->bitmap.width && g->bitmap.rows) {
      minx = std::min(minx, p.x), miny = std::min(miny, p.y);
      maxx = std::max(maxx, p.x + int(g->bitmap.width)), maxy = std::max(maxy, p.y + int(g->bitmap.rows));
    }
    placed.push_back(std::move(p));
    // Adding 32, half a pixel, rounds to nearest: 480 (7.5 pixels) gives 8.
    pen += int((g->advance.x + 32) >> 6);
  }
  Lettering out;
  // Text without ink returns an empty Lettering with zero width and height.
  if (maxx <= minx) return out;
  out.w = maxx - minx, out.h = maxy - miny, out.base = -miny;
  out.a.assign(std::size_t(out.w) * out.h, 0);
  for (const Placed& p : placed)
    for (unsigned r = 0; r < p.bm.rows; ++r)
      for (unsigned c = 0; c < p.bm.width; ++c) {
        std::uint8_t& d = out.a[std::size_t(p.y - miny + r) * out.w + (p.x - minx + c)];
        // Neighbouring glyph boxes may overlap; the maximum keeps one from erasing the other's
        // ink.
        d = std::max(d, p.copy[r * p.bm.width + c]);
      }
  return out;
}

Lettering LetterToFit(const std::string& font, float pixels, const std::string& utf8, int max_w, int max_h) {
  for (;; pixels -= 0.5f) {
    Lettering l = Letter(font, pixels, utf8);
    // At 5 pixels or below the result is returned even if it does not fit, which guarantees that
    // the loop ends.
    if ((l.w <= max_w && l.h <= max_h) || pixels <= 5) return l;
  }
}
