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
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/playback.h"
#include "platform/virtual/video.h"

// Also a live backend of the viewer's player (on the simulated clock): seeks and hand-overs can
// be tested on it exactly.
class VirtualBackend : public LiveBackend {
public:
  static constexpr std::int64_t kUnitsPerSecond = 336000;  // a multiple of 24, 70 and 48000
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
    // The viewer's player drives this run: the scripted keys are given through it (so that a
    // seek replays them), a waiting seek abandons the show at its next wait (ShowRestart),
    // and `control` is called at every tick, after its keys, to act as the viewer.
    bool player = false;
    std::function<void(int tick)> control;
    // The run stops at this tick (after its keys) and calls `arrived`: a replay's target.
    int stopTick = -1;
    std::function<void()> arrived;
    // Called with every block of sound mixed, as it goes to the sound file (a core hands it on).
    std::function<void(const std::int16_t* samples, int frames)> sound;
    // A run past this much simulated time is a show that does not end (status 3); a player
    // that waits for its viewer at a key read sets it out of reach.
    std::int64_t timeLimitUnits = 20 * 60 * kUnitsPerSecond;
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
  void Changed(char what, int rows) override;
  void WaitRefresh() override;
  void WaitKey() override;
  long Clock() override;
  int Ticks() override { return ticks_; }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(MusicPlayer* player) override;
  void StopSound() override;
  void StartAllegro() override {}
  void Finish(int status) override;
  void TraceLine(const char* line) override;
  void Suspend() override;
  void Resume(const Handover& handover) override;

  // The run's state at this moment for a live backend to go on from (a replay's end). The
  // music goes with it: this machine mixes nothing more and stops here.
  Handover HandOver();

  std::int64_t Now() const { return now_; }
  std::int64_t Refreshes() const { return refreshes_; }
  // The scene playing now, as the trace names it ("tunnel" before the first).
  const std::string& Scene() const { return scene_; }
  std::int64_t VideoPictures() const { return video_.Pictures(); }
  // Stereo frames written to the sound file so far.
  std::int64_t AudioWritten() const { return audioWritten_; }
  // Lets simulated time run on by `units` while the show works (the ticks keep coming).
  void Work(std::int64_t units) { AdvanceTo(now_ + units); }
  // Brings the music up to the current simulated moment. With no output that takes the
  // sound (no WAV, no video, no `sound` callback) the module is not mixed as time passes,
  // only its frames counted; whoever goes on with the player (a seek handing it to a real
  // audio device) calls this first, and the module then stands exactly where a run with a
  // WAV has it.
  void SyncMusic();
  // Audio frames the music is behind the simulated moment (0 with an output that takes it).
  std::int64_t MusicOwed() const { return owed_; }

private:
  void AdvanceTo(std::int64_t when);
  std::int64_t NextEvent() const;
  void RenderAudioTo(std::int64_t when);
  // Whether an output takes the mixed sound; without one it is not mixed (SyncMusic).
  bool TakesSound() const { return wav_ || video_.IsOpen() || options_.sound; }
  void OnTick();
  // Abandons the show at a wait when the viewer's player has a seek waiting.
  void CheckSeek();
  // Checks the trace and the sound file; ends the run on a write error.
  void CheckOutputs();
  [[noreturn]] void OutputFailed(const std::string& line);
  [[noreturn]] void Interrupted();
  // Closes every output; false (with one line on standard error) when one of them failed.
  bool CloseOutputs();

  Options options_;
  std::size_t nextKey_ = 0;
  std::FILE* trace_ = nullptr;
  std::FILE* wav_ = nullptr;
  std::int64_t now_ = 0;
  std::int64_t nextRefresh_ = kUnitsPerSecond / 70;  // the refresh at time 0 came before the show
  std::int64_t tickPeriod_ = 0;  // 0: no tick
  unsigned millihertz_ = 0;
  std::int64_t nextTick_ = 0;
  std::int64_t spaceAt_ = -1;    // a blocking read's space, when one is due
  void (*callback_)() = nullptr;
  int ticks_ = 0;
  MusicPlayer* player_ = nullptr;
  std::int64_t audioFrames_ = 0;  // frames of simulated time gone since time 0 (or handed over
                                  // at a resume), mixed or owed
  std::int64_t owed_ = 0;         // of those, the frames the music has not mixed yet
  std::int64_t audioWritten_ = 0; // written to the sound file
  bool handedOver_ = false;       // the run went on on another backend: this one only returns
  bool finished_ = false;
  bool failed_ = false;           // an output failed: its line is out, the run ends
  std::int64_t refreshes_ = 0;
  std::string scene_ = "tunnel";
  VideoRecorder video_;
};

VirtualBackend& DefaultVirtualBackend();
