// The window's progress bar: a thin strip at the foot of the picture with the time, the scene,
// the timeline with its scene marks and where the show is, drawn into the window's surface.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/player.h"

struct ProgressState {
  int tick = 0;
  int length = 1;
  bool paused = false;
  std::vector<Player::Mark> marks;
};

// Draws the bar over the foot of `view` in `surface` and returns the rectangle it covers.
SDL_Rect DrawProgressBar(SDL_Surface* surface, const SDL_Rect& view, const ProgressState& state);

// A line of words (code page 437) in the bar's strip, for the held end screen.
SDL_Rect DrawNote(SDL_Surface* surface, const SDL_Rect& view, const std::string& words);
