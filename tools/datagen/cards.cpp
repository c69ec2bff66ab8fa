// The lettered pictures: film leader, presents and title cards, captions, credits, film gate.
#include <cmath>

#include "painters.h"

namespace {

const char* const kSerif = "C059-Roman.otf";
const char* const kSerifBold = "C059-Bold.otf";
const char* const kSerifItalic = "C059-Italic.otf";
const char* const kSerifBoldItalic = "C059-BdIta.otf";
const char* const kOrnate = "Z003-MediumItalic.otf";
const char* const kBookman = "URWBookman-Demi.otf";

// How far the inner rule of an intertitle's double border lies inside the picture's edges.
const int kInnerInset = 19;

// The dark card of an intertitle: a vignetted, faintly mottled ground with a double border
// and corner flourishes, as the title cards of silent films were drawn.
void IntertitleGround(Canvas& c, float top, float bottom) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float dx = (x - 160) / 180.0f, dy = (y - 80) / 120.0f;
      float vign = 1 - (dx * dx + dy * dy);
      float mottle = Fbm(x * 0.03f, y * 0.03f, 41, 4);
      c.at(x, y) = Ink{kFilm, Clamp01(0.05f + 0.12f * vign + 0.08f * (mottle - 0.5f))};
    }
  auto border = [&](float inset, float width, float tone) {
    FillFlat(c, Box{0, 0, c.w, c.h}, [&](float x, float y) {
      float d = sdf::Rect(x, y, 160, (top + bottom) / 2, 160 - inset, (bottom - top) / 2 - inset, 6);
      return std::fabs(d) - width;
    }, Ink{kFilm, tone});
  };
  border(14, 1.1f, 0.75f);
  border(kInnerInset, 0.5f, 0.55f);
  for (int k = 0; k < 4; ++k) {  // corner flourishes: little rings with a dot
    float cx = k % 2 ? 320 - 26.0f : 26.0f, cy = k / 2 ? bottom - 26 : top + 26;
    FillFlat(c, Box{int(cx) - 10, int(cy) - 10, int(cx) + 11, int(cy) + 11},
             [&](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, 5)) - 0.7f; }, Ink{kFilm, 0.7f});
    FillFlat(c, Box{int(cx) - 10, int(cy) - 10, int(cx) + 11, int(cy) + 11},
             [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 1.6f); }, Ink{kFilm, 0.8f});
  }
}

void Centred(Canvas& c, const Lettering& l, int cy, Ink ink) { Stamp(c, l, (c.w - l.w) / 2, cy - l.h / 2, ink); }

// A thin rule with a diamond in the middle.
void Rule(Canvas& c, float cy, float half, float tone) {
  FillFlat(c, Box{0, int(cy) - 4, c.w, int(cy) + 5}, [&](float x, float y) {
    float line = sdf::Segment(x, y, 160 - half, cy, 160 + half, cy, 0.45f);
    float dia = (std::fabs(x - 160) + std::fabs(y - cy)) - 3.2f;
    return sdf::Union(line, dia);
  }, Ink{kFilm, tone});
}

}  // namespace

void Stamp(Canvas& c, const Lettering& l, int x, int y, Ink ink) {
  for (int j = 0; j < l.h; ++j)
    for (int i = 0; i < l.w; ++i)
      if (int a = l.at(i, j)) c.Blend(x + i, y + j, ink, a / 255.0f);
}

void StampOutlined(Canvas& c, const Lettering& l, int x, int y, Ink ink, Ink halo, int radius) {
  for (int j = -radius; j < l.h + radius; ++j)
    for (int i = -radius; i < l.w + radius; ++i) {
      int best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius + radius) best = std::max(best, l.at(i + dx, j + dy));
      if (best) c.Blend(x + i, y + j, halo, std::min(1.0f, best / 128.0f));
    }
  Stamp(c, l, x, y, ink);
}

Image PaintPaska() {
  // A film leader: grey frame, crosshair, concentric rings, a sweep and the countdown "3".
  Canvas c(320, 200);
  const float cx = 160, cy = 100;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
      float sweep = std::fmod(a + 3.14159265f * 2.5f, 3.14159265f * 2) / (3.14159265f * 2);
      float r = sdf::Length(x + 0.5f - cx, y + 0.5f - cy);
      float v = r < 86 ? 0.35f + 0.35f * sweep : 0.55f - 0.1f * (r - 86) / 100;
      v += 0.06f * (Fbm(x * 0.05f, y * 0.05f, 3, 3) - 0.5f);
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  Box all{0, 0, 320, 200};
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, 86)) - 2.2f; }, Ink{kFilm, 0.95f});
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, 74)) - 1.2f; }, Ink{kFilm, 0.9f});
  FillFlat(c, all, [&](float x, float y) {
    return std::min(sdf::Segment(x, y, 0, cy, 320, cy, 0.8f), sdf::Segment(x, y, cx, 0, cx, 200, 0.8f));
  }, Ink{kFilm, 0.1f});
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Rect(x, y, cx, cy, 150, 92, 10)) - 1.0f; }, Ink{kFilm, 0.9f});
  Lettering three = Letter(kSerifBold, 120, "3");
  StampOutlined(c, three, int(cx) - three.w / 2, int(cy) - three.h / 2, Ink{kFilm, 1.0f}, Ink{kFilm, 0.0f}, 2);
  // The leader's labels sit in the lower quarters, clear of the crosshair.
  Lettering left = Letter(kSerifBold, 10, "HUMPPA-FILMI");
  Lettering right = Letter(kSerifBold, 10, "PICTURE START");
  Stamp(c, left, 80 - left.w / 2, 186 - left.h, Ink{kFilm, 0.95f});
  Stamp(c, right, 240 - right.w / 2, 186 - right.h, Ink{kFilm, 0.95f});
  return Quantize(c, 0, 31);
}

Image PaintValmus() {
  Canvas c(320, 200);
  IntertitleGround(c, 0, 160);
  Centred(c, Letter(kSerifBold, 25, "Humppa-Filmi Oy"), 58, Ink{kFilm, 0.97f});
  Rule(c, 80, 70, 0.7f);
  Centred(c, Letter(kSerifBoldItalic, 17, "proudly presents"), 98, Ink{kFilm, 0.92f});
  Centred(c, Letter(kSerifBold, 12, "a picture in seven reels"), 122, Ink{kFilm, 0.85f});
  return Quantize(c, 0, 28);
}

Image PaintOtsake() {
  Canvas c(320, 200);
  IntertitleGround(c, 0, 160);
  Lettering title = Letter(kOrnate, 70, "Humppa");
  StampOutlined(c, title, 160 - title.w / 2, 52 - title.h / 2, Ink{kFilm, 1.0f}, Ink{kFilm, 0.0f}, 1);
  Rule(c, 88, 90, 0.7f);
  Centred(c, Letter(kSerifBoldItalic, 14, "or, Father and the Flying Machine"), 102, Ink{kFilm, 0.92f});
  return Quantize(c, 0, 28);
}

namespace {

// The end cards as tables of lines, so that their layout can be checked against what the
// scenes show of them: the frame's gate, the audience row below row 160, the card's border.
struct CardLine {
  const char* font;
  float pixels;
  const char* text;
  int cy;  // the row of the line's centre in the picture
  float tone;
};

// The show's end card. Everything sits inside the card's inner border. The title and the four
// credits end above screen row 100 (the card is drawn one row down), where the end scene's
// speech bubble begins, so that they are read all through the scene; the last two lines are
// hidden by the bubble while it speaks and keep clear of the figure, the notes and the pig.
const CardLine kEndCard[] = {
    {kOrnate, 34, "The End", 33, 1.0f},
    {kSerifBold, 10.5f, "Pictures painted by  datagen", 58, 0.95f},
    {kSerifBold, 10.5f, "Humppa composed by  datagen & humppa.xm", 69, 0.95f},
    {kSerifBold, 10.5f, "Projected by  the humppa engine", 80, 0.95f},
    {kSerifBold, 10.5f, "Bitmaps \xC2\xB7 rasterizer \xC2\xB7 film filters \xC2\xB7 scenes", 91, 0.95f},
    {kSerifBoldItalic, 11, "No pigs were harmed.  Kiitos!", 112, 0.85f},
    {kSerifBold, 9.5f, "humppa \xC2\xB7 C++20 \xC2\xB7 SDL2 \xC2\xB7 libxmp \xC2\xB7 FreeType", 127, 0.7f},
};

// The reel's end card; the reel shows it from row 0 without a bubble.
const CardLine kReelEndCard[] = {
    {kOrnate, 34, "The End", 34, 1.0f},
    {kSerifBoldItalic, 12, "of the eighth reel", 58, 0.9f},
    {kSerifBold, 11, "Built, jointed and lit by  the humppa engine", 86, 0.95f},
    {kSerifBold, 11, "in all six of its fills, from plain to wire", 100, 0.95f},
    {kSerifBold, 11, "Every product shifted by seven bits", 114, 0.95f},
    {kSerifBoldItalic, 11, "Kiitos!", 130, 0.85f},
};

// The widest a card's line may be: it is set smaller until it fits.
const int kLineRoom = 256;

Lettering SetLine(const CardLine& line) { return LetterToFit(line.font, line.pixels, line.text, kLineRoom, 30); }

template <std::size_t N>
std::vector<LineInk> Inks(const CardLine (&lines)[N]) {
  std::vector<LineInk> out;
  for (const CardLine& line : lines) {
    Lettering l = SetLine(line);
    int x = (320 - l.w) / 2, y = line.cy - l.h / 2;
    out.push_back({line.text, Box{x, y, x + l.w, y + l.h}});
  }
  return out;
}

template <std::size_t N>
void SetLines(Canvas& c, const CardLine (&lines)[N]) {
  for (const CardLine& line : lines) Centred(c, SetLine(line), line.cy, Ink{kFilm, line.tone});
}

}  // namespace

Box IntertitleRoom(int top, int bottom) {
  const int inset = kInnerInset + 2;  // a clear pixel or two between the lettering and the rule
  return Box{inset, top + inset, 320 - inset, bottom - inset};
}

std::vector<LineInk> EndCardLines(int card) { return card == 5 ? Inks(kReelEndCard) : Inks(kEndCard); }

Image PaintTekmor() {
  Canvas c(320, 200);
  IntertitleGround(c, 0, 160);
  SetLines(c, kEndCard);
  Rule(c, 49, 70, 0.65f);
  return Quantize(c, 0, 31);
}

Image PaintText(int n) {
  static const char* const kLines[] = {
      "Father sets out to fly his new machine...",
      "A Finn says more with his hands than with words.",
      "...and the hands say: HUMPPA!",
      "Meanwhile, at the sauna: a cow.",
      "The machine of forty lamps hums into life."};
  Lettering l = Letter(kBookman, 15, kLines[n - 1]);
  int w = (l.w + 8 + 1) & ~1, h = 20;
  Canvas c(w, h);
  StampOutlined(c, l, 4, (h - l.h) / 2, Ink{kFilm, 1.0f}, Ink{kFilm, 0.0f}, 2);
  return Quantize(c, 1, 31);
}

Image PaintTulm() {
  // The film gate: dark where the projector's gate masks the frame, with rounded corners,
  // a ragged worn edge, a few hairs caught in the gate, and the dark hall below row 160.
  Canvas c(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = sdf::Rect(px, py, 160, 80, 154, 77, 18);
      d += (Fbm(px * 0.15f, py * 0.15f, 77, 3) - 0.5f) * 5;
      if (y >= 160 || d > 0) {
        float v = y >= 160 ? 0.02f : Clamp01(0.12f - d * 0.02f);
        c.at(x, y) = Ink{kFilm, v};
      }
    }
  const float hairs[][6] = {{5, 112, 12, 118, 9, 128}, {306, 30, 311, 36, 313, 46}, {40, 4, 60, 9, 80, 6}};
  for (const auto& hr : hairs)
    for (int k = 0; k < 24; ++k) {
      float t0 = k / 24.0f, t1 = (k + 1) / 24.0f;
      auto bez = [&](float t, int i) { return (1 - t) * (1 - t) * hr[i] + 2 * t * (1 - t) * hr[i + 2] + t * t * hr[i + 4]; };
      FillFlat(c, Box{0, 0, 320, 161}, [&](float x, float y) {
        return sdf::Segment(x, y, bez(t0, 0), bez(t0, 1), bez(t1, 0), bez(t1, 1), 0.35f);
      }, Ink{kFilm, 0.04f});
    }
  Lettering hall = Letter(kSerif, 9, "Elokuvateatteri Humppa");
  Stamp(c, hall, 160 - hall.w / 2, 176, Ink{kFilm, 0.25f});
  return Quantize(c, 1, 31);
}

// The extra reel's cards, in the lettering of the show's own: its title, the chapter cards of
// its three parts and its end card.
Image PaintReel(int n) {
  Canvas c(320, 200);
  IntertitleGround(c, 0, 160);
  switch (n) {
    case 1:
      Centred(c, Letter(kSerifBold, 13, "Humppa-Filmi Oy presents"), 34, Ink{kFilm, 0.9f});
      Centred(c, Letter(kOrnate, 40, "The Eighth Reel"), 66, Ink{kFilm, 1.0f});
      Rule(c, 90, 80, 0.7f);
      Centred(c, LetterToFit(kSerifBoldItalic, 13, "or, Father's Workshop in Three Dimensions", 256, 30), 106, Ink{kFilm, 0.92f});
      Centred(c, Letter(kSerifBold, 10.5f, "the Lamp \xC2\xB7 the Pyramid \xC2\xB7 the Dancer"), 128, Ink{kFilm, 0.8f});
      break;
    case 2:
    case 3:
    case 4: {
      static const char* const kNumber[] = {"Chapter the First", "Chapter the Second", "Chapter the Third"};
      static const char* const kTitle[] = {"The Lamp", "The Pyramid", "The Dancer"};
      static const char* const kLine[] = {"that bows its head on three joints",
                                          "which the cow's sauna grew into a mesh",
                                          "Father dances the humppa on his joints"};
      Centred(c, Letter(kSerifBold, 12, kNumber[n - 2]), 40, Ink{kFilm, 0.85f});
      Centred(c, Letter(kOrnate, 42, kTitle[n - 2]), 72, Ink{kFilm, 1.0f});
      Rule(c, 98, 70, 0.7f);
      Centred(c, LetterToFit(kSerifBoldItalic, 13, kLine[n - 2], 256, 30), 116, Ink{kFilm, 0.92f});
      break;
    }
    default:
      SetLines(c, kReelEndCard);
      Rule(c, 72, 70, 0.65f);
      break;
  }
  // Up to 28, as the opening cards: the reel adds their grain of 0..3 when it loads them.
  return Quantize(c, 0, 28);
}
