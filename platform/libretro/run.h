// The show (or the reel) for the frontend: one display refresh a call, on the frontend's thread.
//
// The machine is the virtual machine's: a simulated clock that moves only as the sequence is
// stepped. A step steps the sequence and lets its time pass until the next display refresh
// (70 a second); what it drew by then and the sound mixed since the last refresh are that
// refresh's picture and sound. A tick that falls on the refresh's very moment comes with the
// next step, as the frontend's next frame. The run's state is a snapshot of the machine
// (platform/virtual/timeline.h): saving it is a copy and loading it is a copy, wherever the run
// stands.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sequence.h"
#include "platform/virtual/timeline.h"

class CoreMachine;

class CoreRun {
public:
  // `calls` is the sequence played (the show's or the reel's); `log` gets the lines a frontend
  // should log (a fatal stop of the sequence).
  CoreRun(const SequenceCalls& calls, std::function<void(const std::string&)> log);
  // Releases what the sequence holds (its pictures, the frame buffer, the module).
  ~CoreRun();
  CoreRun(const CoreRun&) = delete;
  CoreRun& operator=(const CoreRun&) = delete;

  // The sequence from its beginning, as a program just started.
  void Start();
  // Lets the sequence run to its next display refresh; nothing once it has ended.
  void Step();

  // A key for the sequence, put into the keyboard buffer at the next tick.
  void GiveKey(std::uint16_t word);

  // The run's state now: a snapshot of the machine, of one size for the sequence.
  std::vector<std::uint8_t> Save();
  // Makes the run go on from `bytes`; "" when it did, else the reason, and then nothing has
  // changed.
  std::string Load(const std::uint8_t* bytes, std::size_t size);

  // The sequence ended (its end, Esc, a fatal stop).
  bool Ended() const { return ended_; }
  // The sound mixed during the last step: stereo frames, 48000 a second.
  const std::vector<std::int16_t>& Sound() const { return sound_; }
  // Whether the screen (frame, text, mode or DAC) may have changed since the last call: a
  // picture unchanged need not be taken again.
  bool TakeScreenChanged() {
    const bool changed = screenChanged_;
    screenChanged_ = false;
    return changed;
  }

private:
  friend class CoreMachine;
  const SequenceCalls& calls_;
  std::function<void(const std::string&)> log_;
  Timeline timeline_;
  std::unique_ptr<CoreMachine> backend_;
  bool ended_ = false;
  std::vector<std::int16_t> sound_;
  bool screenChanged_ = true;
};
