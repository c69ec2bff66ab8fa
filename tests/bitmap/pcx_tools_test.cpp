// PCX files of the world: 8-bit pictures written at test time by ImageMagick, Pillow and netpbm
// load pixel for pixel, and Paletti takes their palettes. With an odd width a writer may pad
// its lines; the reader takes the stream as continuous, and the test shows where the padding
// lands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bitmap/bitmap.h"
#include "driver/screen.h"
#include "tests/bitmap/pcx_fixture.h"

using fixture::Bytes;

namespace {

// The Debian interpreter, whose Pillow is the distribution's, before any other on the path.
std::string Python() {
  return std::system("test -x /usr/bin/python3") == 0 ? "/usr/bin/python3" : "python3";
}

struct Writer {
  const char* name;
  std::string present;  // a shell test: exit 0 when the tool is installed
  std::string command;  // writes out.pcx from src.ppm (RGB) or idx.raw + pal.raw (indices)
};

std::vector<Writer> Writers() {
  const std::string py = Python();
  return {
      {"ImageMagick", "command -v convert >/dev/null 2>&1",
       "convert src.ppm -type Palette PCX:out.pcx 2>err.txt"},
      {"Pillow", py + " -c 'import PIL' >/dev/null 2>&1",
       py + " -c \"from PIL import Image\n"
            "import sys\n"
            "w, h = int(sys.argv[1]), int(sys.argv[2])\n"
            "im = Image.frombytes('P', (w, h), open('idx.raw', 'rb').read())\n"
            "im.putpalette(open('pal.raw', 'rb').read())\n"
            "im.save('out.pcx')\" "},
      {"netpbm", "command -v ppmtopcx >/dev/null 2>&1", "ppmtopcx -8bit src.ppm >out.pcx 2>err.txt"},
  };
}

// The source picture: runs of one colour in every third row, a spread of all 256 colours in
// the others (0xC0 and up among them); colour k is (k, 7k mod 256, 255 - k), all different.
int Index(int x, int y) { return y % 3 == 0 ? x / 6 : (x * 5 + y * 11 + 200) % 256; }
int Red(int k) { return k; }
int Green(int k) { return k * 7 % 256; }
int Blue(int k) { return 255 - k; }

void WriteSource(int w, int h) {
  std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  Bytes rgb(ppm.begin(), ppm.end()), idx, pal(768);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int k = Index(x, y);
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(Red(k)), static_cast<std::uint8_t>(Green(k)),
                             static_cast<std::uint8_t>(Blue(k))});
      idx.push_back(static_cast<std::uint8_t>(k));
    }
  for (int k = 0; k < 256; k++) {
    pal[3 * k] = static_cast<std::uint8_t>(Red(k));
    pal[3 * k + 1] = static_cast<std::uint8_t>(Green(k));
    pal[3 * k + 2] = static_cast<std::uint8_t>(Blue(k));
  }
  fixture::Write("src.ppm", rgb);
  fixture::Write("idx.raw", idx);
  fixture::Write("pal.raw", pal);
}

void CheckWriter(const Writer& writer, int w, int h) {
  fixture::Folder dir;
  WriteSource(w, h);
  std::string command = writer.command;
  if (std::string(writer.name) == "Pillow") command += std::to_string(w) + " " + std::to_string(h);
  ASSERT_EQ(std::system(command.c_str()), 0) << writer.name << " failed: " << command;
  const Bytes file = fixture::Read("out.pcx");
  ASSERT_GT(file.size(), 128u + 769u) << writer.name;
  ASSERT_EQ(file[file.size() - 769], 0x0C) << writer.name << ": no 256-colour palette";
  ASSERT_EQ(file[65], 1) << writer.name << ": not a single plane";
  const int bpl = file[66] + 256 * file[67];
  const std::uint8_t* pal = file.data() + file.size() - 768;

  Bitmap b("out.pcx", 0);
  ASSERT_EQ(b.w, w) << writer.name;
  ASSERT_EQ(b.h, h) << writer.name;
  // Pixel k of the picture is byte k of the decoded stream, whose lines are bpl long.
  int padding = 0;
  for (int k = 0; k < w * h; k++) {
    int x = k % bpl, y = k / bpl;
    if (x >= w) {
      padding++;
      continue;
    }
    int c = b.buf[k], want = Index(x, y);
    ASSERT_EQ(pal[3 * c], Red(want)) << writer.name << " " << w << " x " << h << " at stream " << x << "," << y;
    ASSERT_EQ(pal[3 * c + 1], Green(want)) << writer.name << " at " << x << "," << y;
    ASSERT_EQ(pal[3 * c + 2], Blue(want)) << writer.name << " at " << x << "," << y;
  }
  if (bpl == w) {
    EXPECT_EQ(padding, 0);
  } else {
    // The padding bytes shift every later line: the picture's row 1 starts with the pad.
    EXPECT_GT(padding, 0) << writer.name;
    std::cout << "  " << writer.name << " pads " << w << "-pixel lines to " << bpl
              << " bytes: read as one stream, row j of the picture starts " << bpl - w
              << " x j pixels further along the source\n";
  }

  Paletti("out.pcx");
  for (int i = 0; i < 768; i++) ASSERT_EQ(paletti[i], pal[i] / 4) << writer.name << " palette byte " << i;
}

// Runs CheckWriter on a w x h picture for every writer that is installed.
void CheckInstalledWriters(int w, int h) {
  int tried = 0;
  for (const auto& writer : Writers()) {
    if (std::system(writer.present.c_str()) != 0) {
      std::cout << "  skipped " << writer.name << ": not installed\n";
      continue;
    }
    tried++;
    CheckWriter(writer, w, h);
  }
  if (!tried) GTEST_SKIP() << "none of ImageMagick, Pillow and netpbm is installed";
}

}  // namespace

TEST(PcxWriters, IndependentFilesLoadPixelForPixel) { CheckInstalledWriters(40, 24); }

TEST(PcxWriters, OddWidthsAreReadAsOneStream) { CheckInstalledWriters(37, 5); }
