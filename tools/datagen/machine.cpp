// The machine scene (the machine, its lamp, the two people in front of it) and the face the
// plasma looks through.
#include <cmath>

#include "figures.h"
#include "painters.h"

namespace {

constexpr int kLampX = 258, kLampY = 29, kLampDx = 10, kLampDy = 12;

// A brass gauge with a needle.
void Gauge(Canvas& c, float cx, float cy, float r, float needle) {
  Box b{int(cx - r) - 3, int(cy - r) - 3, int(cx + r) + 4, int(cy + r) + 4};
  FillLit(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r + 2); }, kFilm, 0.2f, 0.9f, 3);
  FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, Ink{kFilm, 0.9f});
  for (int k = 0; k < 9; ++k) {
    float a = 3.14159265f * (0.8f + k * 0.175f);
    FillFlat(c, b, [&](float x, float y) {
      return sdf::Segment(x, y, cx + std::cos(a) * r * 0.7f, cy + std::sin(a) * r * 0.7f, cx + std::cos(a) * r * 0.9f,
                          cy + std::sin(a) * r * 0.9f, 0.4f);
    }, Ink{kFilm, 0.1f});
  }
  FillFlat(c, b, [&](float x, float y) {
    return sdf::Segment(x, y, cx, cy, cx + std::cos(needle) * r * 0.8f, cy + std::sin(needle) * r * 0.8f, 0.6f);
  }, Ink{kFilm, 0.05f});
}

// A cog wheel.
void Cog(Canvas& c, float cx, float cy, float r, int teeth, float tone) {
  Box b{int(cx - r) - 5, int(cy - r) - 5, int(cx + r) + 6, int(cy + r) + 6};
  auto f = [&](float x, float y) {
    float a = std::atan2(y - cy, x - cx);
    float tooth = std::cos(a * teeth) > 0 ? 3.0f : 0.0f;
    float ring = sdf::Circle(x, y, cx, cy, r + tooth);
    return sdf::Cut(ring, sdf::Circle(x, y, cx, cy, r * 0.3f));
  };
  FillLit(c, b, f, kFilm, tone * 0.4f, std::min(1.0f, tone * 1.6f), 5, 0.1f);
  for (int k = 0; k < 4; ++k) {
    float a = k * 1.5707963f + 0.4f;
    FillFlat(c, b, [&](float x, float y) { return sdf::Circle(x, y, cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f, r * 0.18f); },
             Ink{kFilm, tone * 0.3f});
  }
}

}  // namespace

Image PaintKone() {
  Canvas c(320, 200);
  // The workshop wall: bricks with mortar, darkening to the corners.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      int row = y / 8;
      float bx = std::fmod(x + (row % 2) * 8.0f, 16.0f), by = std::fmod(float(y), 8.0f);
      float mortar = (bx < 1 || by < 1) ? -0.12f : 0;
      float brick = 0.08f * (Hash(int((x + (row % 2) * 8) / 16), row, 101) - 0.5f);
      float dx = (x - 150) / 220.0f, dy = (y - 80) / 140.0f;
      c.at(x, y) = Ink{kFilm, Clamp01(0.3f + mortar + brick - 0.3f * (dx * dx + dy * dy) + 0.05f * (Noise(x * 0.3f, y * 0.3f, 102) - 0.5f))};
    }
  Box all{0, 0, 320, 200};
  // Floor.
  Fill(c, Box{0, 146, 320, 200}, [&](float, float y) { return 146 - y; },
       [&](float x, float y, float) { return Ink{kFilm, Clamp01(0.22f + 0.12f * (y - 146) / 54 + 0.06f * (Noise(x * 0.1f, y * 0.6f, 103) - 0.5f))}; });
  // The machine's body: a riveted iron cabinet with a rounded boiler on top.
  auto cabinet = [&](float x, float y) { return sdf::Rect(x, y, 190, 92, 122, 60, 4); };
  Fill(c, all, cabinet, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(cabinet, x, y, gx, gy);
    float l = Dome(d, gx, gy, 6, 0.35f, 0.6f);
    float plate = (std::fmod(x - 68, 40.0f) < 1.0f || std::fmod(y - 32, 30.0f) < 1.0f) ? -0.12f : 0;
    return Ink{kFilm, Clamp01(0.1f + 0.35f * l + plate + 0.05f * (Fbm(x * 0.05f, y * 0.05f, 104, 3) - 0.5f))};
  });
  for (float y = 36; y < 150; y += 30)
    for (float x = 72; x < 310; x += 40)
      FillLit(c, all, [&](float px, float py) { return sdf::Circle(px, py, x, y, 1.4f); }, kFilm, 0.15f, 0.85f, 1.4f);
  FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, 130, 26, 58, 18); }, kFilm, 0.1f, 0.9f, 14, 0.06f, 105);
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 110, 6, 6, 14, 2); }, kFilm, 0.1f, 0.7f, 5);    // funnel
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 150, 10, 3, 12, 1); }, kFilm, 0.1f, 0.7f, 3);   // whistle pipe
  // Pipes winding over the wall to the left.
  const float pipe[][4] = {{14, 150, 14, 40}, {14, 40, 80, 40}, {40, 150, 40, 70}, {40, 70, 70, 70}};
  for (auto& p : pipe)
    FillLit(c, all, [&](float x, float y) { return sdf::Segment(x, y, p[0], p[1], p[2], p[3], 4); }, kFilm, 0.15f, 0.85f, 4);
  // Gauges and cogs on the cabinet, the lever.
  Gauge(c, 102, 62, 12, 3.14159265f * 1.6f);
  Gauge(c, 142, 58, 9, 3.14159265f * 1.1f);
  Cog(c, 202, 56, 16, 10, 0.55f);
  Cog(c, 226, 84, 10, 8, 0.5f);
  FillLit(c, all, [&](float x, float y) { return sdf::Segment(x, y, 180, 120, 196, 96, 2); }, kFilm, 0.2f, 0.8f, 2);
  FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, 196, 96, 4.5f); }, kFilm, 0.05f, 0.6f, 4);
  // The lamp panel: a dark board with a socket at every lamp position.
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 282, 76, 30, 56, 3); }, kFilm, 0.05f, 0.5f, 4);
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 282, 76, 27, 53, 2); }, Ink{kFilm, 0.06f});
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 8; ++j) {
      float cx = kLampX + kLampDx * i + 5, cy = kLampY + kLampDy * j + 6;
      FillLit(c, all, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 4.2f); }, kFilm, 0.15f, 0.55f, 2);
      FillFlat(c, all, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, 2.6f); }, Ink{kFilm, 0.1f});
    }
  Lettering plate = Letter("C059-Bold.otf", 9, "HUMPPA-KONE  No. 40");
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 120, 128, plate.w / 2.0f + 5, 7, 1); }, Ink{kFilm, 0.8f});
  Stamp(c, plate, 120 - plate.w / 2, 128 - plate.h / 2, Ink{kFilm, 0.08f});
  return Quantize(c, 0, 31);
}

Image PaintHole() {
  // One lit lamp: a glowing bulb with a bright core, 10 x 12, corners transparent.
  Canvas c(10, 12);
  Fill(c, Box{0, 0, 10, 12}, [&](float x, float y) { return sdf::Ellipse(x, y, 5, 6, 4.6f, 5.4f); }, [&](float x, float y, float) {
    float r = sdf::Length((x - 4.3f) / 4.6f, (y - 5.2f) / 5.4f);
    return Ink{kFilm, Clamp01(1.05f - 0.6f * r * r)};
  });
  return Quantize(c, 1, 31);
}

Image PaintSceneol(int n) {
  Canvas c(320, 200);
  bool after = n == 2;
  // Father on the left, his neighbour Hilja on the right; the lamp panel stays clear.
  Person father;
  father.x = 78, father.y = 156, father.scale = 1.15f, father.coat = 0.28f, father.face_turn = 0.3f;
  father.right_elbow[0] = 14, father.right_elbow[1] = 4, father.right_hand[0] = 28, father.right_hand[1] = -6;  // pointing at the machine
  Person hilja;
  hilja.x = 200, hilja.y = 156, hilja.scale = 1.08f, hilja.dress = true, hilja.hat = Person::kScarf, hilja.moustache = false;
  hilja.coat = 0.45f, hilja.face_turn = -0.3f;
  hilja.left_elbow[0] = -8, hilja.left_elbow[1] = 10, hilja.left_hand[0] = -2, hilja.left_hand[1] = 20;
  hilja.right_elbow[0] = 8, hilja.right_elbow[1] = 10, hilja.right_hand[0] = 2, hilja.right_hand[1] = 20;
  if (after) {
    // After the machine has humpped: soot on the faces, hair on end, arms thrown up, smoke.
    for (Person* p : {&father, &hilja}) {
      p->soot = true, p->hair_on_end = true, p->mouth = 1;
      p->left_elbow[0] = -12, p->left_elbow[1] = -10, p->left_hand[0] = -16, p->left_hand[1] = -28;
      p->right_elbow[0] = 12, p->right_elbow[1] = -10, p->right_hand[0] = 16, p->right_hand[1] = -28;
    }
    hilja.hat = Person::kBare;
    for (int k = 0; k < 9; ++k) {
      float px = 40 + k * 26 + 8 * Hash(k, 0, 111), py = 30 + 20 * Hash(k, 1, 111), r = 10 + 8 * Hash(k, 2, 111);
      FillLit(c, Box{0, 0, 250, 160}, [&](float x, float y) { return sdf::Circle(x, y, px, py, r + 2.5f * (Noise(x * 0.2f, y * 0.2f, k) - 0.5f)); },
              kFilm, 0.3f, 0.75f, r);
    }
  }
  DrawPerson(c, father);
  DrawPerson(c, hilja);
  return Quantize(c, 1, 31);
}

Image PaintRuma() {
  // An ugly mug in an oval frame: the plasma shows around the head inside the frame, through
  // the eyes and through the gaping mouth.
  Canvas c(320, 200);
  Box all{0, 0, 320, 200};
  // The frame: ornate, carved, everything outside the oval.
  Fill(c, all, [&](float x, float y) { return -sdf::Ellipse(x, y, 160, 80, 150, 76); }, [&](float x, float y, float d) {
    float a = std::atan2(y - 80, x - 160);
    float carving = 0.5f + 0.5f * std::sin(a * 36) * std::sin(d * 0.6f);
    return Ink{kFilm, Clamp01(0.25f + 0.3f * carving + 0.1f * Fbm(x * 0.05f, y * 0.05f, 121, 3) - 0.01f * std::max(0.0f, -d - 6))};
  });
  FillFlat(c, all, [&](float x, float y) { return std::fabs(sdf::Ellipse(x, y, 160, 80, 150, 76)) - 1.6f; }, Ink{kFilm, 0.9f});
  // The head: a lumpy egg with big ears, a bulbous nose and stubble.
  auto head = [&](float x, float y) {
    float skull = sdf::Ellipse(x, y, 160, 80, 52, 62);
    float jaw = sdf::Ellipse(x, y, 160, 112, 46, 30);
    float ears = std::min(sdf::Ellipse(x, y, 104, 82, 12, 20), sdf::Ellipse(x, y, 216, 78, 13, 18));
    return sdf::Smooth(sdf::Smooth(skull, jaw, 12), ears, 6);
  };
  FillFlat(c, all, [&](float x, float y) { return head(x, y) - 2; }, Ink{kFilm, 0.03f});
  Fill(c, all, head, [&](float x, float y, float d) {
    float gx, gy;
    Gradient(head, x, y, gx, gy);
    float l = Dome(d, gx, gy, 30, 0.25f, 0.75f);
    float warts = SmoothStep(0.75f, 0.8f, Noise(x * 0.15f, y * 0.15f, 122)) * 0.15f;
    float stubble = y > 100 && Hash(int(x), int(y), 123) > 0.7f ? -0.15f : 0;
    return Ink{kFilm, Clamp01(0.2f + 0.7f * l - warts + stubble)};
  });
  // Wild hair on top.
  for (int k = 0; k < 24; ++k) {
    float a = 3.14159265f * (1.1f + k * 0.035f);
    float x0 = 160 + std::cos(a) * 44, y0 = 80 + std::sin(a) * 54;
    FillLit(c, all, [&](float x, float y) {
      return sdf::Taper(x, y, x0, y0, x0 + std::cos(a + 0.3f * std::sin(k * 1.7f)) * 24, y0 + std::sin(a) * 24, 3, 0.6f);
    }, kFilm, 0.05f, 0.35f, 2);
  }
  // Brows, nose; then the holes: eyes and mouth, cut to colour 0.
  for (int side = -1; side <= 1; side += 2)
    FillLit(c, all, [&](float x, float y) { return sdf::Taper(x, y, 160 + side * 8, 52 - 2, 160 + side * 34, 44 + side * 3, 5, 3); }, kFilm, 0.02f,
            0.3f, 3);
  FillLit(c, all, [&](float x, float y) { return sdf::Smooth(sdf::Ellipse(x, y, 160, 92, 13, 10), sdf::Segment(x, y, 160, 66, 160, 88, 6), 5); },
          kFilm, 0.3f, 1.0f, 10);
  auto holes = [&](float x, float y) {
    float eyes = std::min(sdf::Ellipse(x, y, 138, 64, 11, 8), sdf::Ellipse(x, y, 184, 62, 9, 10));
    float mouth = sdf::Ellipse(x, y, 160, 120, 26, 11 + 0.06f * (x - 160) * (x - 160) / 26);
    return std::min(eyes, mouth);
  };
  FillFlat(c, all, [&](float x, float y) { return holes(x, y) - 2.5f; }, Ink{kFilm, 0.05f});
  FillFlat(c, all, holes, Ink{kNone, 0});
  // Two teeth left standing in the mouth.
  for (float tx : {150.0f, 172.0f})
    FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, tx, 113, 4, 5, 1); }, kFilm, 0.5f, 1.0f, 3);
  return Quantize(c, 1, 31);
}
