// The plasma: the scene, its three tables and the colour of one block.
#pragma once
#include <cstdint>

struct PlasmaTables;
// The scene: 300 frames of plasma under RUMA.PCX. PlasmaEfu() runs it to its end; PlasmaEfu(s)
// steps it to its next frame wait.
struct PlasmaEfuState {
  static constexpr int kWaits = 1;
  int at = 0;
  int t = 0;
  PlasmaTables* p = nullptr;
};
bool PlasmaEfu(PlasmaEfuState& s);
void PlasmaEfu();

// The tables the scene builds on entry and drops at its end. Sini: two periods of a sine,
// amplitude 255, truncated at extended precision (Sini[64] = 254). etak and kulma, indexed
// [block column j 0..39][block row i 0..40]: the distance from (160, 80) to the block's corner
// (8j, 4i), and the block's direction seen from (-104.1, -52) (1024 a turn) plus 1024 minus
// half the distance.
struct PlasmaTables {
  int Sini[512];
  int etak[40][41];
  int kulma[40][41];
};

// Builds Sini, then etak and kulma together, block by block.
void BuildPlasmaTables(PlasmaTables& p);

// The colour (0..31) of block (j, i) at frame t.
int PlasmaColour(const PlasmaTables& p, int t, int j, int i);

// Fills the 41 rows of 40 blocks of 8 x 4 pixels (frame rows 0..163) for frame t.
void DrawPlasma(const PlasmaTables& p, int t, std::uint8_t* kohde);
