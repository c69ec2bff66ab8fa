// The show's tick and music on SDL's audio device: the tick is counted from the frames the
// device has been handed, so pictures and music run on one clock; without a device a
// steady-clock thread counts it. The window and the terminal backends each own one.
#pragma once
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/backend.h"
#include "platform/tick_counter.h"

class Music;
struct Handover;

class AudioClock {
public:
  AudioClock() = default;
  // A program that exits without closing (an exit before the backend's Finish) still stops
  // the steady ticker: a thread left running at exit would end the program with terminate.
  ~AudioClock() { StopTicker(); }
  AudioClock(const AudioClock&) = delete;
  AudioClock& operator=(const AudioClock&) = delete;

  // Opens SDL's audio subsystem and device (no video). False, with one line on standard
  // error, when there is no device: the tick then comes from the steady clock. `wake` is
  // called from the audio thread (or the ticker) after every tick, to wake the main flow.
  bool Open(void (*wake)());
  // Stops the tick and the music and closes the device.
  void Close();

  // The backends' StartTick, StartSound and StopSound (see platform/machine.h).
  void StartTick(unsigned millihertz, void (*callback)());
  void StartSound(Music* music);
  void StopSound();
  // Ticks since the tick was started.
  int Ticks() const { return ticks_; }

  // The viewer's player. Suspend: a seek begins; the mixing and the tick stop and the music
  // is forgotten (the machine is about to be restored to another moment). Resume: the
  // seek's state from then on, its tick just arrived (the next one a whole period later), its music
  // already started and at the right sample. Pause: the device stops, and with it the music
  // and the tick; unpaused they go on from the very frame where they stopped.
  void Suspend();
  void Resume(const Handover& handover);
  void Pause(bool paused);

private:

  static void AudioCallback(void* self, Uint8* stream, int len);
  void Mix(std::int16_t* out, int frames);
  void SteadyTicks();
  void StopTicker();
  void RunDevice(bool run);
  void StartTicker(std::chrono::steady_clock::duration first);

  SDL_AudioDeviceID audio_ = 0;
  void (*wake_)() = nullptr;
  // Written by the audio thread (or the steady ticker), read by the main flow.
  std::atomic<int> ticks_{0};
  Music* music_ = nullptr;        // guarded by the audio device's lock
  void (*callback_)() = nullptr;         // guarded by the audio device's lock
  std::int64_t mixed_ = 0;               // frames mixed since the device opened: guarded so
  TickCounter tick_{kAudioRate};         // the tick counted from those frames: guarded so
  bool paused_ = false;
  bool running_ = false;                 // the device plays (a tick or music): unpaused, it goes on
  std::chrono::steady_clock::duration tickerLeft_{};  // a paused ticker's time to its next tick
  std::atomic<bool> tickerRuns_{false};
  std::thread ticker_;                   // the steady-clock tick when there is no audio device
  std::chrono::steady_clock::duration tickPeriod_{};  // zero: no tick registered
  std::chrono::steady_clock::time_point tickerNext_{};
};
