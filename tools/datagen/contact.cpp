// Contact sheet: pictures laid out in rows on a mid-grey ground, scaled 2x through the palette,
// colour 0 shown as a checkerboard where the picture is drawn transparent, cuts outlined.
#include "contact.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "catalogue.h"

namespace {

// Paints every catalogue picture, arranges the results in rows and composes them into one RGB
// buffer, which libpng then writes out. The painted images are kept until the layout is done,
// because the sheet's height is known only after the last row. Pixels are stored row by row, three
// bytes each without padding, and Set drops coordinates outside the buffer.
struct Rgb {
  int w, h;
  std::vector<unsigned char> px;
  void Set(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(std::size_t(y) * w + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
};

bool WritePng(const std::string& path, const Rgb& img) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so a failure in any call below ends in
  // this branch, which frees the structures and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, img.w, img.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.h; ++y) png_write_row(png, const_cast<png_bytep>(&img.px[std::size_t(y) * img.w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what is still buffered, so a write that fails this late also counts as a
  // failure.
  return std::fclose(f) == 0;
}

}  // namespace

bool WriteContactSheet(const std::string& png_path) {
  const auto& list = Catalogue();
  // The width is 4 * 652 + 12 = 2620, room for exactly four 320-pixel pictures at double size with
  // gaps on both sides.
  const int kScale = 2, kGap = 12, kWidth = 4 * (640 + kGap) + kGap;
  // Lay out in rows, left to right.
  struct Placed { Image image; int x, y; const PictureSpec* spec; };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, row_h = 0;
  for (const PictureSpec& spec : list) {
    Image im = spec.paint();
    int w = im.w * kScale, h = im.h * kScale;
    // Wraps before placing. The fourth wide picture starts at 1968 and ends, gap included, at
    // 2620, which still fits; a fifth would start at 2620 and moves to the next row.
    if (x + w + kGap > kWidth) x = kGap, y += row_h + kGap, row_h = 0;
    placed.push_back({std::move(im), x, y, &spec});
    x += w + kGap, row_h = std::max(row_h, h);
  }
  Rgb sheet{kWidth, y + row_h + kGap, {}};
  sheet.px.assign(std::size_t(sheet.w) * sheet.h * 3, 96);
  const Palette& pal = ShowPalette();
  for (const Placed& p : placed) {
    for (int j = 0; j < p.image.h * kScale; ++j)
      for (int i = 0; i < p.image.w * kScale; ++i) {
        // Integer division repeats each picture pixel as a 2x2 block, while the checkerboard below
        // counts sheet pixels, so its squares are 8 wide whatever the picture shows.
        int v = p.image.at(i / kScale, j / kScale);
        if (v == 0 && p.spec->transparent) {
          int g = ((i / 8 + j / 8) % 2) ? 150 : 120;
          sheet.Set(p.x + i, p.y + j, g, g + 20, g);  // a greenish checkerboard: clearly not black
        } else {
          sheet.Set(p.x + i, p.y + j, pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]);
        }
      }
    for (const Cut& c : p.spec->cuts) {
      // The outline runs just outside the cut, so it hides none of the cut's own pixels: columns
      // 0..59 fill sheet offsets 0..119 and the lines fall on -1 and 120.
      int x0 = p.x + c.x1 * kScale - 1, y0 = p.y + c.y1 * kScale - 1;
      int x1 = p.x + (c.x2 + 1) * kScale, y1 = p.y + (c.y2 + 1) * kScale;
      for (int i = x0; i <= x1; ++i) sheet.Set(i, y0, 255, 0, 255), sheet.Set(i, y1, 255, 0, 255);
      for (int j = y0; j <= y1; ++j) sheet.Set(x0, j, 255, 0, 255), sheet.Set(x1, j, 255, 0, 255);
    }
  }
  return WritePng(png_path, sheet);
}
