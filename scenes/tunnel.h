// The text-mode tunnel that opens the show: shade characters in 80x50, 100 frames, unpaced.
#pragma once
#include <cstdint>

extern int UusiSine[256];
extern std::uint8_t texture[64][64];
extern int eta[100][100];     // depth of each grid point, first index x
extern int kulma[100][100];   // angle of each grid point in 256ths of a turn, first index x
extern const std::uint8_t merkit[20];
extern const std::uint8_t varit[20];
extern std::uint8_t uusipuku[8000];

// Builds the tables, casts the rays with their progress counter, draws the 100 frames and
// prints the frame rate; returns in 80x25 text mode. Called once by main. tunn() runs it to its
// end; tunn(s) steps it to its next text copy's refresh.
struct TunnelState {
  static constexpr int kWaits = 1;
  int at = 0;
  int frame = 0;
  long start = 0;
};
bool tunn(TunnelState& s);
void tunn();
// Writes v into kulma along the line (x1, y1)..(x2, y2), inside the 100 x 100 grid.
void line(int x1, int y1, int x2, int y2, int v);
// Fills UusiSine, texture and eta (the tables that do not need the rays).
void BuildTunnelTables();
// Casts the 12565 rays into kulma, printing each ray's angle.
void CastRays();
// Draws frame number `frame` into uusipuku.
void DrawTunnelFrame(int frame);
