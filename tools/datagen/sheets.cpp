// The three sheets the show cuts its small pictures from, and the audience strip.
#include <cmath>

#include "figures.h"
#include "painters.h"

namespace {

const char* const kSerif = "C059-Roman.otf";
const char* const kSerifBold = "C059-Bold.otf";

// The flying machine: a little biplane with pale fabric wings, struts, a dark fuselage on two
// wheels and a propeller in front (to the right), all inside one dark outline.
void FlyingMachine(Canvas& c, float cx, float cy, float s) {
  Box b{int(cx - 26 * s), int(cy - 26 * s), int(cx + 26 * s) + 1, int(cy + 26 * s) + 1};
  auto rect = [&](float x0, float y0, float hw, float hh, float round) {
    return Shape([=](float x, float y) { return sdf::Rect(x, y, cx + x0 * s, cy + y0 * s, hw * s, hh * s, round * s); });
  };
  auto seg = [&](float x0, float y0, float x1, float y1, float r) {
    return Shape([=](float x, float y) { return sdf::Segment(x, y, cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, r * s); });
  };
  std::vector<Part> frame = {
      {seg(-18, -14, -18, 2, 1), kFilm, 0.05f, 0.3f, 1}, {seg(0, -14, 0, 2, 1), kFilm, 0.05f, 0.3f, 1},
      {seg(18, -14, 18, 2, 1), kFilm, 0.05f, 0.3f, 1},   {seg(-18, -14, 18, 2, 0.6f), kFilm, 0.05f, 0.3f, 1},
      {seg(-6, 4, -9, 19, 1), kFilm, 0.05f, 0.3f, 1},    {seg(6, 4, 9, 19, 1), kFilm, 0.05f, 0.3f, 1},
      {rect(0, -16, 23.5f, 2.6f, 1.5f), kFilm, 0.55f, 1.0f, 2.5f}, {rect(0, 4, 23.5f, 2.6f, 1.5f), kFilm, 0.55f, 1.0f, 2.5f},
      {rect(-1, 11, 13, 4.2f, 3), kFilm, 0.05f, 0.45f, 4},  {seg(-13, 10, -24, 6, 1.6f), kFilm, 0.05f, 0.4f, 2},
      {rect(-24, 3, 1.5f, 5, 1), kFilm, 0.5f, 0.95f, 1.5f},
      {[=](float x, float y) { return sdf::Circle(x, y, cx - 9 * s, cy + 19 * s, 4 * s); }, kFilm, 0.02f, 0.3f, 3},
      {[=](float x, float y) { return sdf::Circle(x, y, cx + 9 * s, cy + 19 * s, 4 * s); }, kFilm, 0.02f, 0.3f, 3},
      {[=](float x, float y) { return sdf::Ellipse(x, y, cx + 23 * s, cy + 11 * s, 2.2f * s, 12 * s); }, kFilm, 0.5f, 0.85f, 1},
      {seg(23, 1, 23, 21, 1.4f), kFilm, 0.05f, 0.4f, 1.5f},
      {[=](float x, float y) { return sdf::Circle(x, y, cx + 23 * s, cy + 11 * s, 2.6f * s); }, kFilm, 0.4f, 1.0f, 2},
      {[=](float x, float y) { return sdf::Circle(x, y, cx - 2 * s, cy + 5 * s, 3 * s); }, kFilm, 0.3f, 0.8f, 2},  // seat
  };
  DrawParts(c, b, frame, 1.3f, kFilm, 0.02f);
  for (int k = -1; k <= 1; k += 2)  // hubs
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + k * 9 * s, cy + 19 * s, 1.2f * s); }, Ink{kFilm, 0.85f});
}

// The accordion player, 40 x 20, seated on a stool and facing right; the bellows open by
// `open` (0..1), and he leans back a little as they open.
void Musician(Canvas& c, int ox, int oy, float open) {
  Box b{ox, oy, ox + 40, oy + 20};
  auto at = [&](float x, float y) { return std::pair<float, float>{ox + x, oy + y}; };
  float lean = -0.8f * open;
  auto outline = [&](Shape f) { FillFlat(c, b, [&](float x, float y) { return f(x, y) - 0.9f; }, Ink{kGrey, 0.03f}); };
  auto part = [&](Shape f, int ramp, float lo, float hi, float depth) {
    outline(f);
    FillLit(c, b, f, ramp, lo, hi, depth);
  };
  auto cap = [](float ax, float ay, float bx, float by, float ra, float rb) {
    return Shape([=](float x, float y) { return sdf::Taper(x, y, ax, ay, bx, by, ra, rb); });
  };
  auto [sx, sy] = at(9, 15);
  // Stool.
  part([=](float x, float y) { return sdf::Rect(x, y, sx + 1, sy + 0.5f, 5, 0.9f, 0.4f); }, kBrown, 0.2f, 0.75f, 1.5f);
  for (float lx : {-3.0f, 5.0f}) part(cap(sx + lx, sy + 1, sx + lx, oy + 19.5f, 0.6f, 0.6f), kBrown, 0.1f, 0.5f, 1);
  // Legs: thigh forward, shin down, a black shoe.
  part(cap(ox + 10, oy + 14, ox + 16, oy + 14.3f, 2.2f, 1.8f), kBlue, 0.08f, 0.5f, 2);
  part(cap(ox + 16, oy + 14.3f, ox + 16.5f, oy + 18.6f, 1.7f, 1.4f), kBlue, 0.08f, 0.5f, 2);
  part([=](float x, float y) { return sdf::Ellipse(x, y, ox + 17.8f, oy + 19, 2, 1); }, kGrey, 0.02f, 0.3f, 1);
  // Body and head.
  part(cap(ox + 9.5f + lean, oy + 8, ox + 10, oy + 13.5f, 3.2f, 3), kBlue, 0.1f, 0.6f, 3);
  float hx = ox + 10.2f + lean * 1.5f, hy = oy + 4.0f;
  part([=](float x, float y) { return sdf::Circle(x, y, hx, hy, 3.1f); }, kSkin, 0.35f, 0.95f, 3);
  FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, hx + 1.6f, hy + 0.2f, 0.6f); }, Ink{kGrey, 0.03f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Segment(x, y, hx + 1.0f, hy + 1.9f, hx + 3.2f, hy + 1.6f, 0.6f); }, Ink{kBrown, 0.1f});
  FillLit(c, b, [&](float x, float y) { return sdf::Cut(sdf::Circle(x, y, hx, hy - 0.9f, 3.3f), sdf::Rect(x, y, hx, hy + 1.4f, 5, 2.6f)); },
          kRed, 0.2f, 0.75f, 2);
  FillFlat(c, b, [&](float x, float y) { return sdf::Segment(x, y, hx, hy - 1.2f, hx + 4.4f, hy - 1.0f, 0.55f); }, Ink{kRed, 0.15f});
  float left = 14.5f + lean, right = 20 + 13 * open;
  // The accordion: a keyboard end by his chest, pleated bellows, and the bass end held out.
  part([=](float x, float y) { return sdf::Rect(x, y, ox + left, oy + 11, 1.8f, 4.6f, 0.6f); }, kRed, 0.2f, 0.85f, 2);
  for (int k = 0; k < 4; ++k)
    FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, ox + left + 0.4f, oy + 7.6f + k * 2.1f, 0.9f, 0.6f); }, Ink{kGrey, 0.95f});
  // The far arm reaches behind the bellows to the bass end.
  part(cap(ox + 10.5f + lean, oy + 8.5f, ox + right - 0.5f, oy + 11.5f, 1.2f, 1), kBlue, 0.1f, 0.6f, 1);
  int pleats = 3 + int(open * 5);
  float bw = right - left - 3.6f;
  Fill(c, b, [&](float x, float y) { return sdf::Rect(x, y, ox + (left + right) / 2, oy + 11, bw / 2, 4.1f - 0.4f * open, 0.3f); },
       [&](float x, float, float) {
         float ph = (x - ox - left - 1.8f) / bw * pleats;
         float fold = std::fabs(ph - std::floor(ph) - 0.5f) * 2;  // 0 at a fold's ridge, 1 in its valley
         return Ink{kGold, 0.2f + 0.7f * (1 - fold)};
       });
  part([=](float x, float y) { return sdf::Rect(x, y, ox + right, oy + 11, 1.8f, 4.6f, 0.6f); }, kRed, 0.2f, 0.85f, 2);
  for (int k = 0; k < 3; ++k)
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, ox + right + 0.2f, oy + 8.5f + k * 2.3f, 0.55f); }, Ink{kGrey, 0.95f});
  // The near arm to the keyboard end, and the two hands.
  part(cap(ox + 10 + lean, oy + 8.5f, ox + left - 0.8f, oy + 12, 1.2f, 1), kBlue, 0.1f, 0.6f, 1);
  part([=](float x, float y) { return sdf::Circle(x, y, ox + left - 0.8f, oy + 12, 1.2f); }, kSkin, 0.4f, 0.95f, 1);
  part([=](float x, float y) { return sdf::Circle(x, y, ox + right - 0.3f, oy + 11.5f, 1.2f); }, kSkin, 0.4f, 0.95f, 1);
}

// A musical note (or two beamed) in gold, inside 30 x 10 at (ox, oy).
void Notes(Canvas& c, int ox, int oy, int kind) {
  Box b{ox, oy, ox + 30, oy + 10};
  auto note = [&](float x0, float y0) {
    FillLit(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, ox + x0, oy + y0, 2.6f, 1.9f); }, kGold, 0.3f, 1.0f, 1.8f);
    FillFlat(c, b, [&](float x, float y) { return sdf::Segment(x, y, ox + x0 + 2.0f, oy + y0, ox + x0 + 2.0f, oy + y0 - 7.0f, 0.7f); },
             Ink{kGold, 0.6f});
  };
  const float spots[6][4] = {{5, 8, 13, 6}, {8, 7, 20, 8}, {4, 8, 24, 7}, {12, 7, 0, 0}, {6, 6, 16, 8}, {20, 8, 9, 7}};
  note(spots[kind][0], spots[kind][1]);
  if (spots[kind][2] > 0) {
    note(spots[kind][2], spots[kind][3]);
    if (kind % 2 == 0)
      FillFlat(c, b, [&](float x, float y) {
        return sdf::Segment(x, y, ox + spots[kind][0] + 2.0f, oy + spots[kind][1] - 7.0f, ox + spots[kind][2] + 2.0f,
                            oy + spots[kind][3] - 7.0f, 1.0f);
      }, Ink{kGold, 0.7f});
    else
      FillFlat(c, b, [&](float x, float y) {
        return sdf::Segment(x, y, ox + spots[kind][2] + 2.0f, oy + spots[kind][3] - 7.0f, ox + spots[kind][2] + 4.5f, oy + spots[kind][3] - 4, 0.8f);
      }, Ink{kGold, 0.7f});
  }
}

// A member of the audience, head and shoulders facing the screen (us), 80 x 30 at (ox, oy).
void Spectator(Canvas& c, int ox, int oy, int kind) {
  Box b{ox, oy, ox + 80, oy + 30};
  float cx = ox + 40;
  int coat = kind == 0 ? kPurple : kind == 1 ? kGreen : kBrown;
  FillFlat(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, cx, oy + 34, 22.5f, 14.5f); }, Ink{kGrey, 0.02f});
  FillLit(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, cx, oy + 34, 21, 13); }, coat, 0.1f, 0.75f, 10, 0.1f, kind);
  FillLit(c, b, [&](float x, float y) { return sdf::Rect(x, y, cx, oy + 20, 3, 3, 1); }, kSkin, 0.3f, 0.8f, 3);
  FillFlat(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, cx, oy + 12, 8.5f, 10); }, Ink{kGrey, 0.02f});
  FillLit(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, cx, oy + 12, 7.5f, 9); }, kSkin, 0.3f, 1.0f, 6);
  for (int side = -1; side <= 1; side += 2) {
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + side * 3, oy + 10, 1.2f); }, Ink{kGrey, 0.97f});
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + side * 3, oy + 10.3f, 0.6f); }, Ink{kGrey, 0.02f});
  }
  FillFlat(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, cx, oy + 16.5f, 2.6f, 1.8f); }, Ink{kRed, 0.1f});  // open mouth
  if (kind == 0) {  // an old lady with a kerchief
    FillLit(c, b, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, cx, oy + 10, 10, 11), sdf::Ellipse(x, y, cx, oy + 14, 6.5f, 8)); },
            kRed, 0.2f, 0.9f, 4);
  } else if (kind == 1) {  // a man in a cap, waving a fist
    FillLit(c, b, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, cx, oy + 5, 9, 5), sdf::Rect(x, y, cx, oy + 10, 12, 3)); },
            kGrey, 0.1f, 0.5f, 3);
    FillLit(c, b, [&](float x, float y) { return sdf::Segment(x, y, cx + 18, oy + 26, cx + 26, oy + 8, 3); }, coat, 0.1f, 0.7f, 3);
    FillLit(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + 26, oy + 6, 3.4f); }, kSkin, 0.3f, 1.0f, 3);
  } else {  // a man with a moustache, arm drawn back to throw
    FillLit(c, b, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, cx, oy + 6, 8, 5), sdf::Rect(x, y, cx, oy + 11, 12, 3)); },
            kBrown, 0.05f, 0.35f, 3);
    for (int side = -1; side <= 1; side += 2)
      FillFlat(c, b, [&](float x, float y) { return sdf::Taper(x, y, cx, oy + 14.5f, cx + side * 5, oy + 15.5f, 1.3f, 0.5f); },
               Ink{kBrown, 0.1f});
    FillLit(c, b, [&](float x, float y) { return sdf::Segment(x, y, cx - 18, oy + 26, cx - 28, oy + 6, 3); }, coat, 0.1f, 0.7f, 3);
    FillLit(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx - 28, oy + 5, 3.4f); }, kSkin, 0.3f, 1.0f, 3);
  }
}

}  // namespace

Image PaintFaija() {
  Canvas c(144, 88);
  // The father, 60 x 80: walking to the right, in cap and coat, feet at the bottom.
  Person father;
  father.x = 30, father.y = 79.5f, father.scale = 0.69f;
  father.stride = 5, father.face_turn = 0.6f, father.coat = 0.17f, father.trousers = 0.12f;
  father.left_elbow[0] = -8, father.left_elbow[1] = 14, father.left_hand[0] = -12, father.left_hand[1] = 28;
  father.right_elbow[0] = 10, father.right_elbow[1] = 12, father.right_hand[0] = 18, father.right_hand[1] = 22;
  Canvas part(60, 80);
  DrawPerson(part, father);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x) c.at(x, y) = part.at(x, y);
  // The flying machine, 50 x 50.
  Canvas kone(50, 50);
  FlyingMachine(kone, 25, 24, 0.95f);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) c.at(60 + x, y) = kone.at(x, y);
  Image out = Quantize(c, 1, 31);
  // The mosaic's sixteen cells: a clustered-dot halftone from black (cell 0) to warm white (15).
  static const int kDot[8][4] = {{12, 8, 9, 13}, {7, 1, 2, 10}, {6, 0, 3, 11}, {15, 5, 4, 14},
                                 {13, 9, 8, 12}, {10, 2, 1, 7}, {11, 3, 0, 6}, {14, 4, 5, 15}};
  for (int k = 0; k < 16; ++k)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 4; ++x) {
        int lit = kDot[y][x] < k;
        int base = k * 2;  // the ground steps up too, so the series is smooth from afar
        out.at(4 + 9 * k + x, 80 + y) = std::uint8_t(std::min(31, lit ? base + 6 : base));
      }
  return out;
}

Image PaintAijat() {
  Canvas c(110, 190);
  for (int k = 0; k < 3; ++k) Spectator(c, 0, 30 * k, k);
  for (int k = 0; k < 5; ++k) Musician(c, 0, 90 + 20 * k, k / 4.0f);
  for (int k = 0; k < 6; ++k) Notes(c, 40, 90 + 10 * k, k);
  // The thrown tomato (15), its splat (14) and two pieces (16, 17), 20 x 20 each at (80, 20k).
  Box b14{80, 0, 100, 20}, b15{80, 20, 100, 40}, b16{80, 40, 100, 60}, b17{80, 60, 100, 80};
  FillLit(c, b14, [&](float x, float y) {
    float a = std::atan2(y - 10, x - 90);
    return sdf::Circle(x, y, 90, 10, 6.5f + 2.5f * std::sin(a * 7)); }, kRed, 0.2f, 0.9f, 4);
  FillLit(c, b15, [&](float x, float y) { return sdf::Circle(x, y, 90, 31, 7); }, kRed, 0.15f, 1.0f, 7);
  FillLit(c, b15, [&](float x, float y) { return sdf::Ellipse(x, y, 90, 24.5f, 3.5f, 1.5f); }, kGreen, 0.2f, 0.8f, 1.5f);
  FillLit(c, b16, [&](float x, float y) { return sdf::Ellipse(x, y, 90, 50, 4, 3); }, kRed, 0.2f, 0.9f, 3);
  FillLit(c, b17, [&](float x, float y) { return sdf::Ellipse(x, y, 90, 70, 3, 4); }, kRed, 0.2f, 0.9f, 3);
  FillLit(c, b17, [&](float x, float y) { return sdf::Ellipse(x, y, 92, 66, 2.5f, 1); }, kGreen, 0.2f, 0.8f, 1);
  // The pig, 20 x 20 at (70, 90): a pink head peeking up with ears and snout.
  Box bp{70, 90, 90, 110};
  for (int side = -1; side <= 1; side += 2)
    FillLit(c, bp, [&](float x, float y) {
      float pts[] = {80 + side * 3.0f, 95, 80 + side * 9.5f, 91, 80 + side * 8.0f, 99};
      return sdf::Polygon(x, y, pts, 3); }, kPink, 0.3f, 0.85f, 2);
  FillLit(c, bp, [&](float x, float y) { return sdf::Ellipse(x, y, 80, 102, 8.5f, 7.5f); }, kPink, 0.35f, 1.0f, 6);
  FillLit(c, bp, [&](float x, float y) { return sdf::Ellipse(x, y, 80, 105, 3.8f, 2.6f); }, kPink, 0.45f, 0.85f, 2);
  for (int side = -1; side <= 1; side += 2) {
    FillFlat(c, bp, [&](float x, float y) { return sdf::Ellipse(x, y, 80 + side * 1.4f, 105, 0.7f, 1); }, Ink{kPink, 0.1f});
    FillFlat(c, bp, [&](float x, float y) { return sdf::Circle(x, y, 80 + side * 3.5f, 99.5f, 1.1f); }, Ink{kGrey, 0.03f});
  }
  // Its bubble "Nöf!", 40 x 20 at (70, 110), tail down to the pig at the left.
  Box bn{70, 110, 110, 130};
  FillFlat(c, bn, [&](float x, float y) {
    float pts[] = {78, 123, 84, 123, 74, 129.5f};
    return sdf::Union(sdf::Ellipse(x, y, 91, 118.5f, 18, 8), sdf::Polygon(x, y, pts, 3)); }, Ink{kGrey, 0.05f});
  FillFlat(c, bn, [&](float x, float y) {
    float pts[] = {79, 122, 83, 122, 75.5f, 128};
    return sdf::Union(sdf::Ellipse(x, y, 91, 118.5f, 17, 7), sdf::Polygon(x, y, pts, 3)); }, Ink{kGrey, 0.95f});
  Lettering nof = Letter(kSerifBold, 11, "N\xC3\xB6" "f!");
  Stamp(c, nof, 91 - nof.w / 2, 118 - nof.h / 2, Ink{kGrey, 0.05f});
  return Quantize(c);
}

Image PaintSliced() {
  // The cinema hall seen from the back rows: the audience's heads dark against the glow of the
  // screen above them, a rim of that light on their hair and hats, and red velvet seat backs.
  Canvas c(320, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 320; ++x) c.at(x, y) = Ink{kGrey, Clamp01(0.2f - y * 0.004f + 0.05f * (Fbm(x * 0.1f, y * 0.1f, 8, 2) - 0.5f))};
  Box all{0, 0, 320, 40};
  struct Head { float x, y, r; int kind; int ramp; float tone; };
  // kind: 0 bare head, 1 flat cap, 2 kerchief, 3 bowler hat, 4 bun of hair
  const Head heads[] = {{12, 16, 8, 0, kBrown, 0.25f},  {42, 13, 9, 1, kGrey, 0.2f},    {72, 17, 8.5f, 2, kRed, 0.22f},
                        {101, 14, 9, 4, kGold, 0.28f},  {133, 12, 9.5f, 3, kGrey, 0.15f}, {163, 16, 8.5f, 0, kGrey, 0.45f},
                        {192, 13, 9, 2, kBlue, 0.2f},   {223, 15, 9, 1, kBrown, 0.25f},   {253, 17, 8, 4, kBrown, 0.3f},
                        {282, 12, 9.5f, 3, kGrey, 0.15f}, {311, 16, 8, 0, kGold, 0.3f}};
  for (const Head& h : heads) {
    FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, h.x, h.y + h.r + 10, h.r * 2.1f, 9); }, kGrey, 0.03f, 0.25f, 7);
    FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, h.x, h.y + h.r, h.r * 0.4f, 4); }, kSkin, 0.08f, 0.25f, 3);
    Shape head;
    if (h.kind == 2)
      head = [&](float x, float y) { return sdf::Union(sdf::Ellipse(x, y, h.x, h.y, h.r * 1.0f, h.r * 1.1f),
                                                       sdf::Taper(x, y, h.x, h.y + h.r, h.x, h.y + h.r + 5, 2, 4)); };
    else if (h.kind == 4)
      head = [&](float x, float y) { return sdf::Smooth(sdf::Ellipse(x, y, h.x, h.y, h.r * 0.9f, h.r), sdf::Circle(x, y, h.x, h.y - h.r, 4), 2); };
    else
      head = [&](float x, float y) { return sdf::Ellipse(x, y, h.x, h.y, h.r * 0.88f, h.r); };
    FillLit(c, all, head, h.ramp, h.tone * 0.2f, h.tone, h.r * 0.8f, 0.15f, int(h.x));
    if (h.kind == 1)
      FillLit(c, all, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, h.x, h.y - h.r * 0.45f, h.r * 1.05f, h.r * 0.65f),
                                                              sdf::Rect(x, y, h.x, h.y + h.r * 0.3f, 20, h.r * 0.25f)); }, kGrey, 0.03f, 0.3f, 3);
    if (h.kind == 3) {
      FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, h.x, h.y - h.r * 0.6f, h.r * 0.85f, h.r * 0.75f); }, kGrey, 0.02f, 0.25f, 4);
      FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, h.x, h.y - h.r * 0.15f, h.r * 1.3f, 1.8f); }, kGrey, 0.02f, 0.2f, 1.5f);
    }
    // The screen's light on the crown of every head: a thin crescent.
    float top = h.kind == 3 ? h.y - h.r * 1.35f : h.kind == 4 ? h.y - h.r - 4 : h.y - h.r;
    FillFlat(c, all, [&](float x, float y) {
      float crescent = sdf::Cut(sdf::Ellipse(x, y, h.x, top + h.r, h.r * 0.8f, h.r), sdf::Ellipse(x, y, h.x, top + h.r + 1.4f, h.r * 0.8f, h.r));
      return std::max(crescent, y - (top + h.r * 0.45f));
    }, Ink{kGold, 0.6f});
  }
  // The row of seat backs in front of them.
  Fill(c, all, [&](float x, float y) {
    float seat = std::fmod(x + 1000, 32.0f);
    return sdf::Rect(seat, y, 16, 36, 14.5f, 8, 5);
  }, [&](float x, float y, float) {
    float fold = 0.5f + 0.5f * std::cos(std::fmod(x + 1000, 32.0f) / 32 * 6.2831853f);
    return Ink{kRed, Clamp01(0.04f + 0.16f * (1 - fold) + 0.22f * Clamp01((33 - y) / 4) + 0.06f * (Noise(x * 0.5f, y * 0.5f, 9) - 0.5f))};
  });
  return Quantize(c);
}

Image PaintKuplat() {
  // Ten speech bubbles, each a paper card filling its rectangle, with its tail towards the
  // speaker: dx, dy give the corner (or edge) the tail leaves from.
  struct Bubble {
    int x1, y1, x2, y2;
    float tx, ty;  // tail tip, 0..1 across and down the rectangle
    const char* text;
  };
  static const Bubble kBubbles[] = {
      {5, 1, 116, 48, 0.0f, 1.0f, "Soitellaan humppaa!|(Let's play humppa!)"},
      {10, 55, 137, 104, 1.0f, 0.0f, "Ammuu! What l\xC3\xB6yly!|I am a new cow."},
      {19, 114, 57, 140, 0.45f, 1.0f, "Buu!"},
      {75, 116, 140, 140, 0.5f, 1.0f, "Hienoa!"},
      {13, 150, 128, 193, 0.0f, 0.0f, "Behold: my machine|of forty lamps!"},
      {146, 154, 219, 185, 1.0f, 0.0f, "Does it fly?"},
      {241, 155, 301, 183, 0.0f, 0.0f, "No. Humppa!"},
      {145, 3, 263, 56, 1.0f, 0.0f, "Thus, and thus!|So speaks a Finn|without a word."},
      {158, 58, 238, 91, 1.0f, 0.0f, "Get it? No?"},
      {160, 98, 285, 145, 0.0f, 1.0f, "That was all, folks!|Kiitos & humppaa!"},
  };
  Canvas c(302, 194);
  for (const Bubble& b : kBubbles) {
    float w = b.x2 - b.x1 + 1, h = b.y2 - b.y1 + 1;
    // The body leaves room for the tail above or below it; the tail is a wedge from the body's
    // edge to the tip, which lies in the corner (or edge) of the rectangle nearest the speaker.
    float tail = std::min(11.0f, h * 0.32f);
    float bx0 = b.x1 + 0.5f, bx1 = b.x2 + 0.5f;
    float by0 = b.y1 + (b.ty == 0 ? tail : 0.5f), by1 = b.y2 + 1 - (b.ty == 1 ? tail : 0.5f);
    float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2, hw = (bx1 - bx0) / 2, hh = (by1 - by0) / 2;
    float tipx = b.x1 + 1.2f + b.tx * (w - 2.4f), tipy = b.y1 + 1.2f + b.ty * (h - 2.4f);
    float edge = b.ty == 0 ? by0 + 4 : by1 - 4;
    float basex = std::clamp(tipx, cx - hw + 14, cx + hw - 14);
    basex += (cx - basex) * 0.15f;
    float spread = std::min(6.5f, hw * 0.25f);
    float nx = tipx - basex, ny = tipy - edge, nl = std::sqrt(nx * nx + ny * ny);
    nx /= nl, ny /= nl;  // the wedge's base stands across its direction
    auto shape = [&](float x, float y) {
      float body = sdf::Rect(x, y, cx, cy, hw, hh, std::min(hh, 9.0f));
      float pts[] = {basex - ny * spread, edge + nx * spread, basex + ny * spread, edge - nx * spread, tipx, tipy};
      return sdf::Union(body, sdf::Polygon(x, y, pts, 3) + 0.3f);
    };
    Box box{b.x1, b.y1, b.x2 + 1, b.y2 + 1};
    FillFlat(c, box, shape, Ink{kGrey, 0.04f});
    Fill(c, box, [&](float x, float y) { return shape(x, y) + 1.3f; }, [&](float x, float y, float) {
      return Ink{kGrey, 0.86f + 0.1f * Fbm(x * 0.2f, y * 0.2f, 12, 2) - 0.05f * (y - by0) / (2 * hh)};
    });
    FillFlat(c, box, [&](float x, float y) { return std::fabs(sdf::Rect(x, y, cx, cy, hw - 3.5f, hh - 3.5f, std::min(hh, 9.0f) - 3)) - 0.35f; },
             Ink{kGrey, 0.45f});
    // Lettering: up to three lines, centred, shrunk to fit.
    std::vector<std::string> lines;
    std::string t = b.text;
    for (std::size_t p; (p = t.find('|')) != std::string::npos; t = t.substr(p + 1)) lines.push_back(t.substr(0, p));
    lines.push_back(t);
    int n = int(lines.size());
    float line_h = std::min(13.0f, (2 * hh - 8) / n);
    float size = line_h * 1.05f;
    for (;; size -= 0.5f) {
      bool fits = true;
      for (auto& l : lines) fits = fits && Letter(kSerif, size, l).w <= 2 * hw - 10;
      if (fits || size < 6) break;
    }
    for (int k = 0; k < n; ++k) {
      Lettering l = Letter(kSerif, size, lines[k]);
      int base = int(cy - n * line_h / 2 + (k + 0.78f) * line_h);
      Stamp(c, l, int(cx - l.w / 2.0f), base - l.base, Ink{kGrey, 0.03f});
    }
  }
  return Quantize(c);
}
