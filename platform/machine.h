// The simulated PC behind the show's platform calls: video memory, DAC, text screen, keyboard
// buffer, and the backend that supplies time, display and sound (window or virtual).
#pragma once
#include <cstdint>
#include <deque>

#include "platform/console.h"
#include "platform/vga.h"

class MusicPlayer;

// What the VGA card and the BIOS hold. Both backends read it to show the screen.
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

// The part of the machine that differs between a real window and the headless simulation.
class Backend {
public:
  virtual ~Backend() = default;
  // One pass of a busy wait: let time pass to the next event.
  virtual void Idle() = 0;
  // Keeps the machine responsive without letting time pass (a key test).
  virtual void Poll() {}
  // The visible frame, the text screen, the mode or the DAC changed. `what` says which:
  // 'f' frame copy (`rows` 160 or 200), 't' text copy, 'p' text printed, 'm' mode
  // change, 'd' DAC.
  virtual void Changed(char what, int rows) = 0;
  // Blocks until the next display refresh (a text copy timed to the retrace); false when it
  // returned before one came (a run that reached its target on the way).
  virtual bool WaitRefresh() = 0;
  // A blocking key read found the buffer empty: wait for a key (Idle is called around it).
  virtual void WaitKey() = 0;
  // The 91 Hz clock.
  virtual long Clock() = 0;
  // Ticks delivered since the tick was registered (0 before).
  virtual int Ticks() = 0;
  // Sound: start playing `player` (already loaded, or null for silence) and the tick.
  virtual void StartTick(unsigned millihertz, void (*callback)()) = 0;
  virtual void StartSound(MusicPlayer* player) = 0;
  virtual void StopSound() = 0;
  // Allegro's two start-up calls, where the backend wants them.
  virtual void StartAllegro() = 0;
  // The program ends with `status`: flush, close, release.
  virtual void Finish(int status) = 0;
  // An optional trace line (virtual backend only).
  virtual void TraceLine(const char* line) { (void)line; }
  // Whether the run speaks: what the show prints is echoed to standard output and the
  // platform's notes (music that cannot be loaded) go to standard error. A replay of the
  // viewer's player or a trial run says nothing.
  virtual bool Echoes() { return true; }
};

// The backend in use, chosen by the program (app/humppa.cpp the window, app/humppa_run.cpp
// and the tests the virtual machine). With none chosen, one line on standard error and
// exit status 2.
Backend& CurrentBackend();
void UseBackend(Backend* backend);
