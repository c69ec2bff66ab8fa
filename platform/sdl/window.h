// The window backend: SDL2 window, keyboard and audio output for the program humppa.
#pragma once

// Opens the window and the audio device (or falls back to a steady clock without one) and
// makes them the platform of the show. Ctrl-C and the close button end the program.
void StartWindowBackend();
