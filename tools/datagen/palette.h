// The show's one palette: the film ramp, its over-exposed highlights and the cinema's colour ramps.
#pragma once
#include <array>
#include <cstdint>

// Indices 0..31 are the film (black to warm white, even steps of lightness), 32..39 continue it
// as over-exposed highlights, and 40..255 hold nine colour ramps of 24 shades for what is drawn
// after the post-filters (audience, musician, bubbles, pig, film gate).
enum Ramp : int {
  kNone = -1,  // transparent: colour 0
  kFilm = 0,
  kGrey, kSkin, kRed, kGold, kGreen, kBlue, kPurple, kBrown, kPink,
  kRampCount
};

constexpr int kFilmColours = 32;
constexpr int kHighlightFirst = 32;
constexpr int kRampShades = 24;
constexpr int kColourBase = 40;

// First palette index of a colour ramp (not the film).
constexpr int RampBase(Ramp r) { return kColourBase + (r - 1) * kRampShades; }

// 256 entries of red, green, blue, 8 bits each.
using Palette = std::array<std::uint8_t, 768>;
const Palette& ShowPalette();
