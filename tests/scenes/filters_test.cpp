// The worn-film filters: the packed softening, the lit rows, the dotted lines and scratches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/entry.h"
#include "platform/random.h"
#include "raster/line.h"
#include "raster/raster.h"
#include "scenes/filters.h"
#include "scenes/scenes.h"
#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/virtual/virtual.h"

namespace {

using Frame = std::vector<std::uint8_t>;

int At(const Frame& f, int x, int y) { return f[y * 320 + x]; }

// Soft as first written: one word after the other, the words read and written bytewise. The
// reference for the row-at-a-time version, which must match it byte for byte.
std::uint32_t RefLoad(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void RefStep(const std::uint8_t* lahde, std::uint8_t* kohde, int k) {
  const int p = 320 + 4 * k;
  std::uint32_t sum = RefLoad(lahde + p);
  sum += RefLoad(lahde + p + 1);
  sum += RefLoad(lahde + p - 1);
  sum += RefLoad(lahde + p - 320);
  sum += RefLoad(lahde + p + 320);
  sum += RefLoad(lahde + p - 319);
  sum += RefLoad(lahde + p + 319);
  sum += RefLoad(lahde + p + 321);
  const std::uint32_t v = (sum & 0xF8F8F8F8u) >> 3;
  for (int i = 0; i < 4; i++) kohde[p + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void SoftReference(const std::uint8_t* lahde, std::uint8_t* kohde) {
  for (int k = 1; k < 12800; k++) RefStep(lahde, kohde, k);
}

// Where Soft in place first differs from the reference on this input: "" when nowhere.
std::string InPlaceDifference(const Frame& input) {
  Frame want = input, got = input;
  SoftReference(want.data(), want.data());
  Soft(got.data(), got.data());
  const auto d = std::mismatch(want.begin(), want.end(), got.begin());
  if (d.first == want.end()) return "";
  const int at = static_cast<int>(d.first - want.begin());
  return "pixel (" + std::to_string(at % 320) + ", " + std::to_string(at / 320) + ") is " +
         std::to_string(*d.second) + ", the reference " + std::to_string(*d.first);
}

Frame RandomFrame(std::mt19937& random, int kind) {
  Frame f(64000);
  switch (kind) {
    case 0:  // any byte
      for (auto& v : f) v = static_cast<std::uint8_t>(random());
      break;
    case 1:  // the show's softened range with the lit rows' additions
      for (auto& v : f) v = static_cast<std::uint8_t>(random() % 36);
      break;
    default: {  // flat areas of a few colours, with edges and bright specks
      const std::uint8_t colours[4] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 32),
                                       255, 0};
      for (int i = 0; i < 64000; i++) f[i] = colours[(i / 320 / (1 + kind) + i % 320 / 7) % 4];
      for (int n = 0; n < 500; n++) f[random() % 64000] = static_cast<std::uint8_t>(random());
    }
  }
  return f;
}

// A frame whose in-place softening meets the rare case again and again: the sum of a word
// without its left pixel ends within 31 of a carry into its top pixel, so that the softened
// pixel on its left decides that top pixel. The reference runs word by word, and before a
// chosen word the four bytes below right of it (p + 321 .. p + 324, which nothing has read
// yet) are set to give the sum wanted; their weights in the sum form a triangle
// (1 + 2^8 + 2^16, 2^8 + 2^16 + 2^24, 2^16 + 2^24, 2^24), so any sum can be made.
Frame CarryEdgeFrame(std::mt19937& random, Frame f) {
  Frame work = f;
  const unsigned every = 1 + random() % 5;  // 1: every word, so the rare case comes in chains
  for (int k = 1; k < 12800; k++) {
    const int p = 320 + 4 * k;
    if (random() % every == 0) {
      const std::uint8_t* w = work.data();
      const std::uint32_t others = RefLoad(w + p) + RefLoad(w + p + 1) + (RefLoad(w + p - 1) & 0xFFFFFF00u) +
                                   RefLoad(w + p - 320) + RefLoad(w + p - 319) + w[p + 319] +
                                   w[p + 320] * 0x101u;
      const std::uint32_t want = static_cast<std::uint32_t>(random()) << 27 | (0x07FFFFFFu - random() % 31);
      std::uint32_t rest = want - others;
      const std::uint32_t weights[4] = {0x00010101u, 0x01010100u, 0x01010000u, 0x01000000u};
      for (int i = 0; i < 4; i++) {
        const std::uint32_t b = (rest >> (8 * i)) & 0xFF;
        rest -= b * weights[i];
        f[p + 321 + i] = work[p + 321 + i] = static_cast<std::uint8_t>(b);
      }
    }
    RefStep(work.data(), work.data(), k);
  }
  return f;
}

TEST(Soft, InPlaceMatchesTheWordByWordOrderOnRandomFrames) {
  for (unsigned seed = 0; seed < 3000; seed++) {
    std::mt19937 random(seed);
    const Frame f = RandomFrame(random, static_cast<int>(seed % 5));
    ASSERT_EQ(InPlaceDifference(f), "") << "seed " << seed << ", kind " << seed % 5;
  }
}

TEST(Soft, InPlaceMatchesTheWordByWordOrderWhereLeftPixelsCarry) {
  for (unsigned seed = 0; seed < 1000; seed++) {
    std::mt19937 random(seed);
    const Frame f = CarryEdgeFrame(random, RandomFrame(random, static_cast<int>(seed % 3)));
    ASSERT_EQ(InPlaceDifference(f), "") << "seed " << seed;
  }
}

TEST(Soft, BetweenBuffersMatchesTheWordByWordOrder) {
  // Apart, and overlapping in either direction (the source read after parts are written).
  std::mt19937 random(7);
  for (int shift : {0, 1, 3, 4, 319, 320, 321, 640, -1, -4, -320, -321}) {
    Frame buffer = RandomFrame(random, 0), want = buffer;
    buffer.resize(64000 * 3);
    want.resize(64000 * 3);
    const int from = 64000, to = 64000 + (shift == 0 ? 64000 : shift);
    SoftReference(want.data() + from, want.data() + to);
    Soft(buffer.data() + from, buffer.data() + to);
    ASSERT_EQ(buffer, want) << "target " << shift << " bytes after the source";
  }
}

// The pictures of the data set drawn as the scenes draw them, with their dotted lines.
TEST(Soft, InPlaceMatchesTheWordByWordOrderOnTheShowsPictures) {
  const std::filesystem::path data = HUMPPA_DATA_DIR;
  if (!std::filesystem::exists(data / "FAIJA.PCX")) GTEST_SKIP() << "no data set in " << data;
  BuildTables();
  int tried = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.path().extension() != ".PCX") continue;
    Bitmap picture(entry.path().string().c_str(), 0);
    for (int n = 0; n < 40; n++) {
      Frame f(64000, 0);
      picture.Ruudulle(n % 7 - 3, n % 5 - 2, f.data(), n % 2 ? -1 : 0);
      LisaaNoiseVert(f.data(), n * 37);
      ASSERT_EQ(InPlaceDifference(f), "") << entry.path().filename() << " frame " << n;
      tried++;
    }
  }
  EXPECT_GT(tried, 400);
}

// Every frame the seven scenes show, softened again as an input of its own.
class FrameCatcher : public VirtualBackend::Observer {
public:
  void ScreenChanged(VirtualBackend&, ScreenChange what, int) override {
    if (what != ScreenChange::kFrame) return;
    frames++;
    const std::string d = InPlaceDifference(Frame(machine.frame, machine.frame + 64000));
    if (!d.empty() && first.empty()) first = "frame " + std::to_string(frames) + ": " + d;
  }
  int frames = 0;
  std::string first;
};

TEST(Soft, InPlaceMatchesTheWordByWordOrderOnEveryFrameOfTheScenes) {
  const std::filesystem::path data = HUMPPA_DATA_DIR;
  if (!std::filesystem::exists(data / "FAIJA.PCX")) GTEST_SKIP() << "no data set in " << data;
  VirtualBackend vm;
  FrameCatcher catcher;
  vm.Attach(catcher);
  UseBackend(&vm);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(data);
  BuildTables();
  InitTimer(24);
  alkuload();
  for (void (*scene)() : {AlkuKuvat, FaijanMatka, Eleet, LehmaEfu, KoneEfu, PlasmaEfu, EndCredit}) scene();
  deletememory();
  std::filesystem::current_path(before);
  UseBackend(&DefaultVirtualBackend());
  EXPECT_EQ(catcher.first, "");
  EXPECT_GE(catcher.frames, 2460);
}

TEST(Soft, ConstantFrameKeepsItsColour) {
  for (int c : {0, 1, 8, 17, 31}) {
    Frame f(64000, static_cast<std::uint8_t>(c));
    Soft(f.data(), f.data());
    for (int i = 0; i < 64000; i++) ASSERT_EQ(f[i], c) << "colour " << c << " byte " << i;
  }
}

TEST(Soft, WritesExactlyRowOneColumnFourToRowOneSixty) {
  // From a separate source: the written bytes are 324..51519, nothing else of the target.
  Frame source(64000, 16), target(64000, 77);
  Soft(source.data(), target.data());
  for (int i = 0; i < 64000; i++) {
    const bool written = i >= 324 && i <= 51519;
    ASSERT_EQ(target[i], written ? 16 : 77) << "byte " << i;
  }
}

TEST(Soft, SinglePixelOfEightInPlace) {
  // The pixels below the point read the already softened 1 above them and average to 0.
  Frame f(64000, 0);
  f[100 * 320 + 100] = 8;
  Soft(f.data(), f.data());
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const bool lit = (y == 99 || y == 100) && x >= 99 && x <= 101;
      ASSERT_EQ(At(f, x, y), lit ? 1 : 0) << x << "," << y;
    }
}

TEST(Soft, OverflowOfAByteRaisesThePixelToItsRight) {
  // Output pixel (100, 100) sums to 256: its byte wraps to 0 and the carry makes the 7 of
  // pixel (101, 100) an 8. A per-pixel average would give 32 and 0.
  Frame source(64000, 0), target(64000, 0);
  source[100 * 320 + 99] = 255;
  source[101 * 320 + 99] = 1;
  source[100 * 320 + 102] = 7;
  Soft(source.data(), target.data());
  EXPECT_EQ(At(target, 100, 100), 0);
  EXPECT_EQ(At(target, 101, 100), 1);
}

TEST(Soft, UpperLeftNeighbourIsNoSample) {
  Frame source(64000, 0), target(64000, 0);
  source[99 * 320 + 99] = 8;  // upper left of (100, 100)
  Soft(source.data(), target.data());
  EXPECT_EQ(At(target, 100, 100), 0);
  EXPECT_EQ(At(target, 98, 98), 1) << "it is the lower right sample of (98, 98)";
}

// The draws LisaaNoise will make from a given point of the sequence: two (index, row) pairs.
struct Replacement { int index; int offset; };
std::vector<Replacement> NextReplacements(int burn) {
  ResetRandom();
  for (int n = 0; n < burn; n++) NextRandom();
  std::vector<Replacement> r;
  for (int n = 0; n < 2; n++) {
    const int i = NextRandom() % 30;
    r.push_back({i, (NextRandom() % 160) * 320});
  }
  return r;
}

TEST(LisaaNoise, ReplacesTwoRowsThenLightsEachNamedRow) {
  // Choose a point of the sequence whose replacements leave indices 0, 1 and 3 alone.
  int burn = 0;
  std::vector<Replacement> rep;
  for (;; burn++) {
    rep = NextReplacements(burn);
    auto spared = [&](int i) { return rep[0].index != i && rep[1].index != i; };
    if (spared(0) && spared(1) && spared(3)) break;
  }
  // Row 10 is named by indices 0 and 1, row 20 by index 3 (adds 4); the others name rows
  // 100 and up, one each, away from the rows of the replacements.
  for (int i = 0; i < 30; i++) nk[i] = (100 + i) * 320;
  nk[0] = nk[1] = 10 * 320;
  nk[3] = 20 * 320;
  Frame f(64000, 50);
  f[20 * 320 + 7] = 254;
  std::vector<int> before(nk, nk + 30);

  ResetRandom();
  for (int n = 0; n < burn; n++) NextRandom();
  LisaaNoise(f.data(), 12345);

  for (const Replacement& r : rep) before[r.index] = r.offset;
  for (int i = 0; i < 30; i++) EXPECT_EQ(nk[i], before[i]) << "nk[" << i << "]";

  std::vector<int> added(200, 0);
  for (int i = 0; i < 30; i++) added[nk[i] / 320] += i % 4 + 1;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const int want = (y == 20 && x == 7) ? (254 + 4) % 256 : 50 + added[y];
      ASSERT_EQ(At(f, x, y), want) << x << "," << y;
    }
  EXPECT_EQ(At(f, 0, 10), 53) << "a row named twice gets 1 + 2";
  EXPECT_EQ(At(f, 7, 20), 2) << "254 lit by 4 wraps to 2";
}

class LisaaNoiseVertTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTables();
    saved = {LEFTX, RIGHTX, UPY, DOWNY};
  }
  void TearDown() override {
    LEFTX = saved[0];
    RIGHTX = saved[1];
    UPY = saved[2];
    DOWNY = saved[3];
  }
  std::vector<int> saved;
};

TEST_F(LisaaNoiseVertTest, DottedColumnsAtFrameZero) {
  // A window no scratch can reach (their columns stop at 318) leaves the dotted lines alone.
  LEFTX = RIGHTX = 319;
  UPY = DOWNY = 199;
  ResetRandom();
  const int random = NextRandom() % 320;
  ResetRandom();
  Frame f(64000, 99);
  LisaaNoiseVert(f.data(), 0);
  const std::vector<int> columns = {70, 30, random, 50, 150, 20};
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) {
      const bool dotted = std::count(columns.begin(), columns.end(), x) && y >= 2 && y <= 160 &&
                          y % 2 == 0;
      ASSERT_EQ(At(f, x, y), dotted ? 0 : 99) << x << "," << y;
    }
}

TEST_F(LisaaNoiseVertTest, ColumnsFollowTheSineOfTheFrame) {
  LEFTX = RIGHTX = 319;
  UPY = DOWNY = 199;
  for (int raami : {1, 100, 255, 256, 700, 2511}) {
    auto s = [](int n) { return Sin[n % 1024]; };
    const std::vector<int> want = {(s(raami) >> 2) + 70,         30,
                                   std::abs(s(raami)) % 30 + 50, std::abs(s(2 * raami)) % 45 + 70,
                                   std::abs(s(3 * raami)) % 35 + 150, std::abs(s(raami >> 1)) % 70 + 20};
    ResetRandom();
    const int random = NextRandom() % 320;
    ResetRandom();
    Frame f(64000, 99);
    LisaaNoiseVert(f.data(), raami);
    for (int x = 0; x < 320; x++) {
      const bool dotted = std::count(want.begin(), want.end(), x) || x == random;
      ASSERT_EQ(At(f, x, 2), dotted ? 0 : 99) << "raami " << raami << " column " << x;
      ASSERT_EQ(At(f, x, 160), dotted ? 0 : 99) << "raami " << raami << " column " << x;
      ASSERT_EQ(At(f, x, 161), 99);
    }
  }
}

TEST_F(LisaaNoiseVertTest, ScratchesComeFromTheDrawsAndStayInTheWindow) {
  struct Window { int left, right, up, down; };
  for (const Window w : {Window{0, 319, 1, 159}, Window{100, 200, 40, 90}}) {
    LEFTX = w.left;
    RIGHTX = w.right;
    UPY = w.up;
    DOWNY = w.down;
    // The 22 draws of a call: one dotted column, then seven for each of three scratches.
    ResetRandom();
    std::vector<int> d(23);
    for (int& r : d) r = NextRandom();
    ResetRandom();
    Frame f(64000, 99);
    LisaaNoiseVert(f.data(), 0);
    EXPECT_EQ(NextRandom(), d[22]) << "exactly 22 draws";

    const std::vector<int> dotted = {70, 30, d[0] % 320, 50, 150, 20};
    int x1[3], y1[3], x2[3], y2[3];
    for (int s = 0; s < 3; s++) {
      const int* r = &d[1 + 7 * s];
      const int cx = r[0] % 280 + 20, cy = r[1] % 120 + 20;
      y2[s] = cy + r[3] % 40 - 20;
      x2[s] = cx + r[4] % 40 - 20;
      y1[s] = cy + r[5] % 40 - 20;
      x1[s] = cx + r[6] % 40 - 20;
    }
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) {
        const int v = At(f, x, y);
        if (v == 99 || (v == 0 && std::count(dotted.begin(), dotted.end(), x))) continue;
        ASSERT_TRUE(v >= 8 && v <= 23) << x << "," << y << " colour " << v;
        ASSERT_TRUE(x >= w.left && x <= w.right && y >= w.up && y <= w.down) << x << "," << y;
        bool inBox = false;
        for (int s = 0; s < 3; s++)
          inBox |= x >= std::min(x1[s], x2[s]) && x <= std::max(x1[s], x2[s]) &&
                   y >= std::min(y1[s], y2[s]) && y <= std::max(y1[s], y2[s]);
        ASSERT_TRUE(inBox) << x << "," << y;
      }
    // The last scratch is drawn over the others: its end points inside the window are its own.
    const int colour = d[1 + 14 + 2] % 16 + 8;
    for (auto [x, y] : {std::pair{x1[2], y1[2]}, std::pair{x2[2], y2[2]}}) {
      if (x >= w.left && x <= w.right && y >= w.up && y <= w.down) {
        EXPECT_EQ(At(f, x, y), colour) << x << "," << y;
      }
    }
  }
}

}  // namespace
