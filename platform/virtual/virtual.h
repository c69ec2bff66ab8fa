// The virtual machine: a simulated clock for deterministic, headless runs of the show.
//
// Time starts at 0 and moves only when the show waits: the tick comes every 1/24 s from its
// registration, the display refreshes at 70 Hz, drawing and loading take no time (unless a
// frame cost is set), and audio is rendered in lockstep, 48000 frames a second.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/state.h"
#include "platform/virtual/video.h"

// Also a live backend of the viewer's player (on the simulated clock): seeks and hand-overs can
// be tested on it exactly.
class VirtualBackend : public LiveBackend {
public:
  static constexpr int kAudioRate = 48000;

  struct Options {
    std::vector<std::pair<int, std::uint16_t>> keys;  // (tick, key word), put in the buffer at that tick
    std::int64_t frameCostUnits = 0;                  // simulated time charged per frame copy
    std::string tracePath;
    std::string wavPath;
    std::string videoPath;                            // every refresh as a frame, with the sound
    std::string videoCodec = kVideoCodecs[0].name;
    int videoScale = 2;                               // pictures of 320n x 240n
    std::multimap<int, std::string> pngs;             // tick -> PNG file of the screen then
    // Called at every display refresh, when the show prints to the console (standard
    // output) and once at a successful end.
    enum class Report { kRefresh, kPrinted, kEnd };
    std::function<void(Report)> report;
    // Set (by a signal handler) to end the run at the next refresh with every output closed
    // properly: a video stopped by Ctrl-C plays up to there.
    const volatile std::sig_atomic_t* stop = nullptr;
    // With no scripted key left, a blocking key read gets a space a second later (someone at
    // the keyboard); a replay of the player waits instead, as the viewer's show did.
    bool spaceWhenKeysRunOut = true;
    // Whether what the show prints is echoed and the platform's notes said (a replay: no).
    bool echo = true;
    // The viewer's player drives this run: the scripted keys are given through it (so that a
    // seek replays them), a waiting seek is taken by the player between two steps,
    // and `control` is called at every tick, after its keys, to act as the viewer.
    bool player = false;
    std::function<void(int tick)> control;
    // Called with every block of sound mixed, as it goes to the sound file (a core hands it on).
    std::function<void(const std::int16_t* samples, int frames)> sound;
    // A run past this much simulated time is a show that does not end (status 3); a player
    // that waits for its viewer at a key read sets it out of reach.
    std::int64_t timeLimitUnits = 20 * 60 * kClockUnitsPerSecond;
    // A clip: the outputs (trace, pictures, sound file, video) cover only the ticks from
    // clipStart up to clipStop, as an unbroken run shows them. They begin at the moment tick
    // clipStart arrives (0: the run's start) and end at the moment clipStop arrives, where the
    // run ends with status 0 (-1: the show's own end). The caller makes sure that the run
    // reaches them (humppa-run tries the run first).
    int clipStart = 0;
    int clipStop = -1;
  };

  // Applies the options; false with a message on standard error when an output cannot be
  // opened or named (the caller ends with status 2).
  bool Configure(const Options& options);
  // An output failed while the run went on: closes the others and exits with this status.
  static constexpr int kOutputFailed = 4;
  // The status of a run ended by `stop`.
  static constexpr int kInterrupted = 130;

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
  void StartAllegro() override {}
  int Finish(int status) override;
  void TraceLine(const char* line) override;
  bool Echoes() override { return options_.echo; }
  void Suspend() override;
  void Resume(const Handover& handover) override;

  // The run's state at this moment for a live backend to go on from (a replay's end). The
  // music goes with it: this machine mixes nothing more and stops here.
  Handover HandOver();

  // The clock's part of a snapshot (platform/state.h): the moment, the next events, the tick
  // and refresh counts, the sound's frame count, the keys due at the next tick. Read back, the
  // tick calls `tick` when one was registered and the sound goes on with `music`; the outputs
  // (files, a clip's edges) are this run's own and stay as they are.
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
  // Called at every tick the run reaches, after its keys: where a player takes its keyframes.
  void OnEveryTick(std::function<void(int tick)> f) { everyTick_ = std::move(f); }

  std::int64_t Now() const { return now_; }
  // The simulated time the outputs cover so far (a clip's from its start).
  std::int64_t Recorded() const { return recording_ ? now_ - clipOrigin_ : 0; }
  std::int64_t Refreshes() const { return refreshes_; }
  // The scene playing now, as the trace names it ("tunnel" before the first).
  const std::string& Scene() const { return scene_; }
  std::int64_t VideoPictures() const { return video_.Pictures(); }
  // Stereo frames written to the sound file so far.
  std::int64_t AudioWritten() const { return audioWritten_; }
  // Lets simulated time run on by `units` while the show works (the ticks keep coming).
  void Work(std::int64_t units) { AdvanceTo(now_ + units); }

private:
  void AdvanceTo(std::int64_t when);
  std::int64_t NextEvent() const;
  void RenderAudioTo(std::int64_t when);
  // Whether an output takes the mixed sound; without one it is not mixed (SyncMusic).
  // (A clip's files take it from the clip's start.)
  bool TakesSound() const { return ((wav_ || video_.IsOpen()) && recording_) || options_.sound; }
  void OnTick();
  // Checks the trace and the sound file; ends the run on a write error.
  void CheckOutputs();
  [[noreturn]] void OutputFailed(const std::string& line);
  [[noreturn]] void Interrupted();
  // Closes every output, the video's last picture `shown` held to timestamp `last`; false
  // (with one line on standard error) when one of them failed.
  bool CloseOutputs(const Machine& shown, std::int64_t last);
  bool CloseOutputs() { return CloseOutputs(machine, RefreshPts()); }
  // The video's timestamp of the last refresh: its number, or in a clip the simulated time
  // since the clip's start.
  std::int64_t RefreshPts() const;
  bool Clipped() const { return options_.clipStart > 0 || options_.clipStop >= 0; }
  // The clip's edges: the outputs begin, or the run ends, at this tick's moment.
  void StartClip();
  [[noreturn]] void EndClip();
  // A clip's outputs under their own names until the run reached its end.
  bool PutStagedInPlace();
  // The file an output asked for as `path` is written to until then.
  const std::string& Written(const std::string& path) const;
  void DropStaged();
  std::vector<std::pair<std::string, std::string>> staged_;  // (written to, asked for)

  Options options_;
  std::size_t nextKey_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* wav_ = nullptr;
  std::int64_t now_ = 0;
  std::int64_t nextRefresh_ = kClockUnitsPerSecond / 70;  // the refresh at time 0 came before the show
  std::int64_t tickPeriod_ = 0;  // 0: no tick
  unsigned millihertz_ = 0;
  std::int64_t nextTick_ = 0;
  std::int64_t spaceAt_ = -1;    // a blocking read's space, when one is due
  void (*callback_)() = nullptr;
  int ticks_ = 0;
  Music* music_ = nullptr;
  std::int64_t audioFrames_ = 0;  // frames of simulated time gone since time 0 (or handed over
                                  // at a resume), mixed or owed
  std::int64_t audioWritten_ = 0; // written to the sound file
  bool handedOver_ = false;       // the run went on on another backend: this one only returns
  int stopTick_ = -1;             // StopAt's tick
  bool arrived_ = false;          // it came
  bool stopAtRefreshes_ = false;
  std::function<void(int)> everyTick_;
  bool finished_ = false;
  bool failed_ = false;           // an output failed: its line is out, the run ends
  std::int64_t refreshes_ = 0;
  std::string scene_ = "tunnel";
  VideoRecorder video_;
  bool recording_ = true;          // the outputs take what happens (in a clip, from its start)
  std::int64_t clipOrigin_ = 0;    // the simulated moment the outputs began
  std::unique_ptr<Machine> shown_; // the screen the last refresh before a clip's edge showed
};

VirtualBackend& DefaultVirtualBackend();
