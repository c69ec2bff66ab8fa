// The terminal's pixel pictures: the sixel and kitty writers read back by small decoders of
// their own here (every pixel against the frame), the terminal's answers, the picture's
// place, and the way between pixels and text cells.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/kitty.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/sixel.h"
#include "platform/vga.h"

namespace {

// A frame and its colours: `colours` distinct DAC colours in stripes and blocks, some
// indices sharing a colour.
struct Picture {
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(64000);
  std::uint32_t colours[256] = {};
};

Picture Stripes(int colours, unsigned seed = 1) {
  Picture p;
  for (int i = 0; i < 256; i++) {
    const int v = (i * 37 + static_cast<int>(seed)) & 63;
    const auto full = [](int c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)); };
    p.colours[i] = full(v) << 16 | full((v * 5) & 63) << 8 | full(63 - v);
  }
  p.colours[200] = p.colours[3];  // two indices, one colour: one register
  unsigned r = seed;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      r = r * 1103515245u + 12345u;
      // Runs of a colour 1..16 columns long, and now and then a pixel of its own.
      const int run = (x / (1 + (y % 16))) % colours;
      p.frame[y * 320 + x] = static_cast<std::uint8_t>((r >> 16) % 23 == 0 ? (r >> 8) % colours : run);
    }
  return p;
}

// A sixel image's colour for 0xRRGGBB: each component's percent.
std::uint32_t PercentOf(std::uint32_t rgb) {
  return static_cast<std::uint32_t>(SixelPercent(rgb >> 16 & 255)) << 16 |
         static_cast<std::uint32_t>(SixelPercent(rgb >> 8 & 255)) << 8 | static_cast<std::uint32_t>(SixelPercent(rgb & 255));
}

// What a terminal shows of the writer's bytes, in percent colours: images painted at the
// cursor's cell, cells of `cellHeight` pixel rows; what an image does not paint stays.
struct SixelScreen {
  explicit SixelScreen(int cell) : cellHeight(cell) {}
  int cellHeight;
  std::map<std::pair<int, int>, std::uint32_t> pixels;  // (x, y) from the screen's top left
  struct Image {
    int row, column, width, height, registersDefined;
  };
  std::vector<Image> images;

  static int Read(const std::string& s, std::size_t& at) {
    int v = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') v = v * 10 + (s[at++] - '0');
    return v;
  }

  // Reads `out`; false (with a failure) where it holds anything but cursor moves and images.
  bool Feed(const std::string& out) {
    std::size_t at = 0;
    int row = 0, column = 0;
    while (at < out.size()) {
      if (out.compare(at, 2, "\x1b[") == 0) {
        at += 2;
        row = Read(out, at) - 1;
        EXPECT_EQ(out[at], ';');
        at++;
        column = Read(out, at) - 1;
        EXPECT_EQ(out[at], 'H');
        at++;
        continue;
      }
      if (out.compare(at, 9, "\x1bP9;1;0q\"") != 0) {
        ADD_FAILURE() << "not an image at " << at << ": " << out.substr(at, 20);
        return false;
      }
      at += 9;
      Image image{row, column, 0, 0, 0};
      EXPECT_EQ(Read(out, at), 1);
      at++;
      EXPECT_EQ(Read(out, at), 1);
      at++;
      image.width = Read(out, at);
      at++;
      image.height = Read(out, at);
      const std::size_t end = out.find("\x1b\\", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "an image without its end";
        return false;
      }
      std::map<int, std::uint32_t> registers;
      int colour = -1, x = 0, band = 0;
      while (at < end) {
        const char c = out[at++];
        if (c == '#') {
          const int n = Read(out, at);
          if (out[at] == ';') {
            at++;
            EXPECT_EQ(Read(out, at), 2);
            int v[3];
            for (int& k : v) {
              at++;
              k = Read(out, at);
              EXPECT_LE(k, 100);
            }
            registers[n] = static_cast<std::uint32_t>(v[0] << 16 | v[1] << 8 | v[2]);
            image.registersDefined++;
          } else {
            EXPECT_TRUE(registers.count(n)) << "register " << n << " used before it is defined";
            colour = n;
          }
        } else if (c == '$') {
          x = 0;
        } else if (c == '-') {
          x = 0;
          band++;
        } else {
          int count = 1;
          char sixel = c;
          if (c == '!') {
            count = Read(out, at);
            sixel = out[at++];
            EXPECT_GT(count, 3) << "a repeat no shorter than its characters";
          }
          EXPECT_TRUE(sixel >= '?' && sixel <= '~');
          const int bits = sixel - '?';
          for (int k = 0; k < count; k++, x++)
            for (int r = 0; r < 6; r++)
              if (bits >> r & 1) {
                const int y = band * 6 + r;
                EXPECT_LT(y, image.height) << "painted below the raster";
                EXPECT_LT(x, image.width) << "painted right of the raster";
                // Columns from the image's own left edge: every image here starts at the picture's.
                pixels[{x, row * cellHeight + y}] = registers[colour];
              }
        }
      }
      at = end + 2;
      images.push_back(image);
    }
    return true;
  }

  // Pixels that are not the frame's colour at this scale, the picture's top left at cell 0, 0.
  int Wrong(const Picture& p, PixelScale scale) const {
    int wrong = 0;
    for (int y = 0; y < scale.height; y++)
      for (int x = 0; x < scale.Width(); x++) {
        const auto it = pixels.find({x, y});
        const std::uint32_t want = PercentOf(p.colours[p.frame[scale.SourceRow(y) * 320 + x / scale.scale]]);
        wrong += it == pixels.end() || it->second != want;
      }
    return wrong;
  }
};

TEST(SixelWriter, PercentsAreTheNearest) {
  const int cases[][2] = {{0, 0}, {255, 100}, {1, 0}, {2, 1}, {3, 1}, {127, 50}, {128, 50}, {130, 51}, {254, 100}};
  for (const auto& c : cases) EXPECT_EQ(SixelPercent(c[0]), c[1]) << c[0];
  // Every DAC level: the percent's value is within half a percent of the level.
  for (int v = 0; v < 64; v++) {
    const int c8 = (v << 2) | (v >> 4);
    EXPECT_LE(std::abs(SixelPercent(c8) * 255 - c8 * 100), 128) << v;
  }
}

// Whole pictures at each scale the terminal may get, the 4:3 shapes and 1:1 (200 rows: no
// multiple of six), up to the largest xterm takes (1000 x 1000: 960 x 720).
TEST(SixelWriter, WholePicturesShowEveryPixel) {
  const struct {
    const char* name;
    PixelScale scale;
    int colours;
  } cases[] = {
      {"1x, 4:3", {1, 240}, 256}, {"1:1, 200 rows", {1, 200}, 40}, {"2x", {2, 480}, 256},
      {"3x, the largest", {3, 720}, 256}, {"one colour", {1, 240}, 1},
  };
  for (const auto& c : cases) {
    const Picture p = Stripes(c.colours);
    SixelWriter writer;
    std::string out;
    writer.Write(p.frame.data(), p.colours, c.scale, 13, 2, 5, out);
    SixelScreen screen{13};
    ASSERT_TRUE(screen.Feed(out)) << c.name;
    ASSERT_EQ(screen.images.size(), 1u) << c.name;
    const auto& image = screen.images[0];
    EXPECT_EQ(image.row, 2) << c.name;
    EXPECT_EQ(image.column, 5) << c.name;
    EXPECT_EQ(image.width, c.scale.Width()) << c.name;
    EXPECT_EQ(image.height, c.scale.height) << c.name;
    // A register for each colour used; index 200 shares 3's.
    std::map<std::uint32_t, int> distinct;
    for (std::uint8_t i : p.frame) distinct[p.colours[i]]++;
    EXPECT_EQ(image.registersDefined, static_cast<int>(distinct.size())) << c.name;
    // The screen's pixels are counted from the image's cell: shift them to the picture's.
    SixelScreen shifted{13};
    for (const auto& [at, colour] : screen.pixels) shifted.pixels[{at.first, at.second - 2 * 13}] = colour;
    EXPECT_EQ(shifted.Wrong(p, c.scale), 0) << c.name;
    EXPECT_EQ(screen.pixels.size(), static_cast<std::size_t>(c.scale.Width() * c.scale.height)) << c.name;
  }
}

// The runs: a colour's columns as one repeat of `scale` times their count; three or fewer as
// the characters themselves; the left edge before a colour's first column skipped with '?'.
TEST(SixelWriter, RunLengths) {
  Picture p;
  p.colours[1] = 0xFFFFFF;
  p.colours[2] = 0x000000;  // index 0's colour too: register 0 paints both
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) p.frame[y * 320 + x] = x >= 100 && x < 103 ? 2 : 1;
  std::string one, two;
  SixelWriter a, b;
  a.Write(p.frame.data(), p.colours, {1, 200}, 16, 0, 0, one);
  b.Write(p.frame.data(), p.colours, {2, 400}, 16, 0, 0, two);
  EXPECT_NE(one.find("#0;2;0;0;0#1;2;100;100;100"), std::string::npos);
  EXPECT_NE(one.find("#1!100~??" "?!217~$#0!100?~~~-"), std::string::npos) << one.substr(0, 200);
  EXPECT_NE(two.find("#1!200~!6?!434~$#0!200?!6~-"), std::string::npos) << two.substr(0, 200);
  // The last of the 34 bands of 200 rows has two rows: bits 1 and 2, '@' + 1 = 'B'.
  EXPECT_NE(one.find("#1!100B??" "?!217B$#0!100?BBB\x1b\\"), std::string::npos) << one.substr(one.size() - 60);
}

// Changed pixels: the next image starts at the cell that holds the first changed band and
// ends with the band of the last; unchanged bands between go empty; nothing for no change.
TEST(SixelWriter, ChangedBandsOverTheLastPicture) {
  const struct {
    const char* name;
    std::vector<int> rows;  // frame rows changed
    PixelScale scale;
    int cellHeight;
    int imageRow;  // the changed image's cell row (the picture at cell row 3)
    int height;    // its pixel rows
  } cases[] = {
      {"the first row", {0}, {1, 240}, 13, 3, 6},
      // Frame row 10 shows in pixel rows 12 and 13: the top of cell 1 of 12 rows.
      {"a row at a cell's top", {10}, {1, 240}, 12, 4, 6},
      // Frame row 11 shows in pixel rows 14 and 15: cell 1 holds them, from pixel 13 on.
      {"a row inside a cell", {11}, {1, 240}, 13, 4, 6},
      {"a band edge", {5, 6}, {1, 200}, 6, 3, 12},
      // Pixel rows 48..50 and 240..242: from cell 2 (pixel 40) to the band that ends at 244.
      {"two bands apart", {20, 100}, {2, 480}, 20, 3 + 2, 204},
      {"the last row, 200 rows", {199}, {1, 200}, 16, 3 + 12, 8},
      {"the last row, 4:3", {199}, {2, 480}, 20, 3 + 23, 20},
  };
  for (const auto& c : cases) {
    Picture p = Stripes(64, 3);
    SixelWriter writer;
    std::string out;
    writer.Write(p.frame.data(), p.colours, c.scale, c.cellHeight, 3, 0, out);
    SixelScreen screen{c.cellHeight};
    ASSERT_TRUE(screen.Feed(out)) << c.name;
    for (int row : c.rows)
      for (int x = 0; x < 320; x++) p.frame[row * 320 + x] = static_cast<std::uint8_t>(100 + x % 7);
    out.clear();
    writer.Write(p.frame.data(), p.colours, c.scale, c.cellHeight, 3, 0, out);
    ASSERT_TRUE(screen.Feed(out)) << c.name;
    ASSERT_EQ(screen.images.size(), 2u) << c.name;
    EXPECT_EQ(screen.images[1].row, c.imageRow) << c.name;
    EXPECT_EQ(screen.images[1].height, c.height) << c.name;
    EXPECT_EQ(screen.images[1].width, c.scale.Width()) << c.name;
    SixelScreen shifted{c.cellHeight};
    for (const auto& [at, colour] : screen.pixels) shifted.pixels[{at.first, at.second - 3 * c.cellHeight}] = colour;
    EXPECT_EQ(shifted.Wrong(p, c.scale), 0) << c.name;
    std::string whole;
    SixelWriter().Write(p.frame.data(), p.colours, c.scale, c.cellHeight, 3, 0, whole);
    EXPECT_LT(out.size() * 4, whole.size()) << c.name << ": more than the changed bands";
    out.clear();
    writer.Write(p.frame.data(), p.colours, c.scale, c.cellHeight, 3, 0, out);
    EXPECT_EQ(out, "") << c.name << ": no change, no image";
  }
}

// A colour programmed anew without a pixel written changes the picture too; a new scale or
// Reset draws it all.
TEST(SixelWriter, NewColoursAndScalesDrawAgain) {
  Picture p = Stripes(8);
  SixelWriter writer;
  std::string out;
  writer.Write(p.frame.data(), p.colours, {1, 240}, 13, 0, 0, out);
  p.colours[7] ^= 0x040404;
  out.clear();
  writer.Write(p.frame.data(), p.colours, {1, 240}, 13, 0, 0, out);
  EXPECT_NE(out, "");
  SixelScreen screen{13};
  for (auto step : {0, 1, 2}) {
    out.clear();
    if (step == 1) writer.Reset();
    writer.Write(p.frame.data(), p.colours, step == 2 ? PixelScale{2, 480} : PixelScale{1, 240}, 13, 0, 0, out);
    if (step == 0) {
      EXPECT_EQ(out, "");
      continue;
    }
    SixelScreen s{13};
    ASSERT_TRUE(s.Feed(out));
    EXPECT_EQ(s.images.at(0).height, step == 2 ? 480 : 240);
    EXPECT_EQ(s.Wrong(p, step == 2 ? PixelScale{2, 480} : PixelScale{1, 240}), 0);
  }
}

std::vector<unsigned char> Unbase64(const std::string& text) {
  std::vector<unsigned char> out;
  unsigned v = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (!at || !c) {
      ADD_FAILURE() << "not base64: " << c;
      return out;
    }
    v = v << 6 | static_cast<unsigned>(at - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(v >> bits));
    }
  }
  return out;
}

TEST(KittyWriter, Base64) {
  const char* cases[][2] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                            {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x00", "//4A"}};
  for (const auto& c : cases) {
    std::string out = "x";
    Base64(reinterpret_cast<const unsigned char*>(c[0]), c[1][0] == '/' ? 3 : std::strlen(c[0]), out);
    EXPECT_EQ(out, std::string("x") + c[1]);
  }
}

// One image: its keys, chunks of at most 4096 characters (all but the last say more follow),
// and the RGB that zlib unpacks, every pixel the frame's 8-bit colour at the scale.
TEST(KittyWriter, PicturesUnpackToTheFramesColours) {
  const PixelScale scales[] = {{1, 240}, {1, 200}, {2, 480}, {3, 720}};
  for (const PixelScale scale : scales) {
    const Picture p = Stripes(256, 7);
    KittyWriter writer;
    std::string out;
    writer.Write(p.frame.data(), p.colours, scale, 4, 9, out);
    const std::string head = "\x1b[5;10H\x1b_Ga=T,f=24,o=z,q=2,C=1,i=4242,p=4242,s=" + std::to_string(scale.Width()) +
                             ",v=" + std::to_string(scale.height) + ",m=";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out.substr(0, 80);
    std::string text;
    std::size_t at = out.find("\x1b_G");
    bool last = false, first = true;
    while (at != std::string::npos && at < out.size()) {
      EXPECT_FALSE(last) << "a chunk after the last";
      const std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
      ASSERT_NE(end, std::string::npos);
      const std::string keys = out.substr(at + 3, semicolon - at - 3);
      last = keys.substr(keys.size() - 3) == "m=0";
      EXPECT_TRUE(last || keys.substr(keys.size() - 3) == "m=1") << keys;
      if (!first) {
        EXPECT_EQ(keys.size(), 3u) << "a further chunk has only m";
      }
      first = false;
      EXPECT_LE(end - semicolon - 1, 4096u);
      if (!last) {
        EXPECT_EQ(end - semicolon - 1, 4096u);
      }
      text += out.substr(semicolon + 1, end - semicolon - 1);
      at = end + 2 < out.size() ? end + 2 : std::string::npos;
      if (at != std::string::npos) {
        EXPECT_EQ(out.compare(at, 3, "\x1b_G"), 0);
      }
    }
    EXPECT_TRUE(last);
    const std::vector<unsigned char> packed = Unbase64(text);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(scale.Width()) * scale.height * 3 + 1);
    uLongf size = rgb.size();
    ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), packed.size()), Z_OK);
    ASSERT_EQ(size, rgb.size() - 1);
    int wrong = 0;
    for (int y = 0; y < scale.height; y++)
      for (int x = 0; x < scale.Width(); x++) {
        const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * scale.Width() + x) * 3];
        const std::uint32_t want = p.colours[p.frame[scale.SourceRow(y) * 320 + x / scale.scale]];
        wrong += (static_cast<std::uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]) != want;
      }
    EXPECT_EQ(wrong, 0) << scale.scale << "x" << scale.height;
    // The same picture again: nothing; after Reset, all of it.
    std::string again;
    writer.Write(p.frame.data(), p.colours, scale, 4, 9, again);
    EXPECT_EQ(again, "");
    writer.Reset();
    writer.Write(p.frame.data(), p.colours, scale, 4, 9, again);
    EXPECT_EQ(again, out);
  }
}

TEST(TerminalAnswers, ReadFromWhatTheTerminalSends) {
  const struct {
    const char* name;
    std::vector<std::string> reads;
    TerminalAnswers want;
    std::string rest;
  } cases[] = {
      {"kitty", {"\x1b_Gi=31;OK\x1b\\\x1b[4;800;880t\x1b[6;20;8t\x1b[?62;c"}, {true, true, false, 0, 0, 0, 880, 800, 8, 20}, ""},
      {"xterm -ti vt340",
       {"\x1b[?1;0;1024S\x1b[?2;0;1000;1000S\x1b[6;13;6t\x1b[?63;1;2;3;4;6;8;9;15;16;18;21;22;28;29c"},
       {true, false, true, 1024, 1000, 1000, 0, 0, 6, 13}, ""},
      {"no sixel", {"\x1b[?64;1;2;6;22c"}, {true, false, false}, ""},
      {"kitty's refusal", {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?1;2c"}, {true, false, false}, ""},
      {"split over reads", {"\x1b", "_Gi=31;O", "K\x1b", "\\\x1b[?1;0;25", "6S\x1b[?6", "2;4c"},
       {true, true, true, 256}, ""},
      {"keys typed meanwhile", {"ab\x1b[A\x1b[?62;4c\x1b[1;5Cq"}, {true, false, true}, "ab\x1b[A\x1b[1;5Cq"},
      {"no answer", {"x"}, {}, "x"},
      {"an answer cut short goes on as keys", {"\x1b[?1;0"}, {}, "\x1b[?1;0"},
  };
  for (const auto& c : cases) {
    AnswerReader reader;
    TerminalAnswers got;
    std::string rest;
    for (const std::string& read : c.reads) reader.Feed(read, got, rest);
    reader.Finish(rest);
    EXPECT_EQ(got.complete, c.want.complete) << c.name;
    EXPECT_EQ(got.kitty, c.want.kitty) << c.name;
    EXPECT_EQ(got.sixel, c.want.sixel) << c.name;
    EXPECT_EQ(got.registers, c.want.registers) << c.name;
    EXPECT_EQ(got.maxWidth, c.want.maxWidth) << c.name;
    EXPECT_EQ(got.maxHeight, c.want.maxHeight) << c.name;
    EXPECT_EQ(got.areaWidth, c.want.areaWidth) << c.name;
    EXPECT_EQ(got.areaHeight, c.want.areaHeight) << c.name;
    EXPECT_EQ(got.cellWidth, c.want.cellWidth) << c.name;
    EXPECT_EQ(got.cellHeight, c.want.cellHeight) << c.name;
    EXPECT_EQ(rest, c.rest) << c.name;
  }
}

TEST(TerminalAnswers, ChooseTheProtocol) {
  using P = TerminalGraphics::Protocol;
  const struct {
    GraphicsChoice choice;
    TerminalAnswers answers;
    P want;
  } cases[] = {
      {GraphicsChoice::kAuto, {true, true, true}, P::kKitty},
      {GraphicsChoice::kAuto, {true, false, true}, P::kSixel},
      {GraphicsChoice::kAuto, {true, false, true, 1024}, P::kSixel},
      {GraphicsChoice::kAuto, {true, false, true, 16}, P::kBlocks},  // too few registers
      {GraphicsChoice::kAuto, {}, P::kBlocks},
      {GraphicsChoice::kSixel, {}, P::kSixel},
      {GraphicsChoice::kKitty, {true, false, true}, P::kKitty},
      {GraphicsChoice::kBlocks, {true, true, true}, P::kBlocks},
  };
  for (const auto& c : cases) {
    TerminalGraphics g;
    g.Choose(c.choice, c.answers);
    EXPECT_EQ(g.Chosen(), c.want);
  }
  GraphicsChoice choice{};
  for (const char* name : {"auto", "kitty", "sixel", "blocks"}) EXPECT_TRUE(ParseGraphics(name, choice)) << name;
  for (const char* name : {"", "Sixel", "iterm", "blocks "}) EXPECT_FALSE(ParseGraphics(name, choice)) << name;
}

TEST(PixelLayout, WholeScalesCentredAboveTheLastRow) {
  const struct {
    const char* name;
    int columns, rows, cellWidth, cellHeight, maxWidth, maxHeight;
    bool fits;
    PixelScale scale;
    int column, row;
  } cases[] = {
      // 660 x 507 pixels above the last row: 640 x 480, 10 pixels left (a cell), 13 above.
      {"xterm 110x40", 110, 40, 6, 13, 1000, 1000, true, {2, 480}, 1, 1},
      {"kitty 110x40", 110, 40, 8, 20, 0, 0, true, {2, 480}, 15, 7},
      {"60x22 cells", 60, 22, 6, 13, 0, 0, true, {1, 240}, 3, 1},
      {"1:1 where 4:3 does not fit", 60, 18, 6, 13, 0, 0, true, {1, 200}, 3, 0},
      {"too small", 50, 18, 6, 13, 0, 0, false, {}, 0, 0},
      {"the largest image", 400, 100, 6, 13, 1000, 1000, true, {3, 720}, 120, 21},
      {"a huge terminal", 2000, 1000, 8, 16, 0, 0, true, {8, 1920}, 840, 439},
      {"no pixel size", 110, 40, 0, 0, 0, 0, false, {}, 0, 0},
      {"one row", 200, 1, 8, 16, 0, 0, false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    const PixelLayout l = FitPixels(c.columns, c.rows, c.cellWidth, c.cellHeight, c.maxWidth, c.maxHeight);
    EXPECT_EQ(l.fits, c.fits) << c.name;
    if (!c.fits) continue;
    EXPECT_EQ(l.scale, c.scale) << c.name;
    EXPECT_EQ(l.column, c.column) << c.name;
    EXPECT_EQ(l.row, c.row) << c.name;
    EXPECT_LE((l.row * c.cellHeight + l.scale.height + c.cellHeight - 1) / c.cellHeight, c.rows - 1) << c.name;
  }
}

// Mode 13h as pixels, the text modes as cells, and the kitty image deleted on the way to text.
TEST(TerminalGraphics, PixelsForPicturesTextForText) {
  for (const GraphicsChoice choice : {GraphicsChoice::kKitty, GraphicsChoice::kSixel}) {
    const bool kitty = choice == GraphicsChoice::kKitty;
    TerminalGraphics g;
    g.Choose(choice, {});
    TerminalPicture text;
    text.Resize(110, 40, TerminalColours::kTrue);
    g.Resize(110, 40, 660, 520);
    ASSERT_TRUE(g.Layout().fits);
    auto m = std::make_unique<Machine>();
    m->mode = MODE_13H;
    for (int i = 0; i < 64000; i++) m->frame[i] = static_cast<std::uint8_t>(i % 7);
    m->dac[3] = 63;
    std::string out;
    g.Draw(*m, text, out);
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << "the screen cleared first";
    EXPECT_NE(out.find(kitty ? "\x1b_Ga=T" : "\x1bP9;1;0q"), std::string::npos);
    EXPECT_EQ(out.find("\xE2\x96\x80"), std::string::npos) << "no half blocks";
    out.clear();
    g.Draw(*m, text, out);
    EXPECT_EQ(out, "") << "nothing changed";
    g.Overwritten(39);
    g.Draw(*m, text, out);
    EXPECT_EQ(out, "\x1b[40;1H\x1b[0m\x1b[2K") << "the progress line's row cleared";
    m->mode = MODE_TEXT;
    m->text[0] = 'A';
    m->text[1] = 7;
    out.clear();
    g.Draw(*m, text, out);
    EXPECT_EQ(out.find(KittyWriter::Delete()) != std::string::npos, kitty);
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "the screen cleared of the image";
    EXPECT_NE(out.find('A'), std::string::npos);
    EXPECT_STREQ(g.Leave(), kitty ? KittyWriter::Delete() : "");
    // Too small a terminal: half blocks.
    g.Resize(40, 12, 240, 156);
    m->mode = MODE_13H;
    out.clear();
    g.Draw(*m, text, out);
    EXPECT_NE(out.find("\xE2\x96"), std::string::npos);
    EXPECT_EQ(g.Describe(), "blocks");
  }
}

}  // namespace
