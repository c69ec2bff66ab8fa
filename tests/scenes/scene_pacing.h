// Test helpers for the scenes: a schedule far behind (every frame late), the shared
// generator's next draws, a key in the keyboard buffer, pictures of one colour.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap/bitmap.h"

#include "driver/timer.h"
#include "platform/machine.h"
#include "platform/random.h"

// Puts the schedule so far behind that every frame of a scene is skipped and every frame
// wait returns at once.
inline void FallBehind() {
  timer = 0;
  frameja = 1000;
  Counter = 1000000;
}

// The first `n` draws of the generator; the generator is restarted after.
inline std::vector<int> FreshDraws(int n) {
  ResetRandom();
  std::vector<int> draws(n);
  for (int& d : draws) d = NextRandom();
  ResetRandom();
  return draws;
}

// How many draws the generator has made since ResetRandom, found by matching the next draw
// against a fresh sequence of up to `most` draws (-1 when none matches).
inline int DrawsMade(int most) {
  const int next = NextRandom();
  const std::vector<int> fresh = FreshDraws(most + 1);
  for (int k = 0; k <= most; k++)
    if (fresh[k] == next) return k;
  return -1;
}

// A key in the BIOS buffer, as if pressed (space: character 20h, scan code 39h).
inline void PressKey(std::uint16_t word = 0x3920) { machine.keys.push_back(word); }

// A w x h picture (at most 320 x 200) of colour v; 0 is all transparent to the blits.
inline std::unique_ptr<Bitmap> Solid(int w, int h, std::uint8_t v) {
  const std::vector<std::uint8_t> screen(64000, v);
  return std::make_unique<Bitmap>(0, 0, w - 1, h - 1, screen.data());
}
