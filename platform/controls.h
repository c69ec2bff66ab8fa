// The viewer's controls of the player, the same in the window and the terminal: what each
// does to the player, and the progress display's words.
#pragma once
#include <string>
#include <vector>

#include "platform/player.h"

enum class Control {
  kNone,
  kPause,          // pause, or play on
  kBack,           // five seconds back
  kOn,             // five seconds on
  kStart,          // to the start
  kPreviousScene,  // to the start of this scene, or of the one before near its start
  kNextScene,      // to the start of the next scene (the end after the last)
  kStep,           // paused: one tick on (playing: pause)
};

// The keys of the controls, one table for every live backend (platform/controls.cpp): each
// control is Ctrl with its letter, and most also Ctrl with a key that names the move. Each
// backend only turns its own key codes into these (SDL's in the window, the bytes and escape
// sequences in the terminal, the browser's key names on the page).
enum class MoveKey { kNone, kLeft, kRight, kHome, kPageUp, kPageDown, kPeriod };
// The control of Ctrl + `letter` (a lowercase letter) or of Ctrl + `key`; kNone for none.
Control ControlOfLetter(char letter);
Control ControlOfMoveKey(MoveKey key);

// Applies the control to the player (ThePlayer()) with the show at `tick`. A seek goes from the
// target of a seek that waits, so that keys pressed quickly add up. True when the player's
// pause changed.
bool ApplyControl(Control control, int tick);

// The ticks of the player's timeline, 24 a second.
constexpr int kTicksPerSecond = 24;

// "M:SS" of a tick.
std::string TimeOfTick(int tick);
// The scene playing at `tick` by `marks` ("" before the first), as wide as the longest name, so
// that what follows it in a progress display keeps its place from scene to scene.
std::string SceneLabel(int tick, const std::vector<Player::Mark>& marks);
