// The picture reader: the header fields it takes, the run-length rule, the end of the file,
// the bare run-length file, and the stops for a missing file and an absurd size.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "bitmap/bitmap.h"
#include "tests/bitmap/pcx_fixture.h"
#include "tests/support/program_end.h"

using fixture::Bytes;

namespace {

// A PCX file of w x h whose pixel bytes (from byte 128) are `coded`, as they are.
Bytes RawPcx(int w, int h, const Bytes& coded) {
  Bytes out(128 + coded.size(), 0);
  out[8] = (w - 1) & 255;
  out[9] = (w - 1) >> 8;
  out[10] = (h - 1) & 255;
  out[11] = (h - 1) >> 8;
  std::copy(coded.begin(), coded.end(), out.begin() + 128);
  return out;
}

Bytes Pixels(const Bitmap& b) { return Bytes(b.buf, b.buf + b.w * b.h); }

struct DecodeCase {
  const char* name;
  int w, h;
  Bytes coded;
  Bytes expected;
};

}  // namespace

TEST(PcxReader, DecodesRuns) {
  const DecodeCase cases[] = {
      {"0xC0 is one pixel of colour 192", 2, 1, {0xC0, 0x05}, {192, 5}},
      {"0xC1 0x00 is one pixel of colour 0", 2, 1, {0xC1, 0x00, 0x07}, {0, 7}},
      {"0xFF v is 63 pixels of v", 64, 1, {0xFF, 0x09, 0x03}, [] {
         Bytes e(63, 9);
         e.push_back(3);
         return e;
       }()},
      {"plain bytes up to 0xBF", 3, 1, {0x00, 0x7F, 0xBF}, {0, 127, 191}},
      {"runs cross the rows: the stream is continuous", 3, 2, {0xC4, 0x01, 0x02, 0x03},
       {1, 1, 1, 1, 2, 3}},
      {"a run past the last pixel is cut there", 2, 2, {0x01, 0xC5, 0x08, 0x02}, {1, 8, 8, 8}},
      {"a truncated file is filled with 255", 2, 2, {0x04}, {4, 255, 255, 255}},
      {"a run marker as the last byte runs 255", 4, 1, {0x01, 0xC2}, {1, 255, 255, 255}},
      {"no pixel bytes at all", 3, 1, {}, {255, 255, 255}},
  };
  fixture::Folder dir;
  for (const auto& c : cases) {
    fixture::Write("T.PCX", RawPcx(c.w, c.h, c.coded));
    Bitmap b("T.PCX", 0);
    ASSERT_EQ(b.w, c.w) << c.name;
    ASSERT_EQ(b.h, c.h) << c.name;
    EXPECT_EQ(Pixels(b), c.expected) << c.name;
  }
}

TEST(PcxReader, TakesOnlyXmaxYmaxAndByte128) {
  fixture::Folder dir;
  // Header fields the reader ignores, set to nonsense: Xmin, Ymin, planes, bytes per line.
  Bytes file = RawPcx(320, 200, {0xC5, 0x11});
  file[4] = 7;    // Xmin
  file[6] = 3;    // Ymin
  file[65] = 4;   // planes
  file[66] = 1;   // bytes per line
  file[3] = 1;    // bits per pixel
  fixture::Write("T.PCX", file);
  Bitmap b("T.PCX", 0);
  EXPECT_EQ(b.w, 320);
  EXPECT_EQ(b.h, 200);
  Bytes expected(64000, 255);
  for (int i = 0; i < 5; i++) expected[i] = 0x11;
  EXPECT_EQ(Pixels(b), expected);
}

TEST(PcxReader, ReadsTheBareRunLengthFile) {
  fixture::Folder dir;
  fixture::Write("T.RLE", {2, 0, 1, 0, 0xC3, 0x06, 0xC0, 0x01, 0x02});
  Bitmap b("T.RLE", 1);
  ASSERT_EQ(b.w, 3);
  ASSERT_EQ(b.h, 2);
  EXPECT_EQ(Pixels(b), (Bytes{6, 6, 6, 192, 1, 2}));
}

TEST(PcxReader, HeaderOnlyFileIsAllWhite) {
  fixture::Folder dir;
  fixture::Write("T.PCX", RawPcx(5, 3, {}));
  Bitmap b("T.PCX", 0);
  EXPECT_EQ(Pixels(b), Bytes(15, 255));
}

TEST(PcxReader, CountsItsPixels) {
  fixture::Folder dir;
  fixture::Write("T.PCX", RawPcx(320, 200, {}));
  const std::int32_t before = BytesReserved;
  auto* b = new Bitmap("T.PCX", 0);
  EXPECT_EQ(BytesReserved, before + 64000);
  EXPECT_GE(LargestReserved, before + 64000);
  delete b;
  EXPECT_EQ(BytesReserved, before);
  EXPECT_GE(LargestReserved, before + 64000);
}

// The death tests look at what the show prints on its text screen, echoed to standard output.
#define EXPECT_STOP(statement, code, pattern) \
  EXPECT_EXIT(AsProgram([&] { dup2(2, 1); statement; }), ::testing::ExitedWithCode(code), pattern)

// A special file is refused at once, as a missing one: a FIFO would block the open until a
// writer came, a device might never end.
TEST(PcxReaderDeathTest, MissingFileStopsWithTheShowsMessage) {
  struct Case {
    const char* name;
    const char* make;  // shell words that put EIOLE.PCX in place, or null
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"a FIFO", "mkfifo EIOLE.PCX"},
      {"a folder", "mkdir EIOLE.PCX"},
      {"a device", "ln -s /dev/zero EIOLE.PCX"},
  };
  for (const Case& c : cases) {
    fixture::Folder dir;
    if (c.make) {
      ASSERT_EQ(std::system(c.make), 0) << c.name;
    }
    EXPECT_STOP(Bitmap("EIOLE.PCX", 0), 1, "^Virhe tiedoston avauksessa: Tiedostoa EIOLE\\.PCX ei löydy!\n$") << c.name;
  }
}

TEST(PcxReaderDeathTest, AbsurdSizesStopAsOutOfMemory) {
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes huge(12, 0);
  huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
  const Case cases[] = {
      {"an empty file reads as 65536 x 65536", {}},
      {"a 12-byte header of 65536 x 65536", huge},
      {"one pixel row beyond the limit", RawPcx(8192, 8193, {})},
  };
  fixture::Folder dir;
  for (const auto& c : cases) {
    fixture::Write("T.PCX", c.file);
    EXPECT_STOP(Bitmap("T.PCX", 0), 1, "^Musti kusee!\n$") << c.name;
  }
}

TEST(PcxReader, LoadsThePictureAtTheLimit) {
  fixture::Folder dir;
  fixture::Write("T.PCX", RawPcx(8192, 8192, {0xC2, 0x03}));
  Bitmap b("T.PCX", 0);
  ASSERT_EQ(static_cast<std::int64_t>(b.w) * b.h, kMostPixels);
  EXPECT_EQ(b.buf[1], 3);
  EXPECT_EQ(b.buf[kMostPixels - 1], 255);
}

// The reader takes the file in blocks of 64 KiB from byte 128: a run whose value byte lies in
// the next block, and plain pixels on either side of the seam, decode as anywhere else.
TEST(PcxReader, RunsAcrossTheReadersBlocks) {
  const struct {
    const char* name;
    std::size_t marker;  // offset of the run marker in the pixel bytes
  } cases[] = {{"marker last in a block", 65535}, {"marker and value before the seam", 65534},
               {"marker first in a block", 65536}};
  fixture::Folder dir;
  for (const auto& c : cases) {
    Bytes coded(c.marker, 1);
    coded.insert(coded.end(), {0xC5, 0x09, 0x02});
    Bytes expected(c.marker, 1);
    expected.insert(expected.end(), {9, 9, 9, 9, 9, 2});
    if (expected.size() % 2) {  // two rows, as a width fits in 16 bits
      coded.push_back(3);
      expected.push_back(3);
    }
    fixture::Write("T.PCX", RawPcx(static_cast<int>(expected.size() / 2), 2, coded));
    Bitmap b("T.PCX", 0);
    EXPECT_EQ(Pixels(b), expected) << c.name;
  }
}
