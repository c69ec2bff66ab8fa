// The window backend: SDL2 window, keyboard and audio output for the program humppa.
#pragma once
#include <string>

class LiveBackend;

struct WindowOptions {
  bool fullscreen = false;  // start full screen
  std::string tracePath;    // empty: no trace
};

// Opens the window and the audio device (or falls back to a steady clock without one) and
// makes them the platform of the show. Ctrl-C and the close button end the program. A window
// or trace file that cannot be opened ends the program with a line on standard error. The
// viewer's controls act on the player (ThePlayer()): the program plays the show through PlayShow
// on the backend returned.
LiveBackend& StartWindowBackend(const WindowOptions& options);

// The version of SDL the window runs on, "2.26.5"; needs no window.
std::string SdlVersion();
