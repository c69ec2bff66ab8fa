// The shared pictures of the show: loaded and cut once by alkuload, released by deletememory.
#pragma once

// Loads every shared picture, allocates puskuri, switches to mode 13h, sets the palette and
// shows the background. Called once by main, in text mode.
void alkuload();
// Releases every shared picture and the frame buffer, once per run (end of show or Esc).
void deletememory();
