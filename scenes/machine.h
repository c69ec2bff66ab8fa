// The machine: the scene, and the lamp panel that blinks on every frame, drawn or not.
#pragma once

// The scene: 400 frames of the machine, its lamps and the people in front of it. KoneEfu()
// runs it to its end; KoneEfu(s) steps it to its next frame wait (platform/resume.h).
struct KoneEfuState {
  static constexpr int kWaits = 1;
  int at = 0;
  int n = 0;
  int lamput[5][8] = {};
};
bool KoneEfu(KoneEfuState& s);
void KoneEfu();

// The panel: 5 columns (x = 258 + 10i) by 8 rows (y = 29 + 12j), 0 dark, 1 lit.
constexpr int kLamppuX = 258, kLamppuY = 29;

// The panel at the scene's start: lamp (i, j) = r % 2 for i = 0..4 and, within, j = 0..7.
void SytytaLamput(int lamput[5][8]);

// One frame's change: i = r % 5, j = r % 8, then lamp (i, j) = r % 2 (three draws).
void VaihdaLamppu(int lamput[5][8]);

// The scene's own drawing of frame n into puskuri, before the filters: kone opaque, the lit
// lamps, then sceneoli[0] up to frame 219 and sceneoli[1] from 220 on.
void PiirraKone(int n, const int lamput[5][8]);
