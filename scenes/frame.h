// The scene frame: the decoration every graphics frame gets (Quake) and the caption scroller.
#pragma once
#include <cstdint>

// Flicker sprite: frames left to show it (hidden at 0 and below, a new one chosen below -3),
// its position and its index into aijat (8..13).
extern int efk, efx, efy, eft;
// The thrown object, 16.16 fixed point: position (popx -1 = no throw running), velocity per
// drawn frame, and the burst count-down (-30 at the throw, 0 once it has burst).
extern int popx, popy, popsx, popsy, popz;
// The four pieces of the burst object, 16.16 fixed point: positions and velocities.
extern int cornx[4], corny[4], cornsx[4], cornsy[4];

// The bubble table: row i shows kuplat[i] at (text_x, text_y) while the scene number is
// text_scene and text_beg <= sincebeg <= text_end. Rows 2 and 3 also redraw the lower strip
// with a character (row 2 throws the object).
extern const int text_scene[10];
extern const int text_beg[10];
extern const int text_end[10];
extern const int text_x[10];
extern const int text_y[10];

// Draws the decoration into puskuri and advances its state: the figure at the lower left,
// the flicker sprite, the active bubbles (with the strip rows setting fullpuskuri to 2), the
// throw, the clean strip when fullpuskuri is 1, and in scene 8 the pig. Called by every
// scene on each drawn frame, after the filters and the slice (before the slice in EndCredit);
// skipped frames do not call it. Draws from the shared generator.
void Quake(int scene, int sincebeg);

// Scrolls textit[tnum] (0..4) from right to left over the top rows of a 320 x 200 buffer:
// perc 0 and 1000 draw nothing, in between the picture has moved (W + 320) * perc / 1000
// columns in from the right edge. Colour 0 is transparent.
void DrawText(int tnum, int perc, std::uint8_t* puskuri);
