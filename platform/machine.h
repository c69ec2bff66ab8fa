// The simulated PC behind the show's platform calls: video memory, DAC, text screen, keyboard
// buffer. A backend (platform/backend.h) shows it and supplies time and sound.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/console.h"
#include "platform/vga.h"

// What the VGA card and the BIOS hold. Every backend reads it to show the screen.
struct Machine {
  int mode = MODE_TEXT;
  std::uint8_t frame[64000] = {};   // the visible mode-13h frame
  std::uint8_t dac[768] = {};       // 6-bit components
  std::uint8_t text[80 * 50 * 2];   // character and attribute cells
  int rows = 25;                    // text rows of the current text mode
  int cursorx = 0, cursory = 0;
  std::deque<std::uint16_t> keys;   // the BIOS keyboard buffer: key words
  int pendingScan = -1;             // second half of an extended key for ReadChar
  Waiting waiting = Waiting::kTime; // what the show's step waits for (PassTime)
  bool refreshed = false;           // the refresh a text copy waits for came

  Machine();
  void ClearText();
  // Puts a key word into the keyboard buffer, which holds 15 like the BIOS's; a key that
  // finds it full is lost.
  void PushKey(std::uint16_t word);
};

extern Machine machine;

class StateArchive;
// The machine's part of a snapshot: video memory, the DAC, the text screen, the keyboard
// buffer, what the show waits for, and the shared generator.
void KeepMachine(StateArchive& a);
