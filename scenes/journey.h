// The father's journey: the scene, and the motion and corner arithmetic of its two figures.
#pragma once

// The scene: 250 frames, fr = -30 to 219; the father walks, the machine hovers, then is flung.
// FaijanMatka() runs it to its end; FaijanMatka(s) steps it to its next frame wait.
struct FaijanMatkaState {
  static constexpr int kWaits = 1;
  int at = 0;
  int fr = 0;
  int faija[3] = {0, 0, 0};
  int kone[3] = {0, 0, 0};  // the machine's centre and angle (not the picture kone)
  int tky = 0, sy = 0;
};
bool FaijanMatka(FaijanMatkaState& s);
void FaijanMatka();

// The motion of frame `fr`, run on every frame, drawn or skipped. faija and kone are the
// father's and the machine's centre column, centre row and angle (1/256 turn); tky and sy the
// machine's row and vertical speed in 1/256 pixel, set at frame 120. Up to frame 119 everything
// follows from fr; from 120 on it moves on from the values of the frame before.
void FaijanLiike(int fr, int faija[3], int kone[3], int& tky, int& sy);

// Turns the corners (xt, yt), given relative to a figure's centre, by `kulma` (1/256 turn, a
// half turn added) and places them around the centre (kx, ky), truncating toward zero.
void KaannaKulmat(int xt[4], int yt[4], int kulma, int kx, int ky);

// The scene's own drawing of frame fr into puskuri, before the filters: riihi, the father, the
// machine over him, caption 0. Clipped to the window the scene sets (rows 1..159).
void PiirraMatka(int fr, const int faija[3], const int kone[3]);
