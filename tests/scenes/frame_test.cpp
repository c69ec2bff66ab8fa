// The scene frame: flicker sprite, figure, bubble table, strip rows, throw, pig, captions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmap/bitmap.h"
#include "driver/assets.h"
#include "driver/screen.h"
#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "scenes/frame.h"

namespace {

// Every picture the decoration draws, each a solid block of its own colour, so a pixel of the
// frame tells which picture covers it.
constexpr int kAijat = 100;  // aijat[k] has colour 100 + k
// The colour groups must not overlap, or a pixel would not tell its picture: aijat takes 100..117,
// kuplat 130..139, and the three single pictures have 150, 160 and 161.
constexpr int kKuplat = 130; // kuplat[i] has colour 130 + i
constexpr int kStrip = 150;
constexpr int kSika = 160;
constexpr int kNof = 161;

// The corners passed to Bitmap are inclusive, hence w - 1 and h - 1. The static scratch buffer is
// refilled by every call, so the pictures keep separate colours only as long as the constructor
// copies the pixels.
Bitmap* Solid(int w, int h, int colour) {
  static std::uint8_t scratch[64000];
  std::memset(scratch, colour, sizeof scratch);
  return new Bitmap(0, 0, w - 1, h - 1, scratch);
}

// Points puskuri at a buffer the tests can read and resets the globals that Quake carries from
// call to call, so each test starts from the same state whatever ran before it.
class Decoration : public ::testing::Test {
protected:
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(64000, 0);
  std::uint8_t* savedPuskuri = nullptr;

  void SetUp() override {
    savedPuskuri = puskuri;
    puskuri = frame.data();
    // The expected far corners in the tests follow from these sizes: a 30 by 10 sprite ends at x +
    // 29, y + 9, and the 40 by 20 figure at (0, 140) ends at (39, 159).
    for (int k = 0; k < 3; k++) aijat[k] = Solid(80, 30, kAijat + k);
    for (int k = 3; k < 8; k++) aijat[k] = Solid(40, 20, kAijat + k);
    for (int k = 8; k < 14; k++) aijat[k] = Solid(30, 10, kAijat + k);
    for (int k = 14; k < 18; k++) aijat[k] = Solid(20, 20, kAijat + k);
    const int bw[10] = {112, 128, 39, 66, 116, 74, 61, 119, 81, 126};
    const int bh[10] = {48, 50, 27, 25, 44, 32, 29, 54, 34, 48};
    for (int i = 0; i < 10; i++) kuplat[i] = Solid(bw[i], bh[i], kKuplat + i);
    alasiivu = Solid(320, 40, kStrip);
    sika = Solid(20, 20, kSika);
    nof = Solid(40, 20, kNof);
    efk = efx = efy = eft = 0;
    // A popx of -1 means that no throw is running; any other value makes Quake carry one on.
    popx = -1;
    popy = popsx = popsy = popz = 0;
    for (int i = 0; i < 4; i++) cornx[i] = corny[i] = cornsx[i] = cornsy[i] = 0;
    fullpuskuri = 0;
    frameja = 0;
    ResetRandom();
  }

  void TearDown() override {
    for (int k = 0; k < 18; k++) delete aijat[k], aijat[k] = nullptr;
    for (int i = 0; i < 10; i++) delete kuplat[i], kuplat[i] = nullptr;
    delete alasiivu;
    delete sika;
    delete nof;
    alasiivu = sika = nof = nullptr;
    // The frame vector dies with the fixture, so puskuri must not be left pointing into it.
    puskuri = savedPuskuri;
    fullpuskuri = 0;
    frameja = 0;
  }

  int At(int x, int y) const { return frame[y * 320 + x]; }
  // Scans the whole frame, so a picture that is completely drawn over counts as not shown.
  bool Shows(int colour) const {
    for (std::uint8_t b : frame)
      if (b == colour) return true;
    return false;
  }
  bool ShowsFlicker() const {
    for (int k = 8; k < 14; k++)
      if (Shows(kAijat + k)) return true;
    return false;
  }
  // Quake draws on top of what is there, so without this a picture of an earlier call would still
  // count as shown.
  void Clear() { std::fill(frame.begin(), frame.end(), 0); }
};

TEST_F(Decoration, FlickerSpriteAppearsOnTheFourthCallAndKeepsItsRhythm) {
  // The draws of the first three calls are the jitter only; the fourth chooses the sprite.
  std::vector<int> d(12);
  // Two jitter draws in each of the first three calls use d[0..5]. The fourth takes d[6..9] for
  // count, x, y and sprite, in that order, and then d[10] and d[11] for its own jitter.
  for (int& r : d) r = NextRandom();
  ResetRandom();
  for (int call = 1; call <= 3; call++) {
    Clear();
    Quake(1, 0);
    EXPECT_FALSE(ShowsFlicker()) << "call " << call;
  }
  Clear();
  Quake(1, 0);
  const int count = d[6] % 10 + 5;
  // The jitter division truncates toward zero: remainders 0 and 1 give -1, 2 to 4 give 0, 5 and 6
  // give 1. It already applies on the call that chooses the sprite.
  const int x = d[7] % 30 + 10 + (d[10] % 7 - 3) / 2;
  const int y = d[8] % 20 + 120 + (d[11] % 7 - 3) / 2;
  const int sprite = d[9] % 6 + 8;
  EXPECT_EQ(efk, count);
  EXPECT_EQ(eft, sprite);
  EXPECT_EQ(At(x, y), kAijat + sprite);
  EXPECT_EQ(At(x + 29, y + 9), kAijat + sprite);

  // Shown on `count` calls in all, then hidden on four, then the next one is chosen.
  for (int call = 2; call <= count; call++) {
    // Starts at 2 because the choosing call above was the first of the `count` shown calls.
    Clear();
    Quake(1, 0);
    EXPECT_TRUE(ShowsFlicker()) << "shown call " << call;
  }
  for (int call = 1; call <= 4; call++) {
    Clear();
    Quake(1, 0);
    EXPECT_FALSE(ShowsFlicker()) << "hidden call " << call;
  }
  Clear();
  Quake(1, 0);
  EXPECT_TRUE(ShowsFlicker());
  // A fresh count is a remainder of 10 plus 5, so 5 is its least value.
  EXPECT_GE(efk, 5);
}

TEST_F(Decoration, JitterMovesTheSpriteByOneAtMost) {
  efk = 100;  // keep the chosen sprite for the next 100 calls
  efx = 20;
  efy = 130;
  for (int call = 0; call < 100; call++) {
    const int x = efx, y = efy;
    Quake(1, 0);
    ASSERT_LE(std::abs(efx - x), 1);
    ASSERT_LE(std::abs(efy - y), 1);
  }
}

TEST_F(Decoration, FigureFollowsThePacingCounter) {
  struct Case { int frameja; int picture; };
  // k = (frameja / 2) % 9 shows aijat[3 + |k - 4|]: 7 6 5 4 3 4 5 6 7, two frames each.
  const Case cases[] = {{0, 7}, {1, 7}, {2, 6}, {7, 4}, {8, 3}, {9, 3}, {10, 4},
                        {16, 7}, {17, 7}, {18, 7}, {19, 7}, {20, 6}, {36, 7}};
  // Frame 7 gives k = 3 and picture 3 + 1 = 4. Frames 16 and 17 have k = 8, frames 18 and 19 wrap
  // to k = 0, and both give picture 7, so it stays for four frames where the cycle closes.
  for (const Case& c : cases) {
    Clear();
    frameja = c.frameja;
    Quake(3, 0);
    EXPECT_EQ(At(0, 140), kAijat + c.picture) << "frameja " << c.frameja;
    EXPECT_EQ(At(39, 159), kAijat + c.picture) << "frameja " << c.frameja;
  }
}

TEST_F(Decoration, BubblesShowWithinTheirBoundsBothIncluded) {
  for (int i = 0; i < 10; i++) {
    struct Probe { int sincebeg; bool shown; };
    const Probe probes[] = {{text_beg[i] - 1, false}, {text_beg[i], true},
                            {text_end[i], true}, {text_end[i] + 1, false}};
    for (const Probe& p : probes) {
      Clear();
      // A row may start a throw or ask for full frames; both are cleared so that one probe cannot
      // affect the next.
      popx = -1;
      fullpuskuri = 0;
      Quake(text_scene[i], p.sincebeg);
      EXPECT_EQ(At(text_x[i], text_y[i]) == kKuplat + i, p.shown)
          << "row " << i << " sincebeg " << p.sincebeg;
    }
  }
}

TEST_F(Decoration, ScenesWithoutRowsGetOnlyTheFigureAndSprite) {
  for (int scene : {1, 3}) {
    for (int sincebeg = -30; sincebeg < 600; sincebeg++) {
      Clear();
      Quake(scene, sincebeg);
      for (int i = 0; i < 10; i++) ASSERT_FALSE(Shows(kKuplat + i)) << scene << " " << sincebeg;
      ASSERT_FALSE(Shows(kStrip));
      ASSERT_EQ(fullpuskuri, 0);
    }
  }
}

TEST_F(Decoration, StripRowsAskForFullFramesAndPutTheStripBackAfter) {
  // Row 3 (scene 6, frames 35..50) with aijat[1]; row 2 (scene 7, frames 10..30) with aijat[2].
  struct Case { int scene, last, character; };
  for (const Case c : {Case{6, 50, 1}, Case{7, 30, 2}}) {
    Clear();
    Quake(c.scene, c.last);
    EXPECT_EQ(fullpuskuri, 2) << "scene " << c.scene;
    EXPECT_EQ(At(0, 160), kStrip);
    EXPECT_EQ(At(120, 161), kAijat + c.character);
    // Each SmallPuskuri call uses up one of the full copies asked for: fullpuskuri is 2 here and 0
    // after the second call. Quake and SmallPuskuri must therefore alternate as they do in a
    // scene.
    SmallPuskuri();
    EXPECT_EQ(machine.frame[199 * 320 + 319], kStrip) << "full copy while the row is active";

    // The first frame after: the clean strip, still presented in full.
    Clear();
    Quake(c.scene, c.last + 1);
    EXPECT_EQ(At(0, 160), kStrip);
    EXPECT_EQ(At(120, 161), kStrip);
    // Wiped so that a strip pixel found below can only come from this copy, not from the full copy
    // before it.
    std::memset(machine.frame, 0, sizeof machine.frame);
    SmallPuskuri();
    EXPECT_EQ(fullpuskuri, 0);
    EXPECT_EQ(machine.frame[161 * 320 + 120], kStrip) << "the clean strip reaches the screen";

    // The next: only the scene area reaches the screen.
    Clear();
    Quake(c.scene, c.last + 2);
    EXPECT_EQ(At(0, 199), 0);
    std::memset(machine.frame, 0, sizeof machine.frame);
    // The frame is blank here, so a marker in its last row is needed to tell a copy of 160 rows
    // from a copy of all 200.
    frame[199 * 320] = 7;
    SmallPuskuri();
    EXPECT_EQ(machine.frame[199 * 320], 0) << "160 rows only";
    popx = -1;
  }
}

TEST_F(Decoration, ThrowClimbsBurstsAndFallsOutOnce) {
  // Row 2 starts the throw on the plasma's frames 10..30; a running throw is not restarted.
  int call = 0;
  for (int sincebeg = 10; sincebeg <= 30; sincebeg++) {
    Quake(7, sincebeg);
    call++;
  }
  // popz starts at -30 and rises by one per call, so 21 calls leave -9 and nine more reach 0, the
  // burst.
  EXPECT_EQ(popz, -30 + 21);
  while (popz != 0) {
    Clear();
    // Frame 40 lies outside row 2, so the running throw goes on without a new activation.
    Quake(7, 40);
    call++;
  }
  EXPECT_EQ(call, 30) << "the object bursts on the thirtieth drawn frame";
  // Positions and speeds are 16.16 fixed point, so the shift gives whole pixels.
  EXPECT_EQ(popx >> 16, 157);
  EXPECT_EQ(popy >> 16, 79);
  EXPECT_EQ(At(157, 79), kAijat + 15) << "drawn whole on the call of the burst";
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(cornx[i], popx);
    EXPECT_EQ(corny[i], popy);
    // 64 << 8 is a quarter of a pixel per frame. The vertical range lies wholly below zero, so
    // every piece starts upwards.
    EXPECT_GE(cornsx[i], -64 << 8);
    EXPECT_LE(cornsx[i], 63 << 8);
    EXPECT_GE(cornsy[i], -64 << 8);
    EXPECT_LE(cornsy[i], -33 << 8);
  }
  // After the burst: the burst object and the two kinds of piece, which soon part.
  bool seen[18] = {};
  // The speed grows after each move, so 36 moves cover 0.125 * 630 = 78.75 pixels from row 79 and
  // stop short of row 160, while 37 cover 83.25 and pass it. One more call sets popx back to -1.
  while (popx != -1) {
    Clear();
    Quake(7, 40);
    call++;
    // Collected over the whole fall, since in a single frame one picture can hide another.
    for (int k = 14; k < 18; k++) seen[k] |= Shows(kAijat + k);
  }
  EXPECT_TRUE(seen[14]) << "the burst object";
  EXPECT_FALSE(seen[15]) << "the whole object after the burst";
  EXPECT_TRUE(seen[16] && seen[17]) << "the pieces";
  // It falls from rest at 0.125 pixel per frame per frame and passes row 159 after 37 moves.
  EXPECT_EQ(call, 30 + 37 + 1);
  Clear();
  Quake(7, 40);
  for (int k = 14; k < 18; k++) EXPECT_FALSE(Shows(kAijat + k)) << "nothing of the throw after it";
  Quake(7, 10);
  EXPECT_NE(popx, -1) << "a new activation of row 2 throws again";
}

TEST_F(Decoration, PieceBelowTheSceneAreaStaysPut) {
  // A popx other than -1 with popz at 0 is the state after the burst, in which the pieces move.
  popx = 100 << 16;
  popy = 50 << 16;
  popz = 0;
  for (int i = 0; i < 4; i++) {
    cornx[i] = (60 + 30 * i) << 16;
    corny[i] = (i == 2 ? 170 : 100) << 16;
    cornsx[i] = 1 << 16;
    cornsy[i] = 0;
  }
  Quake(1, 0);
  for (int i = 0; i < 4; i++) {
    if (i == 2) {
      EXPECT_EQ(cornx[i], 120 << 16);
      EXPECT_EQ(corny[i], 170 << 16);
      EXPECT_EQ(cornsy[i], 0);
    } else {
      // Gravity is added before the move: the speed goes from 0 to 12288, 0.1875 pixel, and the
      // same call already moves the piece down by that much.
      EXPECT_EQ(cornsy[i], 12288) << "piece " << i;
      EXPECT_EQ(cornx[i], (61 + 30 * i) << 16) << "piece " << i;
      EXPECT_EQ(corny[i], (100 << 16) + 12288) << "piece " << i;
    }
  }
}

TEST_F(Decoration, PigRisesOverTheStripInTheEndCredits) {
  struct Case { int sincebeg; int y; bool bubble; };  // y -1: no pig
  // The top row is 220 - sincebeg while rising (61 gives 159), 140 from 80 to 100, and sincebeg +
  // 40 while sinking (101 gives 141). The bubble shows only during the rest.
  const Case cases[] = {{60, -1, false}, {61, 159, false}, {79, 141, false}, {80, 140, true},
                        {90, 140, true}, {100, 140, true}, {101, 141, false},
                        {119, 159, false}, {120, -1, false}};
  for (const Case& c : cases) {
    Clear();
    Quake(8, c.sincebeg);
    if (c.y < 0) {
      EXPECT_FALSE(Shows(kSika)) << "sincebeg " << c.sincebeg;
    } else {
      EXPECT_EQ(At(245, c.y), kSika) << "sincebeg " << c.sincebeg;
      // The pixel above must differ, which pins the top edge to this exact row.
      EXPECT_NE(At(245, c.y - 1), kSika) << "sincebeg " << c.sincebeg;
    }
    EXPECT_EQ(At(255, 120) == kNof, c.bubble) << "sincebeg " << c.sincebeg;
  }
  Clear();
  Quake(7, 90);
  EXPECT_FALSE(Shows(kSika)) << "the pig belongs to scene 8";
}

// Captions: a picture whose column c has colour c % 250 + 1, except column 5, which is
// transparent. With W = 680 the scroll position p equals perc.
class Caption : public ::testing::Test {
protected:
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(64000, 0);

  // Replaces the picture, so a test may call it with any size. Colours run from 1 to 250, leaving
  // 0 to mean that nothing was drawn.
  void SetPicture(int w, int h) {
    delete textit[0];
    textit[0] = new Bitmap();
    textit[0]->w = w;
    textit[0]->h = h;
    textit[0]->buf = new std::uint8_t[w * h];
    for (int y = 0; y < h; y++)
      for (int c = 0; c < w; c++) textit[0]->buf[y * w + c] = c == 5 ? 0 : c % 250 + 1;
  }
  void TearDown() override { delete textit[0], textit[0] = nullptr; }
  static int Colour(int c) { return c % 250 + 1; }
};

TEST_F(Caption, ThreePhasesOfTheScroll) {
  SetPicture(680, 3);
  struct Case { int perc; int firstColumn; int lastColumn; int firstTexel; };
  // firstColumn -1: nothing drawn. Columns between first and last show texels from firstTexel on.
  const Case cases[] = {
      {0, -1, 0, 0},        {1, 318, 318, 0},     {100, 219, 318, 0},  {319, 0, 318, 0},
      {320, 0, 319, 0},     {500, 0, 319, 180},   {680, 0, 319, 360},  {681, 0, 317, 361},
      {998, 0, 0, 678},     {999, -1, 0, 0},      {1000, -1, 0, 0},
  };
  for (const Case& c : cases) {
    std::fill(frame.begin(), frame.end(), 0);
    DrawText(0, c.perc, frame.data());
    for (int x = 0; x < 320; x++) {
      const bool inside = c.firstColumn >= 0 && x >= c.firstColumn && x <= c.lastColumn;
      const int texel = c.firstTexel + x - c.firstColumn;
      const int want = inside && texel != 5 ? Colour(texel) : 0;
      ASSERT_EQ(frame[x], want) << "perc " << c.perc << " column " << x;
      ASSERT_EQ(frame[2 * 320 + x], want) << "perc " << c.perc << " column " << x;
      ASSERT_EQ(frame[3 * 320 + x], 0) << "rows below the picture: perc " << c.perc;
    }
  }
}

TEST_F(Caption, NarrowPictureEntersAndLeavesWithoutItsLastColumn) {
  SetPicture(100, 2);  // p = 420 * perc / 1000
  std::fill(frame.begin(), frame.end(), 0);
  // 420 * 477 / 1000 truncates to 200, and 319 - 200 = 119 is the first column.
  DrawText(0, 477, frame.data());  // p = 200: the whole picture at columns 119..218
  EXPECT_EQ(frame[118], 0);
  EXPECT_EQ(frame[119], Colour(0));
  EXPECT_EQ(frame[218], Colour(99));
  EXPECT_EQ(frame[219], 0);
  std::fill(frame.begin(), frame.end(), 0);
  // 420 * 762 / 1000 truncates to 320. A picture narrower than the screen has no full-width phase
  // and starts leaving at once.
  DrawText(0, 762, frame.data());  // p = 320: columns 0..98, the last column left out
  EXPECT_EQ(frame[0], Colour(0));
  EXPECT_EQ(frame[98], Colour(98));
  EXPECT_EQ(frame[99], 0);
}

TEST_F(Caption, PictureTallerThanTheFrameStopsAtItsLastRow) {
  SetPicture(320, 260);
  // Two spare rows of 9 follow the frame. With width 320, perc 500 gives p = 320, the full-width
  // phase, so a row 200 drawn by mistake would put colour 1 at big[64000].
  std::vector<std::uint8_t> big(64000 + 640, 9);
  DrawText(0, 500, big.data());
  EXPECT_NE(big[199 * 320 + 200], 9);
  EXPECT_EQ(big[64000], 9);
}

}  // namespace
