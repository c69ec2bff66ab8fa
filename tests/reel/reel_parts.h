// The reel's three filmed parts as a table of their pieces, for the tests and the benchmark
// that step a part frame by frame.
#pragma once
#include "reel/parts.h"

class Bitmap;

struct ReelPart {
  const char* name;
  int frames;
  void (*start)(const Bitmap* backdrop, const Bitmap* texture);
  void (*move)(int n);
  void (*draw)(int n);
  void (*end)();
  const char* backdrop;
  const char* texture;  // nullptr: the part has none
};

inline const ReelPart kReelParts[] = {
    {"Lamp", kLampFrames, [](const Bitmap* t, const Bitmap*) { LampStart(t); }, LampMove, LampDraw, LampEnd,
     "PAJA.PCX", nullptr},
    {"Pyramid", kPyramidFrames, PyramidStart, PyramidMove, PyramidDraw, PyramidEnd, "SAUNA.PCX", "KAPY.PCX"},
    {"Dancer", kDancerFrames, DancerStart, DancerMove, DancerDraw, DancerEnd, "LAVA.PCX", "KANGAS.PCX"},
};
