// The virtual machine: a simulated clock for deterministic, headless runs of the show.
//
// Time starts at 0 and moves only when the show waits: the tick comes every 1/24 s from its
// registration, the display refreshes at 70 Hz, drawing and loading take no time (unless a
// frame cost is set), and audio is mixed in lockstep, 48000 frames a second, when somebody
// takes it. What a run leaves behind (a trace, pictures, a sound file, a video) is not the
// machine's: those who want it attach an observer (platform/virtual/recording.h for files).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/state.h"

// Also a live backend of the viewer's player (on the simulated clock): seeks and hand-overs can
// be tested on it exactly.
class VirtualBackend : public LiveBackend {
public:
  static constexpr std::int64_t kRefreshUnits = kClockUnitsPerSecond / 70;

  // Whoever wants to know what happens on the machine: the runner's outputs and its progress
  // line, a player's viewer in the tests, the timeline's keyframes, the tests' recorders, the
  // core. Every call comes at the moment it names, to the observers in the order they were
  // attached; once the run is stopped (Stop) only Ended comes.
  class Observer {
  public:
    virtual ~Observer() = default;
    // A display refresh came.
    virtual void Refreshed(VirtualBackend& vm) { (void)vm; }
    // A tick came and its keys went in.
    virtual void Ticked(VirtualBackend& vm, int tick) { (void)vm, (void)tick; }
    // The screen changed (kPrinted: the show printed to the console, echoed on standard output).
    virtual void ScreenChanged(VirtualBackend& vm, ScreenChange what, int rows) { (void)vm, (void)what, (void)rows; }
    virtual void Traced(VirtualBackend& vm, const char* line) { (void)vm, (void)line; }
    // Whether it takes the sound now. With nobody taking it the sound is not mixed at all, the
    // music only moves on to the moment: that is what makes a seek's replay cheap.
    virtual bool TakesSound() const { return false; }
    // A block of the sound mixed, stereo frames.
    virtual void Mixed(VirtualBackend& vm, const std::int16_t* samples, int frames) { (void)vm, (void)samples, (void)frames; }
    // The run ends with `status` (Finish): returns the status it ends with, which the next
    // observer gets (an output that failed to close turns 0 into a failure).
    virtual int Ended(VirtualBackend& vm, int status) { (void)vm; return status; }
  };

  struct Options {
    std::vector<std::pair<int, std::uint16_t>> keys;  // (tick, key word), put in the buffer at that tick
    std::int64_t frameCostUnits = 0;                  // simulated time charged per frame copy
    // With no scripted key left, a blocking key read gets a space a second later (someone at
    // the keyboard); a replay of the player waits instead, as the viewer's show did.
    bool spaceWhenKeysRunOut = true;
    // Whether what the show prints is echoed and the platform's notes said (a replay: no).
    bool echo = true;
    // The viewer's player drives this run: the scripted keys are given through it (so that a
    // seek replays them), and a waiting seek is taken by the player between two steps.
    bool viewerDrives = false;
    // A run past this much simulated time is a show that does not end: it is stopped with
    // status 3. A player that waits for its viewer at a key read sets it out of reach.
    std::int64_t timeLimitUnits = 20 * 60 * kClockUnitsPerSecond;
  };
  // The status of a run stopped by its time limit.
  static constexpr int kNeverEnded = 3;

  void Configure(const Options& options);
  // `observer` hears of the run from now on (once, however often attached), until detached.
  void Attach(Observer& observer);
  void Detach(Observer& observer);

  // Ends the run from outside the show (an output failed, a clip's end, an interrupt, the
  // time limit) with `status`: time passes no more, nothing more is traced or echoed, and the
  // loop that steps the sequence returns the status (StepToWait, platform/resume.h) for the
  // program to end with. The first stop's status stays.
  void Stop(int status);
  std::optional<int> Stopped() override { return stopped_; }

  // A key given while the run goes on, put into the buffer at `tick` (not before the keys
  // already given).
  void AddKey(int tick, std::uint16_t word);

  void Idle() override;
  void Changed(ScreenChange what, int rows) override;
  bool WaitRefresh() override;
  void WaitKey() override;
  long Clock() override;
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(Music* music) override;
  void StopSound() override;
  int Finish(int status) override;
  void TraceLine(const char* line) override;
  bool Echoes() override { return options_.echo && !stopped_; }
  void Suspend() override;
  void Resume(const Handover& handover) override;

  // The run's state at this moment for a live backend to go on from (a replay's end). The
  // music goes with it: this machine mixes nothing more and stops here.
  Handover HandOver();

  // The clock's part of a snapshot (platform/state.h): the moment, the next events, the tick
  // and refresh counts, the sound's frame count, the keys due at the next tick. Read back, the
  // tick calls `tick` when one was registered and the sound goes on with `music`; the
  // observers (a recording's files, a clip's edges) are this run's own and stay as they are.
  void Keep(StateArchive& a, void (*tick)(), Music* (*music)());
  // Ends the run at the moment this tick arrives (after its keys): AdvanceTo returns there and
  // Arrived() holds. -1: no such stop.
  void StopAt(int tick) {
    stopTick_ = tick;
    arrived_ = false;
  }
  bool Arrived() const { return arrived_; }
  // A run stepped one display refresh at a time (the RetroArch core): AdvanceTo returns right
  // after each refresh, and a tick or a key due at that same moment comes with the next pass of
  // time (Work(0) takes it at once), as the frontend's next frame.
  void StopAtRefreshes(bool on) { stopAtRefreshes_ = on; }
  // The scripted keys from now on: `keys` (ticks in order), those not past given at their ticks.
  void SetKeys(std::vector<std::pair<int, std::uint16_t>> keys);

  std::int64_t Now() const { return now_; }
  std::int64_t Refreshes() const { return refreshes_; }
  // When the next tick comes (-1: no tick counted), and the next refresh.
  std::int64_t NextTickAt() const { return tickPeriod_ ? nextTick_ : -1; }
  std::int64_t NextRefreshAt() const { return nextRefresh_; }
  // The scene playing now, as the trace names it ("tunnel" before the first).
  const std::string& Scene() const { return scene_; }
  // Lets simulated time run on by `units` while the show works (the ticks keep coming).
  void Work(std::int64_t units) { AdvanceTo(now_ + units); }

private:
  void AdvanceTo(std::int64_t when);
  // The clock at moment `at`, with the refreshes and the sound's frames of that moment.
  void TakeMoment(std::int64_t at);
  std::int64_t NextEvent() const;
  void RenderAudioTo(std::int64_t when);
  bool SoundTaken() const;
  void OnTick();
  // Calls `call` on every observer while the run is not stopped.
  template <typename Call>
  void Tell(Call&& call) {
    for (std::size_t i = 0; i < observers_.size() && !stopped_; i++) call(*observers_[i]);
  }

  Options options_;
  std::vector<Observer*> observers_;
  std::size_t nextKey_ = 0;
  std::int64_t now_ = 0;
  std::int64_t nextRefresh_ = kRefreshUnits;  // the refresh at time 0 came before the show
  std::int64_t tickPeriod_ = 0;  // 0: no tick
  unsigned millihertz_ = 0;
  std::int64_t nextTick_ = 0;
  std::int64_t spaceAt_ = -1;    // a blocking read's space, when one is due
  void (*callback_)() = nullptr;
  int ticks_ = 0;
  Music* music_ = nullptr;
  std::int64_t audioFrames_ = 0;  // frames of simulated time gone since time 0 (or handed over
                                  // at a resume), mixed or owed
  bool handedOver_ = false;       // the run went on on another backend: this one only returns
  int stopTick_ = -1;             // StopAt's tick
  bool arrived_ = false;          // it came
  bool stopAtRefreshes_ = false;
  std::optional<int> stopped_;    // Stop's status
  bool finished_ = false;
  std::int64_t refreshes_ = 0;
  std::string scene_ = "tunnel";
};

VirtualBackend& DefaultVirtualBackend();
