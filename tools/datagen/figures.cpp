// The person and the cow: bodies built from distance functions, lit from the upper left. Each
// figure gets one dark outline around its whole silhouette (so it stands off any background in
// the film's few tones), and a faint contour where its parts overlap.
#include "figures.h"


// Draws the two figures from shapes given as signed distances, negative inside, painted back to
// front. DrawParts is the shared step: it first fills the union of a group's parts, grown by the
// outline width, in one dark tone, then paints the parts in list order, so later parts cover
// earlier ones. DrawPerson calls it once per group, from legs to headgear, which gives each
// outlined group its own rim over what is already there. DrawCow mixes it with direct fills where
// the hide needs its own shading. Both work in figure units with the origin at the feet and
// negative y upward.
void DrawParts(Canvas& c, Box box, const std::vector<Part>& parts, float outline, int ramp, float dark) {
  if (outline > 0)
    FillFlat(c, box, [&](float x, float y) {
      // The smallest distance to any part is the distance to their union. With an outline of 1.2,
      // a point 1.0 outside the nearest part gives -0.2 and is filled; the parts then cover all
      // but this rim.
      float d = 1e9f;
      for (const Part& p : parts) d = std::min(d, p.f(x, y));
      return d - outline;
    }, Ink{ramp, dark});
  int seed = 3;
  for (const Part& p : parts) {
    // A different seed for each part keeps the grain from running on unbroken from one part into
    // the next.
    ++seed;
    Fill(c, box, p.f, [&](float x, float y, float d) {
      float gx, gy;
      Gradient(p.f, x, y, gx, gy);
      float l = Dome(d, gx, gy, p.depth);
      l += (Noise(x * 0.4f, y * 0.4f, seed) - 0.5f) * p.grain;
      float v = p.lo + (p.hi - p.lo) * Clamp01(l);
      // Darkens a band 0.9 deep inside the part's edge, so a tone of 0.5 becomes 0.36. This is
      // what separates parts of similar tone, since the group's outline surrounds only the whole.
      if (p.contour && d > -0.9f) v *= 0.72f;  // contour against the part behind
      return Ink{p.ramp, Clamp01(v)};
    });
  }
}


namespace {

// The radius runs from ra at the first end to rb at the second. The lambda copies its numbers, so
// the returned shape stays valid after this call.
Shape Capsule(float ax, float ay, float bx, float by, float ra, float rb) {
  return [=](float x, float y) { return sdf::Taper(x, y, ax, ay, bx, by, ra, rb); };
}

// Two tapered segments joined smoothly: a limb with its joint.
Shape Limb2(float ax, float ay, float bx, float by, float cx, float cy, float ra, float rb, float rc) {
  // Both segments use rb at the shared middle point, so the limb has the same thickness on either
  // side of the joint.
  return [=](float x, float y) {
    return sdf::Smooth(sdf::Taper(x, y, ax, ay, bx, by, ra, rb), sdf::Taper(x, y, bx, by, cx, cy, rb, rc), 1.0f);
  };
}

Shape Oval(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy, rx, ry); };
}

}  // namespace

void DrawPerson(Canvas& c, const Person& p) {
  const float s = p.scale;
  // X and Y convert positions only; lengths and radii must be multiplied by s separately. With p.y
  // = 180 and s = 0.5, the head centre at -94 lands on y = 133.
  auto X = [&](float u) { return p.x + u * s; };
  auto Y = [&](float v) { return p.y + v * s; };
  const int r = p.ramp;
  // One box serves all fills of the figure. The tallest headgear and the hair on end reach about
  // 120 units up, within the 135 allowed; a pose that stretches more than 60 units sideways needs
  // a wider box.
  Box box{int(X(-60)), int(Y(-135)), int(X(60)) + 1, int(Y(2)) + 1};
  // Soot replaces the skin tone for the hands as well as the face.
  const float skin = p.soot ? 0.3f : p.skin;
  // Caps the bright end of a part's tone range, which the factors can push past 1: a coat of 0.6
  // gives 0.6 * 1.8 + 0.05 = 1.13, drawn as 1.
  auto up = [](float t) { return std::min(1.0f, t); };

  std::vector<Part> body;
  // Legs: thigh, knee, shin; boots pointing the way the face turns.
  float toe = p.face_turn >= 0 ? 1 : -1;
  for (int side = -1; side <= 1; side += 2) {
    // The stride moves both feet outward, and the knee follows by half. A stride of 4 puts the
    // right foot at 7 and its knee at 4.5 + 3.5 = 8, with the hip fixed at 5; the left leg mirrors
    // this.
    float foot = side * (3 + p.stride);
    float kx = side * 4.5f + foot * 0.5f;
    body.push_back({Limb2(X(side * 5), Y(-50), X(kx), Y(-26), X(foot), Y(-5), 5.4f * s, 4.3f * s, 3.4f * s), r, p.trousers * 0.5f,
                    up(p.trousers * 1.7f + 0.05f), 5 * s});
    body.push_back({Capsule(X(foot), Y(-2.6f), X(foot + toe * 6), Y(-2.2f), 3 * s, 2.6f * s), r, 0.02f, 0.25f, 2.5f * s});
  }
  // Coat (or dress) from the shoulders down.
  float bottom = p.dress ? -5 : -30, hem = p.dress ? 20 : 15;
  // Ten points in order round the coat, beginning at the left shoulder; the copy of 20 floats and
  // the count passed to Polygon must match them. Subtracting 2 * s from the distance grows the
  // shape and rounds its corners.
  float torso[] = {X(-9), Y(-84), X(9), Y(-84), X(13), Y(-79), X(12.5f), Y(-64), X(10.5f), Y(-54),
                   X(hem), Y(bottom), X(-hem), Y(bottom), X(-10.5f), Y(-54), X(-12.5f), Y(-64), X(-13), Y(-79)};
  std::vector<float> tp(torso, torso + 20);
  body.push_back({[tp, s](float x, float y) { return sdf::Polygon(x, y, tp.data(), 10) - 2.0f * s; }, r, p.coat * 0.45f,
                  up(p.coat * 1.8f + 0.05f), 13 * s, 0.1f});
  // The outline width is not multiplied by s, so the rim stays equally thick on small and large
  // figures.
  DrawParts(c, box, body, 1.2f, r, 0.03f);

  std::vector<Part> front;
  // Collar: a light shirt front in the V of the coat, and the lapels.
  float vee[] = {X(-5), Y(-82), X(5), Y(-82), X(0), Y(-67)};
  std::vector<float> vp(vee, vee + 6);
  if (!p.dress) {
    front.push_back({[vp](float x, float y) { return sdf::Polygon(x, y, vp.data(), 3); }, r, 0.7f, 0.95f, 3 * s});
    front.push_back({Capsule(X(0.5f), Y(-78), X(0.5f), Y(-73), 1.6f * s, 0.6f * s), r, 0.02f, 0.2f, 1 * s});  // tie
    for (int k = 0; k < 3; ++k)
      front.push_back({Oval(X(1.5f), Y(-62 + k * 9), 1.2f * s, 1.2f * s), r, 0.3f, up(p.coat + 0.45f), 1 * s});
  } else {
    front.push_back({[=](float x, float y) { return sdf::Rect(x, y, X(0), Y(-34), 10 * s, 24 * s, 3 * s); }, r, 0.6f, 0.95f, 5 * s});
    front.push_back({Capsule(X(-10), Y(-58), X(10), Y(-58), 1.2f * s, 1.2f * s), r, 0.55f, 0.9f, 1 * s});
  }
  // An outline of 0 skips the dark pass, so these details lie on the coat without a rim of their
  // own.
  DrawParts(c, box, front, 0, r, 0);

  // Arms with hands.
  std::vector<Part> arms;
  // Elbow and hand are both offsets from the shoulder, in figure units, not chained one to the
  // other. The hand's centre goes 12% of the forearm's length past the wrist: with elbow (10, 15)
  // and hand (20, 30) it moves on by (1.2, 1.8).
  auto arm = [&](float side, const float* e, const float* h) {
    float sx = side * 10.5f, sy = -78;
    arms.push_back({Limb2(X(sx), Y(sy), X(sx + e[0]), Y(sy + e[1]), X(sx + h[0]), Y(sy + h[1]), 4.6f * s, 3.7f * s, 3.0f * s), r,
                    p.coat * 0.5f, up(p.coat * 1.9f + 0.08f), 4 * s});
    float hx = X(sx + h[0] + (h[0] - e[0]) * 0.12f), hy = Y(sy + h[1] + (h[1] - e[1]) * 0.12f);
    if (p.open_hands) {
      // Palm and spread fingers, fanned out along the forearm's direction.
      float dx = h[0] - e[0], dy = h[1] - e[1], l = std::sqrt(dx * dx + dy * dy) + 1e-6f;
      dx /= l, dy /= l;
      arms.push_back({Oval(hx, hy, 3.2f * s, 3.2f * s), r, skin * 0.5f, up(skin * 1.2f), 3 * s});
      for (int k = -2; k <= 2; ++k) {
        // Fingers stand 0.42 radians apart, and side mirrors the fan between the hands. The one at
        // k == 2 is shorter and set wider, at 2 * 0.42 * 1.6 = 1.34 radians, like a thumb.
        float a = std::atan2(dy, dx) + k * 0.42f * side * (k == 2 ? 1.6f : 1.0f);
        float len = (k == 2 ? 4.0f : 5.6f) * s;
        arms.push_back({Capsule(hx, hy, hx + std::cos(a) * len, hy + std::sin(a) * len, 1.25f * s, 0.95f * s), r, skin * 0.5f,
                        up(skin * 1.2f), 1.2f * s});
      }
    } else {
      arms.push_back({Oval(hx, hy, 3.3f * s, 3.6f * s), r, skin * 0.5f, up(skin * 1.2f), 3 * s});
    }
  };
  arm(-1, p.left_elbow, p.left_hand);
  arm(1, p.right_elbow, p.right_hand);
  // Both arms share one list, so where they cross they get a contour but no dark rim between them.
  DrawParts(c, box, arms, 1.1f, r, 0.03f);

  // Head: neck, ears, skull, nose.
  float hx = X(p.face_turn * 1.5f), hy = Y(-94);
  std::vector<Part> head;
  head.push_back({Capsule(X(0), Y(-80), X(p.face_turn), Y(-86), 4.2f * s, 4.2f * s), r, skin * 0.4f, skin * 0.8f, 3 * s});
  // A face seen from the front shows both ears. Once the turn passes 0.3, the ear on the side it
  // turns towards is left out: at 0.5 only the left one remains.
  for (int side = -1; side <= 1; side += 2)
    if (side * p.face_turn <= 0.3f)
      head.push_back({Oval(hx + side * 9 * s, hy + 1 * s, 2.4f * s, 3.6f * s), r, skin * 0.45f, skin, 2 * s});
  head.push_back({Oval(hx, hy, 9 * s, 11 * s), r, skin * 0.55f, up(skin * 1.22f), 10 * s, 0.05f});
  float nx = hx + p.face_turn * 7.5f * s;
  head.push_back({Oval(nx, hy + 1.5f * s, 2.4f * s, 3.4f * s), r, skin * 0.5f, up(skin * 1.2f), 2.5f * s});
  DrawParts(c, box, head, 1.2f, r, 0.03f);

  std::vector<Part> face;
  for (int side = -1; side <= 1; side += 2) {
    // Drops the far eye with its brow when the turn is stronger than 0.5; at exactly 0.5 both are
    // still drawn.
    if (p.face_turn * side < -0.5f) continue;
    float ex = hx + side * 3.8f * s + p.face_turn * 3 * s, ey = hy - 2.5f * s;
    face.push_back(Part{Oval(ex, ey, 2.5f * s, 1.9f * s), r, 0.92f, 1.0f, 1 * s, 0});
    // The pupil shifts by 0.8 units per unit of turn, so the gaze goes the way the head does.
    face.push_back(Part{Oval(ex + p.face_turn * 0.8f * s, ey + 0.2f * s, 1.05f * s, 1.1f * s), r, 0.0f, 0.05f, 1 * s, 0});
    face.push_back(Part{Capsule(ex - 2.3f * s, ey - 3.2f * s + side * 0.3f * s, ex + 2.3f * s, ey - 3.6f * s - side * 0.3f * s, 0.8f * s,
                            0.6f * s), r, p.hair * 0.5f, p.hair + 0.1f, 1 * s, 0});
  }
  float mx = hx + p.face_turn * 3 * s, my = hy + 6 * s;
  // An open mouth grows mostly downward, as its centre sinks while its height increases. At 0.5 it
  // reaches from 1.5 units above the closed line to 2.5 below.
  if (p.mouth > 0)
    face.push_back(Part{Oval(mx, my + p.mouth * s, 3.2f * s, (0.8f + 2.4f * p.mouth) * s), r, 0.0f, 0.1f, 1 * s, 0});
  else
    face.push_back(Part{Capsule(mx - 2.6f * s, my, mx + 2.6f * s, my, 0.55f * s, 0.55f * s), r, skin * 0.3f, skin * 0.4f, 1 * s, 0});
  // The beard comes after the mouth in the list and would cover it, hence the oval hole cut around
  // the mouth's position.
  if (p.beard)
    face.push_back(Part{[=](float x, float y) {
      return sdf::Cut(sdf::Ellipse(x, y, hx, hy + 7 * s, 8.5f * s, 7 * s), sdf::Ellipse(x, y, mx, my + 0.5f * s, 3 * s, 2 * s));
    }, r, p.hair * 0.6f, p.hair * 2 + 0.1f, 4 * s, 0.3f});
  if (p.moustache)
    for (int side = -1; side <= 1; side += 2)
      face.push_back(Part{Capsule(mx, my - 2.2f * s, mx + side * 6 * s, my - 1.0f * s, 1.8f * s, 0.7f * s), r, p.hair * 0.5f,
                      p.hair * 2 + 0.15f, 1.5f * s});
  // These features are so small that the contour band would darken much of each one.
  for (Part& part : face) part.contour = false;
  DrawParts(c, box, face, 0, r, 0);

  // Hair and hats.
  std::vector<Part> top;
  // Hair on end takes precedence over any hat. Thirteen spikes fan from -1.2 to 1.2 radians; the
  // middle tip stands 24 units above the head's centre, the outermost about 14.
  if (p.hair_on_end) {
    for (int k = -6; k <= 6; ++k) {
      float a = k * 0.2f;
      top.push_back({Capsule(hx + std::sin(a) * 7 * s, hy - 7 * s, hx + std::sin(a) * 17 * s, hy - 9 * s - std::cos(a) * 15 * s, 1.6f * s,
                             0.4f * s), r, p.hair * 0.5f, p.hair + 0.25f, 1.5f * s});
    }
  } else if (p.hat == Person::kCap) {
    // The rectangle cuts the oval off below 4.5 units above the head's centre, which leaves a dome
    // that clears the eyes.
    top.push_back({[=](float x, float y) {
      return sdf::Cut(sdf::Ellipse(x, y, hx, hy - 7 * s, 10.5f * s, 7 * s), sdf::Rect(x, y, hx, hy + 0.5f * s, 20 * s, 5 * s));
    }, r, 0.08f, 0.45f, 6 * s, 0.12f});
    float dir = p.face_turn >= 0 ? 1 : -1;
    top.push_back({Oval(hx + dir * 7 * s, hy - 5.4f * s, 7.5f * s, 1.6f * s), r, 0.03f, 0.3f, 2 * s});
  } else if (p.hat == Person::kTopHat) {
    top.push_back({[=](float x, float y) { return sdf::Rect(x, y, hx, hy - 17 * s, 7.5f * s, 9 * s, 1 * s); }, r, 0.03f, 0.35f, 6 * s});
    top.push_back({Oval(hx, hy - 8.5f * s, 13 * s, 2.2f * s), r, 0.03f, 0.3f, 2 * s});
  } else if (p.hat == Person::kScarf) {
    // Cutting a smaller, lower oval out of the hood leaves the face showing.
    top.push_back({[=](float x, float y) {
      float hood = sdf::Cut(sdf::Ellipse(x, y, hx, hy - 1.5f * s, 11.5f * s, 13.5f * s), sdf::Ellipse(x, y, hx, hy + 3 * s, 8 * s, 9.5f * s));
      return hood;
    }, r, 0.3f, 0.95f, 4 * s, 0.2f});
  } else {
    // Any other hat value ends up here: a cap of hair, trimmed by an oval so that the forehead
    // stays free.
    top.push_back({[=](float x, float y) {
      return sdf::Cut(sdf::Ellipse(x, y, hx, hy - 5 * s, 9.8f * s, 7.5f * s), sdf::Ellipse(x, y, hx, hy + 1.5f * s, 9.5f * s, 9 * s));
    }, r, p.hair * 0.5f, p.hair * 2.5f + 0.05f, 4 * s, 0.25f});
  }
  DrawParts(c, box, top, 1.0f, r, 0.03f);
  // Comes last because it multiplies tones already on the canvas, whatever lies inside the head's
  // oval, eyes and hat edge included. It writes pixels directly, so the loops must be clipped to
  // the canvas as well as the box.
  if (p.soot)  // soot smudges over the face
    for (int y = std::max(0, box.y0); y < std::min(c.h, box.y1); ++y)
      for (int x = std::max(0, box.x0); x < std::min(c.w, box.x1); ++x)
        if (sdf::Ellipse(x + 0.5f, y + 0.5f, hx, hy, 9 * s, 11 * s) < 0 && Noise(x * 0.35f, y * 0.35f, 21) > 0.6f) c.at(x, y).v *= 0.45f;
}

void DrawCow(Canvas& c, float x0, float y0, float s, float facing, bool after) {
  const int r = kFilm;
  // Only the horizontal axis is multiplied by facing, so -1 mirrors the cow. The reverse mapping
  // used below multiplies by facing again, which undoes this only for 1 and -1.
  auto X = [&](float u) { return x0 + facing * u * s; };
  auto Y = [&](float v) { return y0 + v * s; };
  // When the cow is mirrored, X(100) lies left of X(-75), so the ends are sorted to keep the box
  // from turning inside out.
  Box all{int(std::min(X(-75), X(100))), int(Y(-95)), int(std::max(X(-75), X(100))) + 1, int(Y(3)) + 1};
  // The Ayrshire's patches: thresholded noise in the cow's own coordinates.
  auto patches = [&](float x, float y) {
    // Mapping the pixel back to cow units makes the patches move, scale and mirror with the animal
    // instead of staying fixed to the picture.
    float u = (x - x0) * facing / s, v = (y - y0) / s;
    return SmoothStep(0.5f, 0.56f, Fbm(u * 0.05f + 3, v * 0.07f, 5, 3));
  };
  // Returns a shader for one shape. The shape and depth are copied, but patches and the rest are
  // held by reference, so the result must be used within this call.
  auto hide = [&](const Shape& f, float depth) {
    return [&, f, depth](float x, float y, float d) {
      float gx, gy;
      Gradient(f, x, y, gx, gy);
      float l = Dome(d, gx, gy, depth, 0.3f, 0.75f);
      // The patch value blends from light hide at 0.95 to dark at 0.14. Full light on the light
      // hide gives 0.95 * 1.1 = 1.045, hence the clamp at the end.
      float base = Mix(0.95f, 0.14f, patches(x, y));
      float v = base * (0.3f + 0.8f * l);
      if (d > -0.9f) v *= 0.7f;
      return Ink{r, Clamp01(v)};
    };
  };
  // Far legs (darker), body, near legs.
  auto leg = [&](float u, float lean) { return Limb2(X(u), Y(-38), X(u + lean), Y(-18), X(u + lean), Y(-4), 6 * s, 3.8f * s, 3.3f * s); };
  // Drawn first, so the body painted later hides the tops of these legs.
  std::vector<Part> far = {{leg(-36, -2), r, 0.1f, 0.45f, 4 * s}, {leg(38, 2), r, 0.1f, 0.45f, 4 * s},
                           {Oval(X(-38), Y(-2.5f), 3.6f * s, 2.6f * s), r, 0.02f, 0.15f, 2 * s},
                           {Oval(X(40), Y(-2.5f), 3.6f * s, 2.6f * s), r, 0.02f, 0.15f, 2 * s}};
  DrawParts(c, all, far, 1.2f, r, 0.03f);
  Shape body = [=](float x, float y) {
    float barrel = sdf::Ellipse(x, y, X(0), Y(-50), 48 * s, 19 * s);
    float haunch = sdf::Circle(x, y, X(-36), Y(-52), 17 * s);
    float chest = sdf::Circle(x, y, X(34), Y(-51), 17.5f * s);
    float back = sdf::Segment(x, y, X(-40), Y(-64), X(34), Y(-63), 5 * s);
    // The blend widths grow with s, so barrel, haunch, chest and back merge without creases at any
    // size.
    return sdf::Smooth(sdf::Smooth(sdf::Smooth(barrel, haunch, 8 * s), chest, 8 * s), back, 6 * s);
  };
  Shape udder = Oval(X(-16), Y(-30), 9 * s, 6.5f * s);
  Shape tail = [=](float x, float y) {
    return sdf::Union(sdf::Taper(x, y, X(-50), Y(-62), X(-58), Y(-26), 1.8f * s, 1.2f * s),
                      sdf::Taper(x, y, X(-58), Y(-28), X(-58), Y(-19), 1.5f * s, 3.2f * s));
  };
  // One dark silhouette for body, udder and tail goes down before any of them is painted, so no
  // outline appears where they join. The body is filled last and covers their roots.
  FillFlat(c, all, [&](float x, float y) { return std::min({body(x, y), udder(x, y), tail(x, y)}) - 1.2f; }, Ink{r, 0.03f});
  FillLit(c, all, tail, r, 0.05f, 0.4f, 2 * s);
  FillLit(c, all, udder, r, 0.45f, 0.95f, 5 * s);
  for (int k = -1; k <= 1; k += 2)
    FillLit(c, all, Capsule(X(-16 + k * 4), Y(-26), X(-16 + k * 4), Y(-22), 1.3f * s, 1.1f * s), r, 0.4f, 0.9f, 1 * s);
  Fill(c, all, body, hide(body, 17 * s));
  std::vector<Part> near = {{leg(-26, 1), r, 0.2f, 0.9f, 4 * s}, {leg(28, -1), r, 0.2f, 0.9f, 4 * s},
                            {Oval(X(-25), Y(-2.5f), 3.8f * s, 2.7f * s), r, 0.02f, 0.2f, 2 * s},
                            {Oval(X(27), Y(-2.5f), 3.8f * s, 2.7f * s), r, 0.02f, 0.2f, 2 * s}};
  DrawParts(c, all, near, 1.2f, r, 0.03f);
  // Neck and head, lowered a little, with a white blaze and a pale muzzle.
  Shape head = [=](float x, float y) {
    float neck = sdf::Taper(x, y, X(36), Y(-56), X(56), Y(-66), 15 * s, 10 * s);
    float skull = sdf::Ellipse(x, y, X(62), Y(-70), 11 * s, 10 * s);
    float face = sdf::Taper(x, y, X(64), Y(-70), X(75), Y(-54), 9.5f * s, 7.5f * s);
    return sdf::Smooth(sdf::Smooth(neck, skull, 4 * s), face, 3 * s);
  };
  Shape ears = [=](float x, float y) {
    return std::min(sdf::Taper(x, y, X(56), Y(-74), X(44), Y(-76), 2.5f * s, 4 * s), sdf::Taper(x, y, X(64), Y(-76), X(74), Y(-80), 2.2f * s, 3.4f * s));
  };
  Shape horns = [=](float x, float y) {
    return std::min(sdf::Taper(x, y, X(58), Y(-78), X(54), Y(-88), 2.4f * s, 0.8f * s), sdf::Taper(x, y, X(65), Y(-79), X(69), Y(-89), 2.4f * s, 0.8f * s));
  };
  // The same order as for the body: a common silhouette, then horns and ears, then the head over
  // their lower ends. The rim also sets the head off against the body behind it.
  FillFlat(c, all, [&](float x, float y) { return std::min({head(x, y), ears(x, y), horns(x, y)}) - 1.2f; }, Ink{r, 0.03f});
  FillLit(c, all, horns, r, 0.45f, 1.0f, 1.5f * s);
  FillLit(c, all, ears, r, 0.1f, 0.5f, 2 * s);
  Fill(c, all, head, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(head, x, y, gx, gy);
    float l = Dome(d, gx, gy, 9 * s, 0.3f, 0.75f);
    float u = (x - x0) * facing / s, v = (y - y0) / s;
    // Measured in cow units, so the radii here carry no s, unlike those of the other shapes.
    float blaze = sdf::Taper(u, v, 63, -76, 73, -58, 3.5f, 5.5f) < 0 ? 1.0f : 0.0f;
    // Left of u = 52 the neck continues the hide's patches; beyond it the face is dark except for
    // the blaze.
    float base = u < 52 ? Mix(0.95f, 0.14f, patches(x, y)) : Mix(0.18f, 0.95f, blaze);
    float val = base * (0.3f + 0.8f * l);
    if (d > -0.9f) val *= 0.7f;
    return Ink{r, Clamp01(val)};
  });
  FillLit(c, all, Oval(X(75), Y(-54), 7 * s, 5.5f * s), r, 0.45f, 0.9f, 3 * s);
  FillFlat(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, X(79), Y(-55), 1.3f * s, 1.6f * s); }, Ink{r, 0.05f});
  FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, X(65), Y(-70), 2.5f * s); }, Ink{r, 0.95f});
  // The pupil sits 0.8 units forward of the white's centre, so the cow looks the way it faces.
  FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, X(65.8f), Y(-70), 1.5f * s); }, Ink{r, 0.02f});
  FillFlat(c, all, [&](float x, float y) { return sdf::Segment(x, y, X(62), Y(-73.5f), X(68), Y(-73.2f), 0.6f * s); }, Ink{r, 0.1f});
  // Bell on its strap.
  FillFlat(c, all, [&](float x, float y) { return sdf::Segment(x, y, X(48), Y(-68), X(52), Y(-50), 1.3f * s); }, Ink{r, 0.15f});
  FillLit(c, all, Capsule(X(52), Y(-50), X(52), Y(-43), 2.2f * s, 3.8f * s), r, 0.25f, 1.0f, 3 * s);
  // These extras are painted over the finished cow, so they must stay after the head.
  if (after) {
    // A towel wound round the head like a turban, sweat, and the whisk in the mouth.
    Shape towel = [=](float x, float y) {
      return sdf::Smooth(sdf::Ellipse(x, y, X(61), Y(-80), 12 * s, 6 * s), sdf::Ellipse(x, y, X(62), Y(-86), 7 * s, 5 * s), 3 * s);
    };
    FillFlat(c, all, [&](float x, float y) { return towel(x, y) - 1.2f; }, Ink{r, 0.05f});
    Fill(c, all, towel, [&](float x, float y, float d) {
      float gx, gy;
      Gradient(towel, x, y, gx, gy);
      // Diagonal stripes imitate the folds. The wave turns into a factor between 0.8 and 1, and
      // dividing by s keeps the number of folds the same at every size.
      float fold = 0.5f + 0.5f * std::sin(((x - x0) * facing - (y - y0) * 1.3f) * 0.9f / s);
      return Ink{r, Clamp01((0.55f + 0.4f * Dome(d, gx, gy, 5 * s)) * (0.8f + 0.2f * fold))};
    });
    FillFlat(c, all, [&](float x, float y) { return sdf::Segment(x, y, X(74), Y(-52), X(88), Y(-40), 0.9f * s); }, Ink{r, 0.2f});
    // The whisk's leaves: a bunch of small lit ovals gathered at the end of the handle.
    for (int k = 0; k < 22; ++k) {
      // The offsets come from a hash of the leaf's number with a fixed seed, not from a running
      // random state, so the bunch does not depend on what was drawn before.
      float lx = 92 + (Hash(k, 1, 33) - 0.3f) * 12, ly = -36 + (Hash(k, 2, 33) - 0.5f) * 10 + 3;
      float rot = Hash(k, 3, 33) * 3.1f;
      FillLit(c, all, [&, lx, ly, rot](float x, float y) {
        float u = (x - x0) * facing / s - lx, v = (y - y0) / s - ly;
        float cs = std::cos(rot), sn = std::sin(rot);
        // The leaf is rotated and measured in cow units, then multiplied by s to give a distance
        // in pixels, which the shading depth of 1.5 * s expects. At s = 2, one unit outside counts
        // as 2.
        return sdf::Ellipse(u * cs + v * sn, -u * sn + v * cs, 0, 0, 3.0f, 1.6f) * s;
      }, r, 0.08f, 0.5f, 1.5f * s);
    }
    // Seven drops, 11 units apart along the body, step through three heights: the fifth, k = 4,
    // sits at u = 14 and v = -55.
    for (int k = 0; k < 7; ++k)
      FillLit(c, all, Oval(X(-30 + k * 11), Y(-62 + (k % 3) * 7), 1.3f * s, 2.1f * s), r, 0.6f, 1.0f, 1.5f * s);
  }
}
