// What a run of the virtual machine leaves behind: the trace, the sound file, the video, the
// screen's pictures at ticks, a clip of the run, and how the run ended.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/virtual/video.h"
#include "platform/virtual/virtual.h"

// The runner's outputs, attached to the machine as one of its observers (humppa-run builds it
// from its options; a replay, a seek's timeline and the core attach none). An output that
// fails, a clip's end and an interrupt stop the machine (VirtualBackend::Stop) with the status
// the program ends with; the outputs are closed at that moment.
class Recording : public VirtualBackend::Observer {
public:
  struct Options {
    std::string tracePath;
    std::string wavPath;
    std::string videoPath;                            // every refresh as a frame, with the sound
    std::string videoCodec = kVideoCodecs[0].name;
    int videoScale = 2;                               // pictures of 320n x 240n
    std::multimap<int, std::string> pngs;             // tick -> PNG file of the screen then
    // Set (by a signal handler) to end the run at the next refresh with every output closed
    // properly: a video stopped by Ctrl-C plays up to there.
    const volatile std::sig_atomic_t* stop = nullptr;
    // A clip: the outputs cover only the ticks from clipStart up to clipStop, as an unbroken
    // run shows them. They begin at the moment tick clipStart arrives (0: the run's start) and
    // end at the moment clipStop arrives, where the run ends with status 0 (-1: the show's own
    // end). A clip whose edges the run does not reach is refused at its end (status 2).
    int clipStart = 0;
    int clipStop = -1;
    bool Clipped() const { return clipStart > 0 || clipStop >= 0; }
  };
  // An output failed while the run went on: the others are closed and the run ends so.
  static constexpr int kOutputFailed = 4;
  // The status of a run ended by `stop`.
  static constexpr int kInterrupted = 130;
  // A clip the run did not reach.
  static constexpr int kClipRefused = 2;

  Recording() = default;
  ~Recording() override;
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Checks and opens the outputs before the run; false with a message on standard error when
  // one cannot be opened or named (the caller ends with status 2), and nothing is left made.
  bool Open(const Options& options);

  // The simulated time the outputs cover so far (a clip's from its start).
  std::int64_t Recorded(const VirtualBackend& vm) const { return recording_ ? vm.Now() - clipOrigin_ : 0; }
  // Stereo frames written to the sound file so far.
  std::int64_t AudioWritten() const { return audioWritten_; }

  void Refreshed(VirtualBackend& vm) override;
  void Ticked(VirtualBackend& vm, int tick) override;
  void ScreenChanged(VirtualBackend& vm, ScreenChange what, int rows) override;
  void Traced(VirtualBackend& vm, const char* line) override;
  bool TakesSound() const override { return (wav_ || video_.IsOpen()) && recording_; }
  void Mixed(VirtualBackend& vm, const std::int16_t* samples, int frames) override;
  int Ended(VirtualBackend& vm, int status) override;

private:
  // Checks the trace and the sound file; ends the run on a write error.
  void CheckOutputs(VirtualBackend& vm);
  void OutputFailed(VirtualBackend& vm, const std::string& line);
  void Interrupted(VirtualBackend& vm);
  // Closes every output, the video's last picture `shown` held to timestamp `last`; false
  // (with one line on standard error) when one of them failed.
  bool CloseOutputs(const Machine& shown, std::int64_t last);
  bool CloseOutputs(const VirtualBackend& vm) { return CloseOutputs(machine, RefreshPts(vm)); }
  // The video's timestamp of the last refresh: its number, or in a clip the simulated time
  // since the clip's start.
  std::int64_t RefreshPts(const VirtualBackend& vm) const;
  bool Clipped() const { return options_.Clipped(); }
  // The clip's edges: the outputs begin, or the run ends, at this tick's moment.
  void StartClip(VirtualBackend& vm);
  void EndClip(VirtualBackend& vm);
  // The run is over for the outputs at this moment: the program ends with `status`.
  void Done(VirtualBackend& vm, int status);
  // A clip's outputs under their own names until the run reached its end.
  bool PutStagedInPlace();
  // The file an output asked for as `path` is written to until then.
  const std::string& Written(const std::string& path) const;
  void DropStaged();
  std::vector<std::pair<std::string, std::string>> staged_;  // (written to, asked for)

  Options options_;
  std::FILE* trace_ = nullptr;
  std::FILE* wav_ = nullptr;
  std::int64_t audioWritten_ = 0;  // written to the sound file
  bool failed_ = false;            // an output failed: its line is out, the run ends
  bool done_ = false;              // the outputs are closed; the run ends with `status_`
  int status_ = 0;
  VideoRecorder video_;
  bool recording_ = true;          // the outputs take what happens (in a clip, from its start)
  std::int64_t clipOrigin_ = 0;    // the simulated moment the outputs began
  std::unique_ptr<Machine> shown_; // the screen the last refresh before a clip's edge showed
};
