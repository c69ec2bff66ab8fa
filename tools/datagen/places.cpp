// The landscapes and their figures: the barn, the sauna by the lake, the cow, the pinecone,
// the gesturing man and the tiling picture of hands that the mosaic turns.
#include <cmath>

#include "figures.h"
#include "painters.h"

namespace {

// A sky from dark at the top to light at the horizon, with soft clouds.
void Sky(Canvas& c, int horizon, int seed) {
  for (int y = 0; y < horizon; ++y)
    for (int x = 0; x < c.w; ++x) {
      float t = float(y) / horizon;
      float cloud = SmoothStep(0.5f, 0.75f, Fbm(x * 0.012f, y * 0.03f, seed, 5));
      c.at(x, y) = Ink{kFilm, Clamp01(0.42f + 0.42f * t + 0.25f * cloud)};
    }
}

// A line of spruce trees: a ragged dark band whose top is saw-toothed.
void Forest(Canvas& c, int top, int bottom, float tone, int seed, float tooth) {
  for (int x = 0; x < c.w; ++x) {
    float ph = std::fmod(x + Hash(x / 9, 0, seed) * 3, 9.0f) / 9;
    float spike = std::fabs(ph - 0.5f) * 2;
    float h = top + (Fbm(x * 0.02f, 0, seed, 3) - 0.5f) * 16 + spike * tooth;
    for (int y = std::max(0, int(h)); y < bottom && y < c.h; ++y) {
      float v = tone + 0.08f * (Noise(x * 0.5f, y * 0.5f, seed + 1) - 0.5f) - 0.05f * (y - h) / (bottom - h + 1);
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  }
}

// Grass that gets lighter and coarser towards the viewer.
void Meadow(Canvas& c, int top, int seed) {
  for (int y = top; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float t = float(y - top) / (c.h - top);
      float blades = Noise(x * 0.8f, y * (0.15f + 0.2f * t), seed);
      float patch = Fbm(x * 0.02f, y * 0.05f, seed + 5, 3);
      c.at(x, y) = Ink{kFilm, Clamp01(0.35f + 0.2f * t + 0.2f * (patch - 0.5f) + 0.12f * (blades - 0.5f))};
    }
}

// A barn of vertical planks under a gable roof, with a cross-braced door and a hay loft.
void Barn(Canvas& c, float x0, float y0, float w, float h) {
  Box b{int(x0) - 12, int(y0 - h * 0.55f) - 4, int(x0 + w) + 13, int(y0 + h) + 2};
  float roof_top = y0 - h * 0.5f;
  float wall[] = {x0, y0, x0 + w, y0, x0 + w, y0 + h, x0, y0 + h};
  Fill(c, b, [&](float x, float y) { return sdf::Polygon(x, y, wall, 4); }, [&](float x, float y, float) {
    float plank = std::fmod(x - x0, 5.0f);
    float seam = plank < 0.9f ? -0.12f : 0;
    float grain = 0.08f * (Noise(x * 0.4f, y * 0.05f, 61) - 0.5f);
    float side = x > x0 + w * 0.62f ? -0.12f : 0;  // the gable end is in shade
    return Ink{kFilm, Clamp01(0.4f + seam + grain + side - 0.1f * (y - y0) / h)};
  });
  // Gable end in front: a triangle over the right part of the wall.
  float gx0 = x0 + w * 0.62f, gx1 = x0 + w;
  float gable[] = {gx0, y0 + 0.5f, gx1, y0 + 0.5f, (gx0 + gx1) / 2, roof_top};
  Fill(c, b, [&](float x, float y) { return sdf::Polygon(x, y, gable, 3); }, [&](float x, float y, float) {
    float plank = std::fmod(x - x0, 5.0f);
    return Ink{kFilm, Clamp01(0.3f + (plank < 0.9f ? -0.1f : 0) + 0.06f * (Noise(x * 0.4f, y * 0.05f, 62) - 0.5f))};
  });
  // The long roof: shingles in rows, light on the slope facing the sky.
  float roof[] = {x0 - 8, y0 + 2, gx0 + 2, y0 + 2, (gx0 + gx1) / 2 + 1, roof_top - 1, x0 + w * 0.2f, roof_top - 1};
  Fill(c, b, [&](float x, float y) { return sdf::Polygon(x, y, roof, 4); }, [&](float x, float y, float) {
    float row = std::fmod(y - roof_top + 100, 4.0f);
    float tile = std::fmod(x + (int((y - roof_top + 100) / 4) % 2) * 3 + 100, 6.0f);
    float v = 0.62f - 0.18f * (y - roof_top) / (y0 - roof_top) + (row < 0.8f ? -0.2f : 0) + (tile < 0.7f ? -0.08f : 0);
    return Ink{kFilm, Clamp01(v + 0.06f * (Noise(x * 0.3f, y * 0.3f, 63) - 0.5f))};
  });
  FillFlat(c, b, [&](float x, float y) { return sdf::Segment(x, y, (gx0 + gx1) / 2 + 1, roof_top - 1, gx1 + 5, y0 + 3, 1.2f); },
           Ink{kFilm, 0.15f});
  // Door with a cross brace, white trim, and the loft hatch in the gable.
  float dx = x0 + w * 0.18f, dw = w * 0.3f, dy = y0 + h * 0.3f;
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, dx + dw / 2, (dy + y0 + h) / 2, dw / 2 + 1.5f, (y0 + h - dy) / 2 + 1); },
           Ink{kFilm, 0.85f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, dx + dw / 2, (dy + y0 + h) / 2, dw / 2, (y0 + h - dy) / 2); },
           Ink{kFilm, 0.25f});
  FillFlat(c, b, [&](float x, float y) {
    return std::min(sdf::Segment(x, y, dx, dy, dx + dw, y0 + h, 1.1f), sdf::Segment(x, y, dx + dw, dy, dx, y0 + h, 1.1f));
  }, Ink{kFilm, 0.8f});
  float hx = (gx0 + gx1) / 2;
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, hx, y0 - h * 0.12f, 5, 5); }, Ink{kFilm, 0.85f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, hx, y0 - h * 0.12f, 3.8f, 3.8f); }, Ink{kFilm, 0.05f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, hx, y0 + h * 0.45f, 4.5f, 4); }, Ink{kFilm, 0.85f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, hx, y0 + h * 0.45f, 3.4f, 3); }, Ink{kFilm, 0.1f});
}

// A rail fence across the meadow.
void Fence(Canvas& c, float y, float x0, float x1) {
  Box b{int(x0) - 2, int(y) - 14, int(x1) + 3, int(y) + 4};
  for (float x = x0; x <= x1; x += 16)
    FillLit(c, b, [&](float px, float py) { return sdf::Segment(px, py, x, y - 13, x, y + 2, 1.3f); }, kFilm, 0.25f, 0.75f, 1.5f);
  for (int k = 0; k < 2; ++k)
    FillLit(c, b, [&](float px, float py) { return sdf::Segment(px, py, x0, y - 10 + k * 6, x1, y - 11 + k * 6, 1.0f); }, kFilm, 0.2f,
            0.7f, 1.2f);
}

// The sauna: a small log cabin with a chimney and smoke, a bench and a bucket by the door.
void SaunaHut(Canvas& c, float x0, float y0, float w, float h) {
  Box b{int(x0) - 10, int(y0) - 60, int(x0 + w) + 12, int(y0 + h) + 2};
  Fill(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w / 2, y0 + h / 2, w / 2, h / 2); }, [&](float x, float y, float) {
    float log = std::fmod(y - y0, 5.0f) / 5;
    float round = std::sin(log * 3.14159265f);
    return Ink{kFilm, Clamp01(0.15f + 0.35f * round + 0.06f * (Noise(x * 0.3f, y * 0.6f, 71) - 0.5f))};
  });
  for (int side = 0; side < 2; ++side)  // log ends at the corners
    for (float y = y0 + 2.5f; y < y0 + h; y += 5)
      FillLit(c, b, [&](float px, float py) { return sdf::Circle(px, py, x0 + side * w, y, 2.6f); }, kFilm, 0.35f, 0.8f, 2);
  float roof[] = {x0 - 8, y0 + 1, x0 + w + 8, y0 + 1, x0 + w / 2, y0 - h * 0.55f};
  Fill(c, b, [&](float x, float y) { return sdf::Polygon(x, y, roof, 3); }, [&](float x, float y, float) {
    float boards = std::fmod(x - y * 0.3f + 200, 6.0f) < 1 ? -0.1f : 0;
    return Ink{kFilm, Clamp01(0.22f + boards + 0.08f * (Noise(x * 0.2f, y * 0.2f, 72) - 0.5f) + (x > x0 + w / 2 ? -0.08f : 0.05f))};
  });
  FillLit(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w * 0.72f, y0 - h * 0.35f, 3.5f, 9); }, kFilm, 0.15f, 0.6f, 3);
  // Smoke puffs rising to the right.
  for (int k = 0; k < 7; ++k) {
    float px = x0 + w * 0.72f + k * 5 + k * k * 0.6f, py = y0 - h * 0.55f - 6 - k * 6.5f, r = 3.5f + k * 1.4f;
    FillLit(c, Box{0, 0, c.w, c.h}, [&](float x, float y) { return sdf::Circle(x, y, px, py, r + 1.2f * (Noise(x * 0.3f, y * 0.3f, k) - 0.5f)); },
            kFilm, 0.55f, 0.95f, r);
  }
  // Door and the small window with firelight.
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w * 0.3f, y0 + h * 0.62f, 6, h * 0.38f); }, Ink{kFilm, 0.08f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w * 0.3f, y0 + h * 0.62f, 4.8f, h * 0.38f - 1.2f); }, Ink{kFilm, 0.3f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w * 0.72f, y0 + h * 0.4f, 5, 4); }, Ink{kFilm, 0.1f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Rect(x, y, x0 + w * 0.72f, y0 + h * 0.4f, 3.8f, 2.8f); }, Ink{kFilm, 0.9f});
  FillFlat(c, b, [&](float x, float y) { return sdf::Segment(x, y, x0 + w * 0.72f, y0 + h * 0.4f - 3, x0 + w * 0.72f, y0 + h * 0.4f + 3, 0.5f); },
           Ink{kFilm, 0.1f});
}

}  // namespace

Image PaintRiihi() {
  Canvas c(320, 200);
  Sky(c, 96, 11);
  Forest(c, 78, 104, 0.2f, 12, 10);
  Meadow(c, 100, 13);
  // A path curving from the lower left to the barn door.
  Fill(c, Box{0, 96, 320, 200}, [&](float x, float y) {
    float centre = 40 + (y - 100) * 0.0f + 190 - (y - 100) * 2.2f;
    return std::fabs(x - centre) - (3 + (y - 100) * 0.35f);
  }, [&](float x, float y, float) { return Ink{kFilm, Clamp01(0.72f + 0.1f * (Noise(x * 0.3f, y * 0.3f, 14) - 0.5f))}; });
  Barn(c, 196, 66, 104, 46);
  Fence(c, 140, 8, 150);
  // A birch at the left edge of the barn.
  Fill(c, Box{160, 20, 200, 120}, [&](float x, float y) { return sdf::Taper(x, y, 178, 118, 181, 38, 3.2f, 1.5f); },
       [&](float x, float y, float) { return Ink{kFilm, Noise(x * 0.5f, y * 0.35f, 15) > 0.7f ? 0.1f : 0.9f}; });
  // Its crown: a cloud of leaves from thresholded noise inside a soft oval, lit from the upper left.
  Fill(c, Box{140, 6, 222, 84}, [&](float x, float y) {
    float n = Fbm(x * 0.09f, y * 0.09f, 16, 4);
    return sdf::Ellipse(x, y, 181, 44, 34, 34) + (0.5f - n) * 30;
  }, [&](float x, float y, float d) {
    float leaf = Noise(x * 0.7f, y * 0.7f, 17);
    float light = Clamp01(0.5f - (x - 181) * 0.012f - (y - 44) * 0.014f);
    return Ink{kFilm, Clamp01(0.12f + 0.35f * light + 0.2f * leaf + 0.01f * std::max(d, -10.0f))};
  });
  return Quantize(c, 0, 31);
}

Image PaintSauna() {
  Canvas c(320, 200);
  Sky(c, 86, 21);
  Forest(c, 70, 88, 0.18f, 22, 8);
  // The lake: reflections of sky and forest broken into horizontal ripples.
  for (int y = 86; y < 118; ++y)
    for (int x = 0; x < 320; ++x) {
      float ripple = Noise(x * 0.05f, y * 0.9f, 23);
      float mirror = c.at(x, std::max(0, 172 - y)).v;
      c.at(x, y) = Ink{kFilm, Clamp01(mirror * 0.75f + 0.18f * (ripple - 0.5f) + 0.05f)};
    }
  Meadow(c, 116, 24);
  // The sauna in the middle, on the shore, with its jetty; a bucket and ladle by the door.
  FillLit(c, Box{180, 100, 320, 120}, [&](float x, float y) { return sdf::Rect(x, y, 240, 110, 40, 1.6f); }, kFilm, 0.3f, 0.8f, 2);
  for (int k = 0; k < 6; ++k)
    FillFlat(c, Box{180, 100, 320, 120}, [&](float x, float y) { return sdf::Segment(x, y, 205 + k * 14, 111, 205 + k * 14, 117, 0.8f); },
             Ink{kFilm, 0.1f});
  SaunaHut(c, 124, 66, 76, 48);
  Lettering sign = Letter("C059-Bold.otf", 7, "SAUNA");  // a painted board over the door
  FillLit(c, Box{120, 60, 180, 80}, [&](float x, float y) { return sdf::Rect(x, y, 147, 71.5f, sign.w / 2.0f + 3, 4.5f, 1); }, kFilm, 0.55f, 0.95f,
          2);
  Stamp(c, sign, 147 - sign.w / 2, 72 - sign.h / 2, Ink{kFilm, 0.05f});
  FillLit(c, Box{100, 100, 240, 140}, [&](float x, float y) { return sdf::Rect(x, y, 212, 122, 5, 6, 1); }, kFilm, 0.2f, 0.7f, 3);
  FillLit(c, Box{100, 100, 240, 140}, [&](float x, float y) { return sdf::Segment(x, y, 212, 116, 218, 106, 0.8f); }, kFilm, 0.3f, 0.8f, 1);
  return Quantize(c, 0, 31);
}

Image PaintLehma(int n) {
  Canvas c(320, 200);
  DrawCow(c, 252, 150, 0.95f, -1, n == 2);
  if (n == 2) {
    // Steam rising off the warm cow: pale wisps that thin out as they rise, drawn as a
    // screen-door stipple so that the sauna behind shows through them.
    for (int y = 30; y < 110; ++y)
      for (int x = 214; x < 320; ++x) {
        float rise = Clamp01((104 - y) / 70.0f);
        float sway = std::sin(y * 0.12f + x * 0.05f) * 4;
        float wisp = std::fabs(std::fmod(x + sway + 400, 13.0f) - 6.5f) / 6.5f;  // 0 in a wisp's core
        float density = std::sqrt(1 - wisp) * (1.15f - rise) * (0.5f + 0.8f * Noise(x * 0.08f, y * 0.05f, 41));
        if (x > 308 || c.at(x, y).ramp != kNone) continue;
        if (density > BayerThreshold(x, y) + 0.05f) c.at(x, y) = Ink{kFilm, 0.85f + 0.1f * (1 - rise)};
      }
  }
  return Quantize(c, 1, 31);
}

Image PaintKapy() {
  // Pinecone scales: rows of broad, overlapping shields, each bulging towards the light with a
  // dark shadow under its lip and a pale ridge down its middle.
  Canvas c(96, 88);
  for (int y = 0; y < 88; ++y)
    for (int x = 0; x < 96; ++x) c.at(x, y) = Ink{kFilm, 0.03f};
  // Lower rows first, so that every scale's lip lies over the two scales below it.
  for (int row = 10; row >= -1; --row)
    for (int col = -1; col < 7; ++col) {
      float cx = col * 16 + (row % 2) * 8 + 4, cy = row * 8 + 1;
      auto scale = [=](float x, float y) {
        float pts[] = {cx - 7, cy - 6, cx + 7, cy - 6, cx + 8.5f, cy + 2, cx, cy + 11, cx - 8.5f, cy + 2};
        return sdf::Polygon(x, y, pts, 5) - 1.2f;
      };
      Fill(c, Box{int(cx) - 11, int(cy) - 8, int(cx) + 12, int(cy) + 13}, scale, [&](float x, float y, float d) {
        float gx, gy;
        Gradient(scale, x, y, gx, gy);
        float l = Dome(d, gx, gy, 5, 0.15f, 0.85f);
        float ridge = std::fabs(x - cx) < 1.0f && y > cy - 2 ? 0.15f : 0;
        float tip = SmoothStep(cy + 2, cy + 9, y) * 0.15f;  // the lip of each scale is paler
        float v = 0.08f + 0.7f * l + ridge + tip + 0.08f * (Noise(x * 0.6f, y * 0.6f, row + 2) - 0.5f);
        return Ink{kFilm, Clamp01(d > -1.2f ? v * 0.5f : v)};
      });
      // The umbo: the little boss near each scale's tip.
      FillLit(c, Box{int(cx) - 4, int(cy) + 2, int(cx) + 5, int(cy) + 11}, [=](float x, float y) { return sdf::Ellipse(x, y, cx, cy + 6, 2.2f, 1.6f); },
              kFilm, 0.05f, 0.45f, 1.5f);
    }
  return Quantize(c, 1, 31);
}

Image PaintEleett() {
  // A parlour: striped wallpaper, a framed picture, a window, a floor of boards; the man on the
  // right gestures with both hands.
  Canvas c(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      float v;
      if (y < 128) {
        // Striped wallpaper with a small diamond-and-dot motif in the light stripes.
        bool light = std::fmod(x, 14.0f) < 7;
        float mx = std::fmod(x, 14.0f) - 3.5f, my = std::fmod(y + (int(x / 14) % 2) * 8.0f, 16.0f) - 8;
        float motif = light ? SmoothStep(0.8f, -0.2f, std::fabs(mx) + std::fabs(my) * 0.6f - 2.2f) : 0;
        v = 0.5f + (light ? 0.06f : -0.03f) + 0.1f * motif + 0.05f * (Fbm(x * 0.02f, y * 0.02f, 82, 3) - 0.5f) - 0.15f * (1 - y / 128.0f);
      } else {
        // Floor boards running away to a vanishing point behind the wall.
        float u = (x - 160) / (y - 40.0f) * 88;
        float seam_w = 1.1f * 88 / (y - 40.0f);
        float board = std::fmod(u + 1400, 14.0f) < seam_w ? -0.15f : 0;
        v = 0.3f + 0.25f * (y - 128) / 72 + board + 0.06f * (Noise(u * 0.2f, y * 0.5f, 83) - 0.5f);
      }
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  Box all{0, 0, 320, 200};
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 160, 127, 160, 2); }, Ink{kFilm, 0.15f});
  // Window on the left with a view of the sky.
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 70, 68, 34, 40); }, Ink{kFilm, 0.18f});
  Fill(c, all, [&](float x, float y) { return sdf::Rect(x, y, 70, 68, 30, 36); },
       [&](float x, float y, float) { return Ink{kFilm, Clamp01(0.75f + 0.2f * (y - 32) / 72 + 0.15f * Fbm(x * 0.03f, y * 0.05f, 84, 3))}; });
  FillFlat(c, all, [&](float x, float y) { return std::min(sdf::Rect(x, y, 70, 68, 1.5f, 36), sdf::Rect(x, y, 70, 62, 30, 1.5f)); },
           Ink{kFilm, 0.18f});
  // A framed portrait of a cow over the sofa.
  FillLit(c, all, [&](float x, float y) { return sdf::Rect(x, y, 162, 54, 20, 16, 2); }, kFilm, 0.25f, 0.8f, 4);
  FillFlat(c, all, [&](float x, float y) { return sdf::Rect(x, y, 162, 54, 15, 11); }, Ink{kFilm, 0.6f});
  FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, 160, 58, 8, 5); }, kFilm, 0.1f, 0.4f, 3);
  FillLit(c, all, [&](float x, float y) { return sdf::Ellipse(x, y, 169, 53, 4, 3.5f); }, kFilm, 0.1f, 0.4f, 3);
  // The man: arms out, palms up, as if to say "well, there you are".
  Person man;
  man.x = 246, man.y = 158, man.scale = 1.25f;
  man.coat = 0.3f, man.trousers = 0.2f, man.hat = Person::kBare, man.hair = 0.15f;
  man.left_elbow[0] = -16, man.left_elbow[1] = 6, man.left_hand[0] = -30, man.left_hand[1] = -6;
  man.right_elbow[0] = 14, man.right_elbow[1] = -8, man.right_hand[0] = 20, man.right_hand[1] = -26;
  man.mouth = 0.6f, man.open_hands = true;
  DrawPerson(c, man);
  return Quantize(c, 2, 29);
}

Image PaintEleet() {
  // The mosaic's source: a wallpaper of waving hands over a soft wave pattern, painted on a torus
  // so that it tiles every 256 texels.
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float a = x * 6.2831853f / 256, b = y * 6.2831853f / 256;
      float v = 0.3f + 0.12f * std::sin(a * 2 + b) + 0.1f * std::cos(b * 3 - a) + 0.12f * (Fbm(x / 32.0f, y / 32.0f, 91, 3, 8) - 0.5f);
      c.at(x, y) = Ink{kFilm, Clamp01(v)};
    }
  // An open hand: palm, four fingers and a thumb, at (hx, hy) turned by `turn`.
  auto hand = [](float x, float y, float hx, float hy, float s, float turn) {
    float cs = std::cos(turn), sn = std::sin(turn);
    float u = ((x - hx) * cs + (y - hy) * sn) / s, v = (-(x - hx) * sn + (y - hy) * cs) / s;
    float d = sdf::Rect(u, v, 0, 10, 13, 13, 7);
    const float fingers[4][3] = {{-10, -16, 0.12f}, {-3.5f, -20, 0.04f}, {3.5f, -19, -0.04f}, {10, -15, -0.12f}};
    for (auto& f : fingers) d = sdf::Smooth(d, sdf::Segment(u, v, f[0] * 0.9f, 0, f[0] + f[2] * 20, f[1], 3.2f), 2);
    d = sdf::Smooth(d, sdf::Segment(u, v, 12, 12, 24, 0, 3.6f), 2);
    d = sdf::Smooth(d, sdf::Rect(u, v, 0, 30, 9, 8, 3), 2);  // wrist
    return d * s;
  };
  struct H { float x, y, s, turn; };
  const H hands[] = {{64, 70, 2.3f, -0.3f}, {192, 180, 2.3f, 0.4f}, {190, 40, 1.4f, 0.9f}, {60, 200, 1.4f, -1.0f}};
  for (const H& h : hands)
    for (int oy = -256; oy <= 256; oy += 256)
      for (int ox = -256; ox <= 256; ox += 256) {
        auto f = [&](float x, float y) { return hand(x, y, h.x + ox, h.y + oy, h.s, h.turn); };
        Box b{int(h.x + ox - 40 * h.s), int(h.y + oy - 40 * h.s), int(h.x + ox + 40 * h.s), int(h.y + oy + 40 * h.s)};
        FillFlat(c, b, [&](float x, float y) { return f(x, y) - 2.5f; }, Ink{kFilm, 0.03f});
        FillLit(c, b, f, kFilm, 0.45f, 1.0f, 9 * h.s, 0.05f);
      }
  return Quantize(c, 0, 31);
}
