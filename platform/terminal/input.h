// Keys from a terminal in raw mode as BIOS key words: plain characters, and the escape
// sequences of the arrows, the editing keys and F1..F12 (xterm, VT220 and Linux console
// forms), and the player's controls. A lone Esc cannot be told from the start of a sequence until no more bytes come:
// the backend calls Expire when the line has been quiet for a moment. Pure; tests call it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

// What a run of bytes asked for.
struct TerminalEvents {
  std::vector<std::uint16_t> keys;  // BIOS key words, in order
  bool interrupt = false;           // Ctrl-C
  bool redraw = false;              // Ctrl-L: draw the whole screen again
  bool suspend = false;             // Ctrl-Z: stop, as a shell's job
  std::vector<Control> controls;    // the player's: Ctrl+P, B, F, A, U, D, N and Ctrl with the
                                    // arrows, Home, PageUp and PageDown; never the show's
};

class TerminalInput {
public:
  // Takes bytes as read; the keys they complete go to `events`, an unfinished escape
  // sequence waits for the next bytes.
  void Feed(std::string_view bytes, TerminalEvents& events);
  // True while the bytes end in an Esc that may begin a sequence.
  bool Waiting() const { return !tail_.empty(); }
  // No more bytes came: a lone Esc that waits is the Esc key.
  void Expire(TerminalEvents& events);

private:
  // Decodes from the front of tail_; false when it stops at an unfinished sequence.
  bool Next(TerminalEvents& events);
  void Plain(unsigned char c, TerminalEvents& events);

  std::string tail_;      // bytes of a sequence not yet complete, at most a key's longest
  bool skipping_ = false;  // in an overlong sequence: its bytes are dropped
};
