// Figures that several pictures share: a person made of lit capsules, and the cow.
#pragma once
#include <functional>
#include <vector>

#include "paint.h"

using Shape = std::function<float(float, float)>;

// One part of a figure: its shape, ramp, tones of its shadow and light, and how round it is.
struct Part {
  Shape f;
  int ramp;
  float lo, hi, depth;
  float grain = 0.06f;
  bool contour = true;  // darken the rim where this part lies over another
};

// Paints the parts in order, lit, over one dark outline of `outline` pixels round their union
// (none when `outline` is 0).
void DrawParts(Canvas& c, Box box, const std::vector<Part>& parts, float outline, int ramp, float dark);

// A standing person. All lengths are for a person 100 pixels tall and scaled by `scale`.
// Arm poses give the elbow and the hand relative to the shoulder.
struct Person {
  float x = 0, y = 0;  // the point between the feet, on the ground
  float scale = 1;
  float left_elbow[2] = {-4, 16}, left_hand[2] = {-5, 32};    // the arm on the picture's left
  float right_elbow[2] = {4, 16}, right_hand[2] = {5, 32};
  float stride = 0;      // feet apart (walking)
  int ramp = kFilm;
  float coat = 0.25f, trousers = 0.18f, skin = 0.78f, hair = 0.12f;
  enum Hat { kBare, kCap, kTopHat, kScarf } hat = kCap;
  bool moustache = true, beard = false, dress = false;
  bool hair_on_end = false, soot = false;
  bool open_hands = false;  // fingers spread, for gesturing
  float mouth = 0;       // 0 closed, 1 wide open
  float face_turn = 0;   // -1 profile to the left, 0 front, 1 profile to the right
};
void DrawPerson(Canvas& c, const Person& p);

// The cow, side view, standing on (x, y); `facing` +1 looks right, -1 left. `after` adds the
// sauna towel, the sweat and the birch whisk (vihta) in its mouth.
void DrawCow(Canvas& c, float x, float y, float scale, float facing, bool after);
