// The painted data set: every picture has the name, size, format, palette and colour range the
// show relies on; the sheets hold a picture in every cut and nothing between them; the
// generator is deterministic; our reader and independent readers see the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "tools/datagen/catalogue.h"
#include "tools/datagen/contact.h"
#include "tools/datagen/lettering.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/painters.h"
#include "tools/datagen/palette.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string DataPath(const char* file) { return std::string(HUMPPA_DATA_DIR) + "/" + file; }

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The pictures, painted once for the whole file.
const std::vector<Image>& Painted() {
  static const std::vector<Image> images = [] {
    std::vector<Image> out;
    for (const PictureSpec& s : Catalogue()) out.push_back(s.paint());
    return out;
  }();
  return images;
}

int Header16(const Bytes& b, int at) { return b[at] | (b[at + 1] << 8); }

TEST(DatagenPictures, EveryFileHasItsFormatSizeAndPalette) {
  const Palette& pal = ShowPalette();
  for (const PictureSpec& s : Catalogue()) {
    SCOPED_TRACE(s.file);
    Bytes b = ReadAll(DataPath(s.file));
    ASSERT_GT(b.size(), 128u + 769u);
    EXPECT_EQ(b[0], 0x0A);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[2], 1);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(b[65], 1);
    int w = Header16(b, 8) + 1, h = Header16(b, 10) + 1;
    EXPECT_EQ(Header16(b, 4), 0);
    EXPECT_EQ(Header16(b, 6), 0);
    EXPECT_EQ(Header16(b, 66), w) << "bytes per line";
    EXPECT_EQ(w % 2, 0) << "width " << w;
    if (s.w) {
      EXPECT_EQ(w, s.w);
    }
    EXPECT_EQ(h, s.h);
    EXPECT_EQ(b[b.size() - 769], 0x0C);
    EXPECT_TRUE(std::equal(pal.begin(), pal.end(), b.end() - 768));
  }
}

TEST(DatagenPictures, SizesTheShowRelyOn) {
  struct Least { const char* file; int w, h; } const cases[] = {
      {"FAIJA.PCX", 143, 88}, {"AIJAT.PCX", 110, 190}, {"KUPLAT.PCX", 302, 194}, {"KAPY.PCX", 91, 81},
      {"TULM.PCX", 320, 200}, {"ELEET.PCX", 256, 256}, {"SLICED.PCX", 320, 40}, {"PASKA.PCX", 320, 200},
      {"VALMUS.PCX", 320, 200}, {"OTSAKE.PCX", 320, 200}, {"ELEETT.PCX", 320, 160}, {"TEKMOR.PCX", 320, 200}};
  for (const Least& c : cases) {
    Bitmap b(DataPath(c.file).c_str(), 0);
    EXPECT_GE(b.w, c.w) << c.file;
    EXPECT_GE(b.h, c.h) << c.file;
  }
  Bitmap hole(DataPath("HOLE.PCX").c_str(), 0);
  EXPECT_LE(hole.w, 10);
  EXPECT_LE(hole.h, 12);
  for (const char* t : {"TEXT1.PCX", "TEXT2.PCX", "TEXT3.PCX", "TEXT4.PCX", "TEXT5.PCX"}) {
    Bitmap b(DataPath(t).c_str(), 0);
    EXPECT_GE(b.h, 16) << t;
    EXPECT_LE(b.h, 24) << t;
    EXPECT_LE(b.w, 1000) << t;
  }
}

bool InCut(const PictureSpec& s, int x, int y) {
  for (const Cut& c : s.cuts)
    if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) return true;
  return false;
}

TEST(DatagenPictures, ColoursStayInTheirRanges) {
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const PictureSpec& s = Catalogue()[k];
    const Image& im = Painted()[k];
    SCOPED_TRACE(s.file);
    int outside = 0;
    for (int y = 0; y < im.h; ++y)
      for (int x = 0; x < im.w; ++x) {
        int v = im.at(x, y);
        if (s.cuts.empty()) {
          // Colour 0 is the transparent colour, allowed wherever the picture is drawn with it.
          if (!(v == 0 && s.transparent)) {
            EXPECT_GE(v, s.lo) << "at " << x << "," << y;
            EXPECT_LE(v, s.hi) << "at " << x << "," << y;
          }
        } else if (!InCut(s, x, y)) {
          outside += v != 0;
        }
        if (::testing::Test::HasFailure()) return;
      }
    EXPECT_EQ(outside, 0) << "pixels between the cuts";
    for (const Cut& c : s.cuts)
      for (int y = c.y1; y <= c.y2; ++y)
        for (int x = c.x1; x <= c.x2; ++x) {
          ASSERT_GE(im.at(x, y), c.lo) << c.name;
          ASSERT_LE(im.at(x, y), c.hi) << c.name;
        }
  }
}

// A cut holds a picture: a fair share of it is drawn (the bursting pieces are small, hence the
// floor of 24 pixels).
TEST(DatagenPictures, EveryCutHoldsAPicture) {
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const PictureSpec& s = Catalogue()[k];
    for (const Cut& c : s.cuts) {
      if (std::string(c.name).rfind("raster", 0) == 0) continue;  // the halftone cells: below
      int drawn = 0, area = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
      for (int y = c.y1; y <= c.y2; ++y)
        for (int x = c.x1; x <= c.x2; ++x) drawn += Painted()[k].at(x, y) != 0;
      EXPECT_GE(drawn, std::min(area / 8, 24)) << s.file << " " << c.name;
    }
  }
}

TEST(DatagenPictures, MosaicCellsRunFromDarkToLight) {
  const Image& faija = Painted()[1];
  ASSERT_STREQ(Catalogue()[1].file, "FAIJA.PCX");
  int last = -1;
  for (int k = 0; k < 16; ++k) {
    int sum = 0;
    for (int y = 80; y < 88; ++y)
      for (int x = 4 + 9 * k; x < 8 + 9 * k; ++x) sum += faija.at(x, y);
    EXPECT_GT(sum, last) << "cell " << k;
    last = sum;
  }
}

const Image& ByName(const char* file) {
  for (std::size_t k = 0; k < Catalogue().size(); ++k)
    if (std::string(Catalogue()[k].file) == file) return Painted()[k];
  ADD_FAILURE() << file;
  static Image none;
  return none;
}

TEST(DatagenPictures, ScenePicturesLeaveRoomWhereTheShowNeedsIt) {
  // The film gate starts in row 0 and is open in the middle.
  const Image& gate = ByName("TULM.PCX");
  EXPECT_NE(gate.at(0, 0), 0);
  EXPECT_EQ(gate.at(160, 80), 0);
  // The cows keep clear of the pyramid.
  for (const char* cow : {"LEHMA1.PCX", "LEHMA2.PCX"}) {
    const Image& im = ByName(cow);
    int in = 0;
    for (int y = 40; y <= 110; ++y)
      for (int x = 20; x <= 120; ++x) in += im.at(x, y) != 0;
    EXPECT_EQ(in, 0) << cow;
  }
  // The people in front of the machine leave the lamp panel in sight.
  for (const char* people : {"SCENEOL1.PCX", "SCENEOL2.PCX"}) {
    const Image& im = ByName(people);
    int in = 0;
    for (int y = 29; y < 125; ++y)
      for (int x = 258; x < 308; ++x) in += im.at(x, y) != 0;
    EXPECT_EQ(in, 0) << people;
  }
  // The plasma shows through the face: holes inside the picture, not only around it.
  const Image& ruma = ByName("RUMA.PCX");
  int holes = 0;
  for (int y = 40; y < 130; ++y)
    for (int x = 120; x < 200; ++x) holes += ruma.at(x, y) == 0;
  EXPECT_GT(holes, 500);
  EXPECT_NE(ruma.at(2, 2), 0);
}

// Every line of an end card is seen: inside the card's inner border, above the audience row
// (screen rows 160 on) and where the film gate is open, at the row the scene draws the card.
TEST(DatagenPictures, EveryLineOfTheEndCardsIsInView) {
  struct Case { const char* file; int card, screen_row; } const cases[] = {
      {"TEKMOR.PCX", 0, 1},  // the end credits draw it one row down
      {"REEL5.PCX", 5, 0}};
  const Image& gate = ByName("TULM.PCX");
  const Box room = IntertitleRoom(0, 160);
  for (const Case& c : cases) {
    const Image& card = ByName(c.file);
    const std::vector<LineInk> lines = EndCardLines(c.card);
    ASSERT_FALSE(lines.empty()) << c.file;
    for (const LineInk& line : lines) {
      SCOPED_TRACE(std::string(c.file) + ": " + line.text);
      const Box& b = line.ink;
      EXPECT_GE(b.x0, room.x0);
      EXPECT_LE(b.x1, room.x1);
      EXPECT_GE(b.y0, room.y0);
      EXPECT_LE(b.y1, room.y1);
      EXPECT_LE(b.y1 + c.screen_row, 160) << "under the audience row";
      int shut = 0, ink = 0;
      for (int y = std::max(b.y0, 0); y < std::min(b.y1, 200 - c.screen_row); ++y)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, 320); ++x) {
          shut += gate.at(x, y + c.screen_row) != 0;
          ink += card.at(x, y) >= 20;
        }
      EXPECT_EQ(shut, 0) << "pixels under the film gate";
      EXPECT_GT(ink, 0) << "the line is not painted where it is said to be";
    }
  }
}

TEST(DatagenPictures, TheMosaicSourceTilesSeamlessly) {
  const Image& im = ByName("ELEET.PCX");
  // The step across the wrap is no larger than a typical step between neighbours.
  long inner = 0, wrap = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 255; ++x) inner += std::abs(im.at(x, y) - im.at(x + 1, y));
    wrap += std::abs(im.at(255, y) - im.at(0, y));
  }
  EXPECT_LE(wrap, 2 * inner / 255 + 256);
  long inner_v = 0, wrap_v = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 255; ++y) inner_v += std::abs(im.at(x, y) - im.at(x, y + 1));
    wrap_v += std::abs(im.at(x, 255) - im.at(x, 0));
  }
  EXPECT_LE(wrap_v, 2 * inner_v / 255 + 256);
}

TEST(DatagenPictures, TheFilmRampStepsEvenlyFromBlackToWarmWhite) {
  const Palette& p = ShowPalette();
  EXPECT_EQ(p[0] + p[1] + p[2], 0);
  int last = 0;
  for (int i = 1; i < 40; ++i) {
    int luma = 299 * p[3 * i] + 587 * p[3 * i + 1] + 114 * p[3 * i + 2];
    EXPECT_GT(luma, last + 1000) << "index " << i << " is not a visible step up";
    last = luma;
  }
  EXPECT_GT(p[3 * 31], p[3 * 31 + 2]) << "the white is warm";
  // The show divides by 4: neighbouring film shades stay apart on the 6-bit DAC.
  for (int i = 1; i < 40; ++i)
    EXPECT_NE((p[3 * i] >> 2) + (p[3 * i + 1] >> 2) * 64 + (p[3 * i + 2] >> 2) * 4096,
              (p[3 * i - 3] >> 2) + (p[3 * i - 2] >> 2) * 64 + (p[3 * i - 1] >> 2) * 4096) << i;
}

TEST(DatagenPictures, TheGeneratorGivesTheSameBytesEveryTime) {
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const PictureSpec& s = Catalogue()[k];
    Bytes again = EncodePcx(s.paint(), ShowPalette());
    EXPECT_EQ(again, EncodePcx(Painted()[k], ShowPalette())) << s.file;
    EXPECT_EQ(again, ReadAll(DataPath(s.file))) << s.file << " differs from the build's data set";
  }
}

TEST(DatagenPictures, OurReaderSeesThePaintedPixels) {
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const Image& im = Painted()[k];
    Bitmap b(DataPath(Catalogue()[k].file).c_str(), 0);
    ASSERT_EQ(b.w, im.w);
    ASSERT_EQ(b.h, im.h);
    EXPECT_TRUE(std::equal(im.px.begin(), im.px.end(), b.buf)) << Catalogue()[k].file;
  }
}

std::string Python() { return std::system("test -x /usr/bin/python3") == 0 ? "/usr/bin/python3" : "python3"; }

// Runs `command` and returns its standard output.
Bytes Capture(const std::string& command) {
  Bytes out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  unsigned char buf[65536];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.insert(out.end(), buf, buf + n);
  pclose(p);
  return out;
}

TEST(DatagenPictures, PillowSeesTheSamePixelsAndPalette) {
  if (std::system((Python() + " -c 'import PIL' >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << "no Pillow";
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const Image& im = Painted()[k];
    std::string cmd = Python() + " -c \"import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                 "assert im.mode == 'P'\nsys.stdout.buffer.write(im.tobytes() + bytes(im.getpalette()[:768]))\" " +
                      DataPath(Catalogue()[k].file);
    Bytes got = Capture(cmd);
    Bytes want = im.px;
    want.insert(want.end(), ShowPalette().begin(), ShowPalette().end());
    EXPECT_EQ(got, want) << Catalogue()[k].file;
  }
}

TEST(DatagenPictures, ImageMagickSeesTheSameColours) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  const Palette& pal = ShowPalette();
  for (std::size_t k = 0; k < Catalogue().size(); ++k) {
    const Image& im = Painted()[k];
    Bytes got = Capture("convert " + DataPath(Catalogue()[k].file) + " -depth 8 rgb:- 2>/dev/null");
    Bytes want;
    for (std::uint8_t v : im.px) want.insert(want.end(), {pal[3 * v], pal[3 * v + 1], pal[3 * v + 2]});
    EXPECT_EQ(got, want) << Catalogue()[k].file;
  }
}

TEST(DatagenPictures, AMissingFontStopsWithItsPackageNamed) {
  EXPECT_EXIT(Letter("NoSuchFace-Regular.otf", 12, "x"), ::testing::ExitedWithCode(1),
              "font NoSuchFace-Regular.otf not found .*fonts-urw-base35");
}

TEST(DatagenPictures, TheContactSheetIsAPngOfEveryPicture) {
  std::string path = ::testing::TempDir() + "datagen_contact.png";
  ASSERT_TRUE(WriteContactSheet(path));
  Bytes png = ReadAll(path);
  ASSERT_GT(png.size(), 24u);
  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
  auto be32 = [&](int at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  // Four 320-wide pictures at twice their size side by side, and rows enough for all of them.
  EXPECT_GE(be32(16), 4 * 640);
  EXPECT_GE(be32(20), 6 * 400);
  std::remove(path.c_str());
}

TEST(DatagenPictures, AFolderThatCannotBeWrittenIsReportedNotIgnored) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(WritePictures(::testing::TempDir() + "no/such/folder"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

}  // namespace
