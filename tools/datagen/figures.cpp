// The person and the cow: capsules and ellipses from distance functions, lit from the upper left,
// each with a dark rim so that the figure stands off any background in the film's few tones.
#include "figures.h"

namespace {

// Fills a lit capsule with a dark rim of one pixel around it.
void Limb(Canvas& c, float ax, float ay, float bx, float by, float ra, float rb, int ramp, float tone) {
  Box box{int(std::min(ax, bx) - std::max(ra, rb) - 3), int(std::min(ay, by) - std::max(ra, rb) - 3),
          int(std::max(ax, bx) + std::max(ra, rb) + 4), int(std::max(ay, by) + std::max(ra, rb) + 4)};
  auto f = [=](float x, float y) { return sdf::Taper(x, y, ax, ay, bx, by, ra, rb); };
  FillFlat(c, box, [&](float x, float y) { return f(x, y) - 1.0f; }, Ink{ramp, tone * 0.3f});
  FillLit(c, box, f, ramp, tone * 0.55f, std::min(1.0f, tone * 1.5f + 0.05f), std::max(ra, rb) * 1.2f, 0.08f);
}

}  // namespace

void DrawPerson(Canvas& c, const Person& p) {
  const float s = p.scale;
  auto X = [&](float u) { return p.x + u * s; };
  auto Y = [&](float v) { return p.y + v * s; };
  const int r = p.ramp;
  // Legs, then the body over them.
  float hip = -46, knee = -24;
  for (int side = -1; side <= 1; side += 2) {
    float foot = side * (3 + p.stride);
    Limb(c, X(side * 5), Y(hip), X(side * 4 + foot * 0.5f), Y(knee), 5 * s, 4.2f * s, r, p.trousers);
    Limb(c, X(side * 4 + foot * 0.5f), Y(knee), X(foot), Y(-4), 4.2f * s, 3.6f * s, r, p.trousers);
    Limb(c, X(foot), Y(-2.5f), X(foot + 6), Y(-2), 2.8f * s, 2.8f * s, r, 0.1f);  // boot
  }
  // Torso: a coat (or a dress) as a lit polygon with a rim.
  float coat_bottom = p.dress ? -6 : -36;
  float hem = p.dress ? 19 : 12;
  float torso[] = {X(-12), Y(-80), X(12), Y(-80), X(hem), Y(coat_bottom), X(-hem), Y(coat_bottom)};
  auto body = [&](float x, float y) { return sdf::Polygon(x, y, torso, 4) - 2.5f * s; };
  Box tb{int(X(-hem - 6)), int(Y(-86)), int(X(hem + 6)) + 1, int(Y(coat_bottom + 5)) + 1};
  FillFlat(c, tb, [&](float x, float y) { return body(x, y) - 1.0f; }, Ink{r, p.coat * 0.3f});
  FillLit(c, tb, body, r, p.coat * 0.5f, std::min(1.0f, p.coat * 1.6f + 0.05f), 12 * s, 0.1f, 7);
  // Buttons or an apron line down the front.
  if (!p.dress)
    for (int k = 0; k < 4; ++k)
      FillFlat(c, tb, [&](float x, float y) { return sdf::Circle(x, y, X(1.5f), Y(-72 + k * 9), 1.1f * s); },
               Ink{r, std::min(1.0f, p.coat + 0.35f)});
  else
    FillFlat(c, tb, [&](float x, float y) { return sdf::Rect(x, y, X(0), Y(-32), 9 * s, 22 * s, 3 * s); },
             Ink{r, 0.85f});
  // Arms over the body.
  auto arm = [&](float side, const float* elbow, const float* hand) {
    float sx = side * 11, sy = -76;
    Limb(c, X(sx), Y(sy), X(sx + elbow[0]), Y(sy + elbow[1]), 4.2f * s, 3.6f * s, r, p.coat * 1.1f);
    Limb(c, X(sx + elbow[0]), Y(sy + elbow[1]), X(sx + hand[0]), Y(sy + hand[1]), 3.6f * s, 3.0f * s, r, p.coat * 1.1f);
    Limb(c, X(sx + hand[0]), Y(sy + hand[1]), X(sx + hand[0]), Y(sy + hand[1]), 3.4f * s, 3.4f * s, r,
         p.soot ? 0.3f : p.skin);
  };
  arm(-1, p.left_elbow, p.left_hand);
  arm(1, p.right_elbow, p.right_hand);
  // Head.
  float hx = X(p.face_turn * 1.5f), hy = Y(-92);
  auto head = [&](float x, float y) { return sdf::Ellipse(x, y, hx, hy, 8.5f * s, 10.5f * s); };
  Box hb{int(hx - 16 * s), int(hy - 26 * s), int(hx + 16 * s) + 1, int(hy + 16 * s) + 1};
  Limb(c, X(0), Y(-80), X(0), Y(-84), 4 * s, 4 * s, r, p.skin * 0.8f);  // neck
  float skin = p.soot ? 0.32f : p.skin;
  FillFlat(c, hb, [&](float x, float y) { return head(x, y) - 1.0f; }, Ink{r, 0.05f});
  FillLit(c, hb, head, r, skin * 0.6f, std::min(1.0f, skin * 1.25f), 9 * s, 0.06f, 3);
  // Ears and nose.
  for (int side = -1; side <= 1; side += 2)
    if (side * p.face_turn <= 0.3f)
      FillLit(c, hb, [&](float x, float y) { return sdf::Ellipse(x, y, hx + side * 8.5f * s, hy + s, 2 * s, 3 * s); },
              r, skin * 0.5f, skin, 2 * s);
  float nx = hx + p.face_turn * 7 * s;
  FillLit(c, hb, [&](float x, float y) { return sdf::Ellipse(x, y, nx, hy + 1.5f * s, 2.2f * s, 3 * s); }, r,
          skin * 0.55f, std::min(1.0f, skin * 1.2f), 2 * s);
  // Eyes: whites and pupils (one eye in profile).
  for (int side = -1; side <= 1; side += 2) {
    if (p.face_turn * side < -0.5f) continue;
    float ex = hx + side * 3.6f * s + p.face_turn * 3 * s, ey = hy - 2.5f * s;
    FillFlat(c, hb, [&](float x, float y) { return sdf::Ellipse(x, y, ex, ey, 2.0f * s, 1.5f * s); }, Ink{r, 0.95f});
    FillFlat(c, hb, [&](float x, float y) { return sdf::Circle(x, y, ex + p.face_turn * 0.8f * s, ey, 0.9f * s); },
             Ink{r, 0.02f});
    FillFlat(c, hb, [&](float x, float y) { return sdf::Segment(x, y, ex - 2 * s, ey - 3 * s, ex + 2 * s, ey - 3.4f * s, 0.6f * s); },
             Ink{r, p.hair});  // brow
  }
  // Mouth, moustache, beard.
  float mx = hx + p.face_turn * 3 * s, my = hy + 5.5f * s;
  if (p.mouth > 0)
    FillFlat(c, hb, [&](float x, float y) { return sdf::Ellipse(x, y, mx, my + p.mouth * s, 3 * s, (0.8f + 2.2f * p.mouth) * s); },
             Ink{r, 0.04f});
  else
    FillFlat(c, hb, [&](float x, float y) { return sdf::Segment(x, y, mx - 2.5f * s, my, mx + 2.5f * s, my, 0.5f * s); },
             Ink{r, skin * 0.35f});
  if (p.beard)
    FillLit(c, hb, [&](float x, float y) {
      return sdf::Cut(sdf::Ellipse(x, y, hx, hy + 7 * s, 8 * s, 7 * s), sdf::Ellipse(x, y, mx, my + 0.5f * s, 3 * s, 2 * s));
    }, r, p.hair * 0.8f, p.hair * 2 + 0.1f, 4 * s, 0.25f, 11);
  if (p.moustache)
    for (int side = -1; side <= 1; side += 2)
      FillLit(c, hb, [&](float x, float y) { return sdf::Taper(x, y, mx, my - 2 * s, mx + side * 5.5f * s, my - 1.2f * s, 1.6f * s, 0.6f * s); },
              r, p.hair * 0.7f, p.hair * 2 + 0.1f, 1.5f * s);
  // Hair, hat.
  if (p.hair_on_end) {
    for (int k = -5; k <= 5; ++k) {
      float a = k * 0.22f;
      Limb(c, hx + std::sin(a) * 7 * s, hy - 8 * s, hx + std::sin(a) * 16 * s, hy - 8 * s - std::cos(a) * 14 * s, 1.4f * s,
           0.5f * s, r, p.hair + 0.05f);
    }
  } else if (p.hat == Person::kCap) {
    Box b = hb;
    FillLit(c, b, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, hx, hy - 5 * s, 10 * s, 7 * s), sdf::Rect(x, y, hx, hy + 2 * s, 20 * s, 5 * s)); },
            r, 0.1f, 0.45f, 5 * s, 0.1f, 5);
    FillLit(c, b, [&](float x, float y) { return sdf::Ellipse(x, y, hx + (p.face_turn >= 0 ? 7 : -7) * s, hy - 3.2f * s, 7 * s, 1.8f * s); },
            r, 0.05f, 0.3f, 2 * s);
  } else if (p.hat == Person::kTopHat) {
    FillLit(c, hb, [&](float x, float y) { return sdf::Rect(x, y, hx, hy - 16 * s, 7 * s, 9 * s, 1 * s); }, r, 0.04f, 0.35f, 6 * s);
    FillLit(c, hb, [&](float x, float y) { return sdf::Ellipse(x, y, hx, hy - 8 * s, 13 * s, 2 * s); }, r, 0.04f, 0.3f, 2 * s);
  } else if (p.hat == Person::kScarf) {
    FillLit(c, hb, [&](float x, float y) {
      return sdf::Cut(sdf::Ellipse(x, y, hx, hy - 1 * s, 11 * s, 13 * s), sdf::Ellipse(x, y, hx, hy + 3 * s, 7.5f * s, 9 * s));
    }, r, 0.35f, 0.9f, 4 * s, 0.15f, 9);
  } else {
    FillLit(c, hb, [&](float x, float y) { return sdf::Cut(sdf::Ellipse(x, y, hx, hy - 4 * s, 9.5f * s, 8 * s), sdf::Rect(x, y, hx, hy + 3 * s, 20 * s, 6 * s)); },
            r, p.hair * 0.6f, p.hair * 2.5f + 0.05f, 4 * s, 0.2f, 13);
  }
  if (p.soot)  // soot smudges: darker noise patches over the face
    for (int y = hb.y0; y < hb.y1; ++y)
      for (int x = hb.x0; x < hb.x1; ++x)
        if (c.inside(x, y) && head(x + 0.5f, y + 0.5f) < 0 && Noise(x * 0.4f, y * 0.4f, 21) > 0.62f) c.at(x, y).v *= 0.5f;
}

void DrawCow(Canvas& c, float x0, float y0, float s, bool after) {
  const int r = kFilm;
  auto X = [&](float u) { return x0 + u * s; };
  auto Y = [&](float v) { return y0 + v * s; };
  Box all{int(X(-70)), int(Y(-80)), int(X(90)) + 1, int(Y(5)) + 1};
  // Far legs first, darker.
  const float legs[4][2] = {{-40, 0}, {32, 0}, {-30, 0}, {42, 0}};
  for (int k = 0; k < 4; ++k) {
    float tone = k < 2 ? 0.35f : 0.62f;
    Limb(c, X(legs[k][0]), Y(-30), X(legs[k][0] + (k % 2 ? 2 : -2)), Y(-4), 5.5f * s, 3.6f * s, r, tone);
    Limb(c, X(legs[k][0] + (k % 2 ? 2 : -2)), Y(-3), X(legs[k][0] + (k % 2 ? 2 : -2)), Y(-1), 4 * s, 4 * s, r, 0.08f);
  }
  // Body: a smooth union of barrel, shoulders and haunch.
  auto body = [&](float x, float y) {
    float barrel = sdf::Ellipse(x, y, X(0), Y(-42), 48 * s, 20 * s);
    float haunch = sdf::Circle(x, y, X(-38), Y(-44), 17 * s);
    float chest = sdf::Circle(x, y, X(36), Y(-44), 18 * s);
    return sdf::Smooth(sdf::Smooth(barrel, haunch, 8 * s), chest, 8 * s);
  };
  FillFlat(c, all, [&](float x, float y) { return body(x, y) - 1.2f; }, Ink{r, 0.05f});
  Fill(c, all, body, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(body, x, y, gx, gy);
    float l = Dome(d, gx, gy, 16 * s, 0.3f, 0.7f);
    // The black patches of a Finnish Ayrshire-Holstein: thresholded noise, soft-edged.
    float patch = SmoothStep(0.52f, 0.58f, Fbm((x - x0) * 0.045f / s, (y - y0) * 0.06f / s, 5, 3));
    float base = Mix(0.92f, 0.16f, patch);
    return Ink{r, Clamp01(base * (0.35f + 0.75f * l))};
  });
  // Udder, tail.
  FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(-20), Y(-22), 9 * s, 6 * s); }, r, 0.45f, 0.9f, 5 * s);
  Limb(c, X(-52), Y(-54), X(-60), Y(-22), 1.6f * s, 1.2f * s, r, 0.3f);
  Limb(c, X(-60), Y(-22), X(-60), Y(-16), 3 * s, 1.5f * s, r, 0.15f);
  // Near legs.
  for (int k = 2; k < 4; ++k) (void)k;
  // Neck and head, facing right.
  auto head = [&](float x, float y) {
    float neck = sdf::Taper(x, y, X(38), Y(-48), X(58), Y(-58), 15 * s, 11 * s);
    float skull = sdf::Ellipse(x, y, X(64), Y(-60), 12 * s, 10 * s);
    float muzzle = sdf::Ellipse(x, y, X(76), Y(-50), 9 * s, 8 * s);
    return sdf::Smooth(sdf::Smooth(neck, skull, 4 * s), muzzle, 5 * s);
  };
  FillFlat(c, all, [&](float x, float y) { return head(x, y) - 1.2f; }, Ink{r, 0.05f});
  Fill(c, all, head, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(head, x, y, gx, gy);
    float l = Dome(d, gx, gy, 10 * s, 0.3f, 0.7f);
    float patch = (x < X(64) && y < Y(-54)) ? 0.15f : 0.9f;  // dark crown, white blaze
    return Ink{r, Clamp01(patch * (0.35f + 0.75f * l))};
  });
  FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(78), Y(-49), 7 * s, 6 * s); }, r, 0.45f, 0.85f, 4 * s);
  FillFlat(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(82), Y(-50), 1.3f * s, 1.8f * s); }, Ink{r, 0.05f});
  // Eye, ear, horns.
  FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, X(66), Y(-63), 2.4f * s); }, Ink{r, 0.95f});
  FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, X(67), Y(-63), 1.4f * s); }, Ink{r, 0.02f});
  Limb(c, X(56), Y(-64), X(46), Y(-62), 3.5f * s, 2 * s, r, 0.5f);
  Limb(c, X(60), Y(-68), X(56), Y(-78), 2.2f * s, 1 * s, r, 0.85f);
  Limb(c, X(66), Y(-69), X(70), Y(-79), 2.2f * s, 1 * s, r, 0.85f);
  // Bell on a collar.
  Limb(c, X(46), Y(-60), X(52), Y(-36), 1.3f * s, 1.3f * s, r, 0.2f);
  FillLit(c, all, [&](float x, float y) { return sdf::Taper(x, y, X(52), Y(-36), X(52), Y(-30), 2 * s, 3.5f * s); }, r, 0.3f, 0.95f, 3 * s);
  if (after) {
    // A towel wound round the head, a birch whisk (vihta) in the mouth, steam rising.
    FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(63), Y(-70), 13 * s, 6 * s); }, r, 0.55f, 1.0f, 5 * s, 0.15f, 31);
    for (int k = 0; k < 4; ++k)
      Limb(c, X(52 + k * 6), Y(-75 + (k % 2) * 2), X(54 + k * 6), Y(-66), 0.6f * s, 0.6f * s, r, 0.55f);
    Limb(c, X(80), Y(-46), X(92), Y(-34), 1 * s, 1 * s, r, 0.3f);
    for (int k = 0; k < 14; ++k) {
      float a = -0.9f + k * 0.13f;
      FillLit(c, all, [&](float x, float y) {
        return sdf::Ellipse(x, y, X(92 + std::cos(a) * 7), Y(-34 + std::sin(a) * 7 + 4), 3.2f * s, 1.4f * s);
      }, r, 0.2f, 0.55f, 1.5f * s);
    }
    for (int k = 0; k < 5; ++k)  // beads of sweat
      FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(-20 + k * 13), Y(-60 + (k % 2) * 8), 1.4f * s, 2.2f * s); },
              r, 0.6f, 1.0f, 1.5f * s);
  }
}
