// The reel's three filmed parts as a table of their pieces, for the tests and the benchmark
// that step a part frame by frame.
#pragma once
#include "reel/parts.h"

class Bitmap;

struct ReelPart {
  const char* name;
  int frames;
  void (*alku)(const Bitmap* tausta, const Bitmap* kuva);
  void (*liike)(int n);
  void (*piirra)(int n);
  void (*loppu)();
  const char* backdrop;
  const char* texture;  // nullptr: the part has none
};

inline const ReelPart kReelParts[] = {
    {"Lamppu", kLamppuRuutuja, [](const Bitmap* t, const Bitmap*) { LamppuAlku(t); }, LamppuLiike, LamppuPiirra,
     LamppuLoppu, "PAJA.PCX", nullptr},
    {"Pyramidi", kPyramidiRuutuja, PyramidiAlku, PyramidiLiike, PyramidiPiirra, PyramidiLoppu, "SAUNA.PCX", "KAPY.PCX"},
    {"Tanssija", kTanssijaRuutuja, TanssijaAlku, TanssijaLiike, TanssijaPiirra, TanssijaLoppu, "LAVA.PCX", "KANGAS.PCX"},
};
