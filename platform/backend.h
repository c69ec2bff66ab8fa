// What a backend gives the show: time, the display, keys and sound. The show's platform calls
// (platform/console.h, platform/vga.h, platform/sound.h) come here through CurrentBackend().
//
// A new backend starts from the null backend (platform/null/), which does every duty below in
// the fewest lines and says, at each one, what a real backend does there.
#pragma once
#include <cstdint>
#include <optional>

class Music;

// The simulated clock's unit, 1/336000 s: a multiple of 24 (the tick), 70 (the display refresh)
// and 48000 (the audio frame), so every event of a simulated run falls on a whole unit. A replay
// hands its moment over in it (Handover::at).
constexpr std::int64_t kClockUnitsPerSecond = 336000;

// The sound's rate everywhere, in stereo frames a second: the module is rendered at it, every
// backend mixes at it, and the live backends count the tick in its frames.
constexpr int kAudioRate = 48000;

// What of the screen changed (Backend::Changed).
enum class ScreenChange : char {
  kFrame = 'f',    // the mode-13h frame was copied to video memory (`rows` 160 or 200)
  kText = 't',     // the text screen was copied to video memory (`rows` the text rows)
  kPrinted = 'p',  // the BIOS printed to the text screen
  kMode = 'm',     // the video mode changed
  kDac = 'd',      // the palette changed
};

// The part of the machine that differs between a window, a terminal, a page, a core and the
// headless simulation.
class Backend {
public:
  virtual ~Backend() = default;
  // One pass of a busy wait: let time pass to the next event.
  virtual void Idle() = 0;
  // Keeps the machine responsive without letting time pass (a key test).
  virtual void Poll() {}
  // The visible frame, the text screen, the mode or the DAC changed (the machine holds them).
  virtual void Changed(ScreenChange what, int rows) = 0;
  // Blocks until the next display refresh (a text copy timed to the retrace); false when it
  // returned before one came (a run that reached its target on the way).
  virtual bool WaitRefresh() = 0;
  // A blocking key read found the buffer empty: wait for a key (Idle is called around it).
  virtual void WaitKey() = 0;
  // The 91 Hz clock.
  virtual long Clock() = 0;
  // Ticks delivered since the tick was registered (0 before).
  virtual int Ticks() = 0;
  // Sound: start playing `music` (already loaded, or null for silence) and the tick.
  virtual void StartTick(unsigned millihertz, void (*callback)()) = 0;
  virtual void StartSound(Music* music) = 0;
  virtual void StopSound() = 0;
  // The program ends with `status`: flush, close, release. Returns the status the program
  // ends with, which is `status` unless closing failed (an output that could not be written).
  virtual int Finish(int status) = 0;
  // An optional trace line (virtual backend only).
  virtual void TraceLine(const char* line) { (void)line; }
  // Whether the run speaks: what the show prints is echoed to standard output and the
  // platform's notes (music that cannot be loaded) go to standard error. A replay of the
  // viewer's player says nothing.
  virtual bool Echoes() { return true; }
  // The status the run was stopped with from outside the show (the virtual machine's time
  // limit, an output that failed, a clip's end), once it was: the sequence is stepped no more
  // and the program ends with it (StepToWait, platform/resume.h).
  virtual std::optional<int> Stopped() { return std::nullopt; }
};

// The backend in use, chosen by the program (app/humppa.cpp the window or the terminal,
// app/humppa_run.cpp and the tests the virtual machine). With none chosen, one line on standard
// error and exit status 2.
Backend& CurrentBackend();
void UseBackend(Backend* backend);

// What a live backend takes over at the end of a replay, at the moment tick `ticks` arrived.
struct Handover {
  int ticks = 0;                  // ticks delivered since the tick was registered
  unsigned millihertz = 0;        // the tick's rate; 0 when none was registered yet
  void (*callback)() = nullptr;   // called at every tick; null once the sound kit is closed
  Music* music = nullptr;         // playing, at the sample of that moment; null: silence
  std::int64_t at = 0;            // that moment on the replay's simulated clock
                                  // (kClockUnitsPerSecond): a live clock starts its time there
};

// A backend the viewer watches live (window, terminal, page): the player's hand-overs.
class LiveBackend : public Backend {
public:
  // A seek begins: stop mixing the music and counting the tick (the show's state, its module
  // included, is about to be freed), keep the picture on the screen as it is.
  virtual void Suspend() = 0;
  // The replay reached its target: go on from `handover` with the machine's screen as it is now
  // (show it), paused or playing as the player says.
  virtual void Resume(const Handover& handover) = 0;
};
