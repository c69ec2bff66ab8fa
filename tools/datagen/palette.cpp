// The show's palette, computed in CIE L*a*b* so that each ramp steps evenly in lightness.
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace {

double ToSrgb(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

void LabToRgb(double L, double a, double b, std::uint8_t* out) {
  auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  double X = 0.95047 * finv(fx), Y = finv(fy), Z = 1.08883 * finv(fz);
  double r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
  double g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
  double bl = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
  out[0] = static_cast<std::uint8_t>(std::lround(ToSrgb(r) * 255));
  out[1] = static_cast<std::uint8_t>(std::lround(ToSrgb(g) * 255));
  out[2] = static_cast<std::uint8_t>(std::lround(ToSrgb(bl) * 255));
}

struct Hue {
  double hue_degrees, chroma, dark, light;
};

// Order follows the Ramp enum from kGrey on.
constexpr Hue kHues[] = {
    {0, 0, 3, 97},      // grey: paper and ink of the bubbles
    {55, 28, 12, 94},   // skin
    {30, 62, 8, 85},    // red: velvet, tomato
    {85, 60, 14, 96},   // gold: brass, notes, lamps
    {140, 45, 8, 90},   // green
    {255, 45, 8, 90},   // blue
    {310, 45, 8, 88},   // purple
    {65, 36, 6, 82},    // brown: wood, accordion
    {5, 34, 20, 95},    // pink: the pig
};

Palette Build() {
  Palette p{};
  // The film: sepia, warmest in the middle tones, ending in a warm white at index 31.
  for (int i = 0; i < kFilmColours; ++i) {
    double t = i / 31.0;
    LabToRgb(86 * t, 3 + 10 * t * (1 - t), 4 + 44 * t * (1 - t) + 8 * t, &p[3 * i]);
  }
  p[0] = p[1] = p[2] = 0;
  // Over-exposure: brighter than the film's white, bleaching towards pure white.
  for (int i = 0; i < 8; ++i) {
    double t = (i + 1) / 8.0;
    LabToRgb(86 + 14 * t, 2 * (1 - t), 8 * (1 - t) + 1, &p[3 * (kHighlightFirst + i)]);
  }
  for (int r = 0; r < kRampCount - 1; ++r) {
    const Hue& h = kHues[r];
    for (int k = 0; k < kRampShades; ++k) {
      double t = k / double(kRampShades - 1);
      double L = h.dark + (h.light - h.dark) * t;
      double c = h.chroma * std::pow(std::sin(3.14159265 * (0.08 + 0.84 * t)), 0.7);
      double a = c * std::cos(h.hue_degrees * 3.14159265 / 180), b = c * std::sin(h.hue_degrees * 3.14159265 / 180);
      LabToRgb(L, a, b, &p[3 * (kColourBase + r * kRampShades + k)]);
    }
  }
  return p;
}

}  // namespace

const Palette& ShowPalette() {
  static const Palette palette = Build();
  return palette;
}
