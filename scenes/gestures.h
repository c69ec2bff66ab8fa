// The gestures: the scene, and the arithmetic of its rotating mosaic.
#pragma once
#include <cstdint>

// The scene: 240 frames of the gesturing picture, 160 of the mosaic, 120 of the picture again.
// Eleet() runs it to its end; Eleet(s) steps it to its next frame wait.
struct EleetState {
  static constexpr int kWaits = 3;
  int at = 0;
  int f = 0;
  int g = 0;
};
bool Eleet(EleetState& s);
void Eleet();

// The phase lengths, in frames.
extern const int osa1pit, osa2pit, osa3pit;

// The mosaic's steps at phase frame f (8.8 fixed point, 2048 = 8 texels): the angle is
// f / (osa2pit / 2) half turns, so at f = 0 sx = 2048 and sy = 0.
void MosaicSteps(int f, std::int16_t& sx, std::int16_t& sy);

// Samples the 256 x 256 picture `data` into 80 x 20 cell numbers (0..15): one texel per cell,
// half a step across a cell and a full step down, the x and y positions wrapping at 65536.
void Rotoz(const std::uint8_t* data, std::int16_t sx, std::int16_t sy, std::int8_t rotoz[1600]);

// The mosaic's drawing of phase frame f into puskuri: the cells raster[] over rows 0..159,
// then caption 2. No background and no filters in this phase.
void PiirraMosaiikki(const std::uint8_t* data, int f);
