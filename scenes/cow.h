// The cow: the scene, and the arithmetic of its turning pyramid.
#pragma once

class Bitmap;
// The scene: 600 frames over the sauna, loading LEHMA1.PCX, LEHMA2.PCX and KAPY.PCX itself
// and freeing them at its end. LehmaEfu() runs it to its end; LehmaEfu(s) steps it.
struct LehmaEfuState {
  static constexpr int kWaits = 1;
  int at = 0;
  int fr = 0;
  Bitmap* leh1 = nullptr;
  Bitmap* leh2 = nullptr;
  Bitmap* kapy = nullptr;
};
bool LehmaEfu(LehmaEfuState& s);
void LehmaEfu();
// The scene's three pictures, loaded as its start loads them (a restored state has them so).
void LehmaKuvat(LehmaEfuState& s);

// The pyramid's apex, fixed on the screen.
constexpr int kApexX = 70, kApexY = 40;

// The base corners of frame `fr` on the ellipse about (70, 90): corner 3 closes the ring and
// is computed on its own, so it may lie a pixel from corner 0.
void PohjanKulmat(int fr, int x[4], int y[4]);

// The facing test of the face apex, B, C: the z of (B - apex) x (C - apex). A face is drawn
// only when it is positive (0 is edge-on).
int Puoli(int bx, int by, int cx, int cy);

class Bitmap;
// The scene's own drawing of frame fr into puskuri, before the filters: sauna, the cow (leh1
// up to frame 299, leh2 after), then the faces that look at the viewer: flat colours 10, 17,
// 24 up to frame 299, the texture kapy after. Clipped to the window the earlier scenes set.
void PiirraLehma(int fr, Bitmap* leh1, Bitmap* leh2, Bitmap* kapy);
