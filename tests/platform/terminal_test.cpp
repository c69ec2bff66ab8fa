// The terminal backend's pure parts: terminal bytes to BIOS keys, the picture's place on the
// terminal, the 256-colour fallback, and the rewriting of changed cells only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/terminal/input.h"
#include "platform/terminal/picture.h"
#include "platform/vga.h"

namespace {

// Looks the expected words up by name, so the key tests check which key comes out and leave the
// number behind a name unchecked. The order of the names is the order in which the keys must
// arrive.
std::vector<std::uint16_t> Words(std::initializer_list<const char*> names) {
  std::vector<std::uint16_t> words;
  for (const char* name : names) words.push_back(KeyWordOfName(name));
  return words;
}

struct KeyCase {
  const char* name;
  // A split between two strings is a split between two reads, so the parser has to carry an
  // unfinished sequence from one Feed to the next.
  std::vector<std::string> reads;  // the bytes of successive reads
  bool quiet;                      // the line stays quiet afterwards (Expire)
  std::vector<std::uint16_t> keys;
  std::vector<Control> controls = {};  // the player's, which never reach the show
};

TEST(TerminalInput, BytesGiveTheWindowsKeyWords) {
  // The number after the semicolon in an arrow or page key sequence is one plus the modifier bits:
  // Shift 1, Alt 2, Ctrl 4. So 1;5C is Ctrl+Right and 1;6C is Ctrl+Shift+Right, both the player's
  // kOn, while 1;7C has Ctrl and Alt and must come out as the plain key. A control letter is its
  // place in the alphabet: \x10 is 16, Ctrl+P.
  const KeyCase cases[] = {
      {"letters and digits", {"aZ7 "}, false, Words({"a", "Z", "7", "space"})},
      {"enter as CR and LF", {"\r\n"}, false, Words({"enter", "enter"})},
      {"backspace as DEL and BS", {"\x7f\x08"}, false, Words({"backspace", "backspace"})},
      {"tab", {"\t"}, false, Words({"tab"})},
      {"esc waits for the line to go quiet", {"\x1b"}, false, {}},
      {"esc alone", {"\x1b"}, true, Words({"esc"})},
      {"esc twice", {"\x1b\x1b"}, true, Words({"esc", "esc"})},
      {"arrows, xterm", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, Words({"up", "down", "right", "left"})},
      {"arrows, application mode", {"\x1bOA\x1bOD"}, false, Words({"up", "left"})},
      {"arrow with a modifier", {"\x1b[1;2C"}, false, Words({"right"})},
      {"the player's Ctrl+letters", {"\x10\x02\x06\x01\x15\x04\x0e"}, false, {},
       {Control::kPause, Control::kBack, Control::kOn, Control::kStart, Control::kPreviousScene, Control::kNextScene,
        Control::kStep}},
      {"the player's Ctrl with the arrows, Home and the page keys",
       {"\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;6C\x1b[5;5~\x1b[6;5~"}, false, {},
       {Control::kBack, Control::kOn, Control::kStart, Control::kOn, Control::kPreviousScene, Control::kNextScene}},
      {"Ctrl with Alt is the show's key", {"\x1b[1;7C\x1b[5;7~"}, false, Words({"right", "pageup"})},
      {"home and end, three forms", {"\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}, false,
       Words({"home", "end", "home", "home", "end", "home", "end"})},
      {"editing keys", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, false, Words({"insert", "delete", "pageup", "pagedown"})},
      {"F1..F4, SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, Words({"f1", "f2", "f3", "f4"})},
      {"F1..F12, VT220", {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"}, false,
       Words({"f1", "f5", "f6", "f10", "f11", "f12"})},
      {"F1 and F5, Linux console", {"\x1b[[A\x1b[[E"}, false, Words({"f1", "f5"})},
      {"a sequence split over reads", {"\x1b", "[", "2", "4~"}, false, Words({"f12"})},
      {"a sequence cut short is dropped", {"\x1b[2"}, true, {}},
      {"unknown sequences give nothing", {"\x1b[200~x\x1b[I"}, false, Words({"x"})},
      {"a terminal's answers after the start gave up on them",
       {"\x1b_Gi=31;OK\x1b\\\x1b[?1;0;1024S\x1b[?2;0;1000;1000S\x1b[?63;1;2;3;4;6;8;9;15;16;18;21;22;28;29cx",
        "\x1b_Gi=31;ENOTSUPPORTED:", "no\x1b\\y"},
       false, Words({"x", "y"})},
      {"alt with a key gives the key", {"\x1bq"}, false, Words({"q"})},
      {"alt with _ split from the next key begins no answer", {"\x1b_", "x"}, false, Words({"x"})},
      {"characters without a BIOS key", {"\xc3\xa4-\x07"}, false, {}},
      {"an overlong sequence is dropped to its end", {"\x1b[" + std::string(100, '1'), std::string(1000, '2') + "~x"},
       false, Words({"x"})},
      {"an overlong sequence ends at an Esc", {"\x1b[" + std::string(100, '5'), "\x1b[A"}, false, Words({"up"})},
  };
  for (const KeyCase& c : cases) {
    // A fresh parser for each case keeps a sequence left unfinished by one case from swallowing
    // the first bytes of the next. The events are gathered over all reads of the case.
    TerminalInput input;
    TerminalEvents events;
    for (const std::string& read : c.reads) input.Feed(read, events);
    // A lone Esc may be the beginning of a sequence, so Feed alone gives no key for it. The two
    // "esc" cases with the same single byte differ in this call only.
    if (c.quiet) input.Expire(events);
    EXPECT_EQ(events.keys, c.keys) << c.name;
    EXPECT_EQ(events.controls, c.controls) << c.name;
    EXPECT_FALSE(events.interrupt) << c.name;
  }
}

// Parameters without end (16 MB of them, in reads of a terminal's size) are not held.
TEST(TerminalInput, HoldsNoMoreThanAKeysSequence) {
  TerminalInput input;
  TerminalEvents events;
  input.Feed("\x1b[", events);
  const std::string chunk(4096, '1');
  for (int i = 0; i < 4096; i++) {
    input.Feed(chunk, events);
    // Holds from the first chunk on, when the sequence is already 4098 bytes long: by then the
    // parser must have stopped waiting for it. ASSERT ends the test at the first failure instead
    // of repeating it for thousands of reads.
    ASSERT_FALSE(input.Waiting()) << "read " << i;
  }
  // The dropped sequence still runs to its final byte: the tilde must be swallowed with it, and b
  // is the first ordinary key after it.
  input.Feed("~b", events);
  EXPECT_EQ(events.keys, Words({"b"}));
}

TEST(TerminalInput, CtrlCInterruptsCtrlLRedrawsCtrlZSuspends) {
  TerminalInput input;
  TerminalEvents events;
  input.Feed("\x0c", events);
  EXPECT_TRUE(events.redraw);
  EXPECT_FALSE(events.interrupt);
  EXPECT_FALSE(events.suspend);
  input.Feed("\x1a", events);
  EXPECT_TRUE(events.suspend);
  // The letter comes before Ctrl+C in the same read and must not be lost to the interrupt. As the
  // events are never cleared here, the comparison of the keys below also shows that none of the
  // three control bytes became a key.
  input.Feed("a\x03", events);
  EXPECT_TRUE(events.interrupt);
  EXPECT_EQ(events.keys, Words({"a"}));
}

// OKLab lightness, chroma and hue (in radians) of 0xRRGGBB.
struct Lch {
  // The hue comes from atan2 and jumps from pi to minus pi, so two hues must not be compared by
  // plain subtraction. For a grey, whose chroma is almost 0, it is only rounding noise.
  double l, c, h;
};

Lch OklabLch(std::uint32_t rgb) {
  double lin[3];
  for (int k = 0; k < 3; k++) {
    // Red comes first: the shifts are 16, 8 and 0. For 0x21160A the second round gives 0x16, which
    // is 22 / 255.
    const double v = (rgb >> (16 - 8 * k) & 255) / 255.0;
    // Undoes the sRGB curve, since the matrices below expect linear light. Bytes up to 10 (0.0392)
    // lie on the straight part, 11 (0.0431) and above on the power curve.
    lin[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  // The factors of each of these three rows add up to 1, so a grey gives three equal roots. In a
  // and b below they then cancel almost to nothing, which is why greys have next to no chroma.
  const double l = std::pow(0.4122214708 * lin[0] + 0.5363325363 * lin[1] + 0.0514459929 * lin[2], 1.0 / 3);
  const double m = std::pow(0.2119034982 * lin[0] + 0.6806995451 * lin[1] + 0.1073969566 * lin[2], 1.0 / 3);
  const double s = std::pow(0.0883024619 * lin[0] + 0.2817188376 * lin[1] + 0.6299787005 * lin[2], 1.0 / 3);
  const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
  const double b = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s, std::hypot(a, b), std::atan2(b, a)};
}

// The perceived difference in its polar form: lightness, chroma, and the hue's arc (counted
// twice) between the two chromas.
double Perceived(const Lch& p, const Lch& q) {
  // The sine of half the difference makes the wrap of the hue harmless once squared: 3.1 and -3.1
  // count as about 0.08 radians apart, not 6.2. If either colour is grey, the product of the
  // chromas is near 0 and its meaningless hue drops out.
  const double arc = 2 * std::sqrt(p.c * q.c) * std::sin((p.h - q.h) / 2);
  // A squared distance, without the root, because it is only compared with others of its kind. The
  // factor 4 is the doubled arc, squared.
  return (p.l - q.l) * (p.l - q.l) + (p.c - q.c) * (p.c - q.c) + 4 * arc * arc;
}

// Every choice is the least perceived difference over the cube and the grey ramp; a second
// pass over the same colours, when the kept answers have been overwritten many times over,
// gives the same choices.
TEST(TerminalColours, NearestOfThePalette) {
  std::vector<Lch> palette(256);
  // The first 16 entries are left out because terminals let their users recolour them. Their
  // places in the vector stay zero and are not read.
  for (int i = 16; i < 256; i++) palette[i] = OklabLch(Colour256(i));
  for (int pass = 0; pass < 2; pass++)
    for (std::uint32_t r = 0; r < 256; r += 5)
      for (std::uint32_t g = 0; g < 256; g += 7)
        for (std::uint32_t b = 0; b < 256; b += 9) {
          // The steps 5, 7 and 9 give 52 * 37 * 29 = 55796 colours in each pass, enough to use
          // kept answers over and over without trying all 16 million.
          const std::uint32_t colour = r << 16 | g << 8 | b;
          const Lch want = OklabLch(colour);
          double best = 1e9;
          for (int i = 16; i < 256; i++) best = std::min(best, Perceived(want, palette[i]));
          const int index = Nearest256(colour);
          ASSERT_GE(index, 16);
          // Compares distances and not indices, so either of two equally near entries is accepted.
          // The small allowance is for rounding, should the tested code calculate in another
          // order.
          ASSERT_LE(Perceived(want, palette[index]), best + 1e-12) << std::hex << colour << " pass " << pass;
        }
  // A palette colour is at distance 0 from itself and must give its own index. This can hold only
  // while the 240 entries all have different colours.
  for (int i = 16; i < 256; i++) EXPECT_EQ(Nearest256(Colour256(i)), i) << "entry " << i;
}

// The film's sepia (the show's palette, colours 1..31) stays warm or turns grey, never pink
// or green: its hue turns by less than 25 degrees, or the entry has no hue to speak of.
TEST(TerminalColours, TheFilmsSepiaKeepsItsHue) {
  struct Case { const char* name; std::uint32_t rgb; } const cases[] = {
      {"film 3", 0x21160A}, {"film 10", 0x513E29}, {"film 15", 0x755E43}, {"film 16", 0x7D6549},
      {"film 17", 0x846C50}, {"film 18", 0x8B7356}, {"film 19", 0x937A5D}, {"film 21", 0xA1886B},
      {"film 23", 0xAF977A}, {"film 26", 0xC5AD93}, {"film 28", 0xD2BDA4}, {"film 31", 0xE6D4C1}};
  for (const Case& c : cases) {
    const std::uint32_t shown = Colour256(Nearest256(c.rgb));
    const Lch want = OklabLch(c.rgb), got = OklabLch(shown);
    // The remainder brings the difference into -pi to pi before it becomes degrees. Hues of 3.1
    // and -3.1 give a turn of about 5 degrees, where plain subtraction would give 355.
    const double turn = std::abs(std::remainder(got.h - want.h, 2 * M_PI)) * 180 / M_PI;
    EXPECT_TRUE(got.c < 0.01 || turn < 25) << c.name << " shows as " << std::hex << shown << std::dec << ", hue turned "
                                           << turn << " degrees";
  }
}

struct BoxCase {
  int columns, rows;
  // Height of a terminal cell divided by its width. The boxes after it are x, y, width and height
  // in cells.
  double aspect;
  TerminalPicture::Box graphics, text25, text50;
};

TEST(TerminalPicture, FitsTheTerminal) {
  // The picture keeps the shape 4:3. With 100 x 30 cells twice as high as wide, 30 rows are as
  // high as 60 columns are wide, so the width is 60 * 4 / 3 = 80 and x is (100 - 80) / 2 = 10. In
  // the 200 x 60 case, 50 text rows get the 80 x 30 cells of that same shape and not 50 rows of
  // their own.
  const BoxCase cases[] = {
      {80, 24, 2.0, {8, 0, 64, 24}, {0, 0, 80, 24}, {0, 0, 80, 24}},
      {100, 30, 2.0, {10, 0, 80, 30}, {10, 2, 80, 25}, {10, 0, 80, 30}},
      {64, 40, 2.0, {0, 8, 64, 24}, {0, 7, 64, 25}, {0, 7, 64, 25}},
      {200, 60, 2.0, {20, 0, 160, 60}, {60, 17, 80, 25}, {60, 15, 80, 30}},
      {80, 30, 2.5, {0, 3, 80, 24}, {0, 2, 80, 25}, {0, 2, 80, 25}},  // taller cells
      {3, 1, 2.0, {0, 0, 3, 1}, {0, 0, 3, 1}, {0, 0, 3, 1}},
  };
  for (const BoxCase& c : cases) {
    TerminalPicture picture;
    picture.Resize(c.columns, c.rows, TerminalColours::kTrue, c.aspect);
    auto same = [](TerminalPicture::Box a, TerminalPicture::Box b) {
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    auto show = [](TerminalPicture::Box b) {
      return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h);
    };
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_TRUE(same(picture.GraphicsBox(), c.graphics)) << name << ": " << show(picture.GraphicsBox());
    EXPECT_TRUE(same(picture.TextBox(25), c.text25)) << name << ": " << show(picture.TextBox(25));
    EXPECT_TRUE(same(picture.TextBox(50), c.text50)) << name << ": " << show(picture.TextBox(50));
  }
}

// A terminal of any size: the picture keeps and draws only the part 320 x 200 pixels fill,
// centred, and a whole picture's bytes stay what that part takes.
TEST(TerminalPicture, UsesNoMoreThanThePictureNeeds) {
  struct Case {
    int columns, rows;
    TerminalPicture::Box used, graphics;
  };
  // The limit is 320 columns, and at 4:3 with cells twice as high as wide that makes 120 rows. The
  // picture is centred within the used part, not within the terminal, and the two can differ by a
  // cell: for 65535 x 40 the used part begins at 32607 and the picture (320 - 107) / 2 = 106
  // further on, at 32713, while centring it directly would give 32714.
  const Case cases[] = {
      {320, 120, {0, 0, 320, 120}, {0, 0, 320, 120}},
      {1000, 1000, {340, 440, 320, 120}, {340, 440, 320, 120}},
      {65535, 65535, {32607, 32707, 320, 120}, {32607, 32707, 320, 120}},
      {65535, 40, {32607, 0, 320, 40}, {32713, 0, 107, 40}},
      {100, 65535, {0, 32707, 100, 120}, {0, 32748, 99, 37}},
  };
  std::unique_ptr<Machine> m = std::make_unique<Machine>();
  m->mode = MODE_13H;
  for (int i = 0; i < 64000; i++) m->frame[i] = static_cast<std::uint8_t>(i);
  for (int i = 0; i < 768; i++) m->dac[i] = static_cast<std::uint8_t>(i % 64);
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    TerminalPicture picture;
    picture.Resize(c.columns, c.rows, TerminalColours::kTrue);
    const auto used = picture.Used(), box = picture.GraphicsBox();
    // The full size of the terminal is still reported, however small the part in use.
    EXPECT_EQ(picture.Columns(), c.columns) << name;
    EXPECT_EQ(picture.Rows(), c.rows) << name;
    EXPECT_TRUE(used.x == c.used.x && used.y == c.used.y && used.w == c.used.w && used.h == c.used.h)
        << name << ": uses " << used.x << "," << used.y << " " << used.w << "x" << used.h;
    EXPECT_TRUE(box.x == c.graphics.x && box.y == c.graphics.y && box.w == c.graphics.w && box.h == c.graphics.h)
        << name << ": picture at " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    std::string out;
    picture.Draw(*m, out);
    // Every cell of the part used, each at most a cursor move, two colours and a glyph.
    EXPECT_LT(out.size(), static_cast<std::size_t>(used.w) * used.h * 60) << name;
    // Terminal positions count from 1 and name the row first: a box at x 340, y 440 begins with
    // the move 441;341.
    const std::string corner = "\x1b[" + std::to_string(box.y + 1) + ";" + std::to_string(box.x + 1) + "H";
    EXPECT_NE(out.find(corner), std::string::npos) << name << ": the picture's first cell is not addressed";
  }
}

std::unique_ptr<Machine> Picture() {
  auto m = std::make_unique<Machine>();
  m->mode = MODE_13H;
  for (int i = 0; i < 256; i++) {
    // The three formulas stay within the DAC's 0 to 63 and give all 256 entries different colours,
    // so a changed index is also a changed 24-bit colour.
    m->dac[3 * i] = static_cast<std::uint8_t>(i % 64);
    m->dac[3 * i + 1] = static_cast<std::uint8_t>(i / 4);
    m->dac[3 * i + 2] = static_cast<std::uint8_t>(63 - i % 64);
  }
  // Neighbouring pixels differ by 7 in their index and a pixel from the one below it by 193
  // (modulo 256), so the picture has no flat areas that would make its first drawing unusually
  // short.
  for (int i = 0; i < 64000; i++) m->frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  return m;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST(TerminalPicture, RewritesOnlyWhatChanged) {
  for (TerminalColours colours : {TerminalColours::kTrue, TerminalColours::k256}) {
    const char* name = colours == TerminalColours::kTrue ? "24-bit" : "256 colours";
    auto m = Picture();
    TerminalPicture picture;
    picture.Resize(80, 24, colours);
    std::string first, second, third;
    picture.Draw(*m, first);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u) << name << ": a first picture clears the terminal";
    picture.Draw(*m, second);
    EXPECT_EQ(second, "") << name << ": the same picture again";
    // One pixel pair of a cell in the middle: a cursor move, colours and one glyph.
    // Box cell (10, 12) shows the frame's column (2 * 10 + 1) * 320 / (2 * w) and the rows
    // (4 * 12 + 1) * 200 / (4 * h) and (4 * 12 + 3) * 200 / (4 * h).
    const auto box = picture.GraphicsBox();
    // With 80 x 24 cells the box is 64 wide and 24 high, at x 8, y 0. This gives 6720 / 128 =
    // column 52, and the two writes below hit rows 102 and 106.
    const int x = 21 * 320 / (2 * box.w);
    // The division has to come before the multiplication by 320: it yields the whole row number,
    // which then becomes an offset. The old values here are 82 and 86, so both pixels really
    // change.
    m->frame[49 * 200 / (4 * box.h) * 320 + x] = 255;
    m->frame[51 * 200 / (4 * box.h) * 320 + x] = 254;
    picture.Draw(*m, third);
    EXPECT_GT(third.size(), 0u) << name;
    EXPECT_LT(third.size(), 80u) << name << ": " << third;
    // Box row 12 is terminal row 13 because the box starts at y 0. Exactly one move there means
    // that one run was rewritten.
    EXPECT_EQ(Count(third, "\x1b[13;"), 1) << name << ": " << third;
    // The mark ;2; belongs to the 24-bit colour form. The 256-colour form has ;5; and an index,
    // and as the indices chosen start at 16, it cannot contain ;2; by accident.
    EXPECT_EQ(colours == TerminalColours::kTrue, Count(third, ";2;") > 0) << name << ": " << third;
    picture.Invalidate();
    std::string again;
    picture.Draw(*m, again);
    EXPECT_GT(again.size(), first.size() / 2) << name << ": everything again after Invalidate";
  }
}

TEST(TerminalPicture, TextAsCharactersInTheirColours) {
  auto m = std::make_unique<Machine>();
  m->mode = MODE_TEXT;
  m->rows = 25;
  // Codes of the PC's character set 437: \x94 is the o with two dots and \xdb the full block. They
  // must come out as the UTF-8 bytes c3 b6 and e2 96 88.
  const char words[] = "K\x94yh\xdb";
  for (int i = 0; words[i]; i++) {
    m->text[2 * i] = static_cast<std::uint8_t>(words[i]);
    // The low four bits are the foreground, 14, and the high ones the background, 1. These become
    // the 255;255;85 and 0;0;170 expected below.
    m->text[2 * i + 1] = 0x1E;  // yellow on blue
  }
  TerminalPicture picture;
  picture.Resize(80, 25, TerminalColours::kTrue);
  std::string out;
  picture.Draw(*m, out);
  // One unbroken string, so the five characters must share a single move and a single colour
  // change.
  EXPECT_NE(out.find("\x1b[1;1H\x1b[38;2;255;255;85;48;2;0;0;170mK\xc3\xb6yh\xe2\x96\x88"), std::string::npos) << out;
  // The rest of the screen is black blanks: one colour change, no foreground.
  EXPECT_EQ(Count(out, "38;2;"), 1) << out;
  // This one background change has to serve the other 1995 of the 2000 cells.
  EXPECT_EQ(Count(out, "48;2;0;0;0m"), 1) << out;
}

}  // namespace
