// The runner's outputs: the trace, the sound file, the video, the pictures, a clip's edges.
#include "platform/virtual/recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/trace.h"
#include "platform/vga.h"
#include "platform/virtual/output_checks.h"

namespace {

void PutLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool WriteWavHeader(std::FILE* f, std::uint32_t dataBytes) {
  std::vector<unsigned char> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  PutLe(h, 36 + dataBytes, 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(h, 16, 4);
  PutLe(h, 1, 2);  // PCM
  PutLe(h, 2, 2);  // stereo
  PutLe(h, kAudioRate, 4);
  PutLe(h, kAudioRate * 4, 4);
  PutLe(h, 4, 2);
  PutLe(h, 16, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  PutLe(h, dataBytes, 4);
  return std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), f) == h.size();
}

// Closes `f`; false when anything written to it was lost.
bool Closed(std::FILE* f) {
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!flushed) errno = saved;
  return flushed && closed;
}

}  // namespace

Recording::~Recording() {
  // A run left without its end (a test that stops half-way): what was written stays readable.
  if (trace_) std::fclose(trace_);
  if (wav_) std::fclose(wav_);
}

bool Recording::Open(const Options& options) {
  options_ = options;
  recording_ = options_.clipStart <= 0;
  clipOrigin_ = 0;
  shown_.reset();
  // Every output is checked before the show starts and before any file is touched, so that a
  // bad name fails at once and a refused run destroys nothing an earlier run wrote.
  std::vector<OutputFile> outputs;
  if (!options_.tracePath.empty()) outputs.push_back({"the trace file", options_.tracePath});
  if (!options_.wavPath.empty()) outputs.push_back({"the sound file", options_.wavPath});
  if (!options_.videoPath.empty()) outputs.push_back({"the video", options_.videoPath});
  for (const auto& png : options_.pngs) outputs.push_back({"the picture", png.second});
  for (const OutputFile& output : outputs)
    if (const std::string why = CannotMake(output); !why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return false;
    }
  if (const std::string shared = SharedOutput(outputs); !shared.empty()) {
    std::fprintf(stderr, "%s\n", shared.c_str());
    return false;
  }
  // A clip's outputs are written under names of their own beside the files asked for, and take
  // those names only once the run has reached the clip's end: a clip whose edges the run never
  // reaches (the show ended first) is refused then, and what was there before stays untouched.
  staged_.clear();
  if (Clipped()) {
    auto stage = [this](const std::string& path) {
      const std::size_t slash = path.rfind('/');
      const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      // The name keeps its ending: the video's format is told from it.
      staged_.emplace_back(dir + ".part-" + std::to_string(getpid()) + "-" + name, path);
    };
    if (!options_.tracePath.empty()) stage(options_.tracePath);
    if (!options_.wavPath.empty()) stage(options_.wavPath);
    if (!options_.videoPath.empty()) stage(options_.videoPath);
    for (const auto& png : options_.pngs) stage(png.second);
  }
  // The video first: its container and codec are checked before its file is made. A file
  // this run made is removed again when a later one fails. A clip's video starts or ends at a
  // tick, between two refreshes: its timestamps count the simulated clock's units, so that
  // every picture keeps its moment exactly.
  if (!options_.videoPath.empty() &&
      !video_.Open(Written(options_.videoPath), options_.videoPath, options_.videoCodec, options_.videoScale,
                   Clipped() ? static_cast<int>(VirtualBackend::kRefreshUnits) : 1))
    return false;
  std::vector<std::string> made;
  auto open = [&made](const std::string& path, const char* mode) {
    struct stat st {};
    const bool existed = stat(path.c_str(), &st) == 0;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (f && !existed) made.push_back(path);
    return f;
  };
  auto refuse = [&](const char* what, const std::string& path) {
    std::fprintf(stderr, "cannot write %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    if (trace_) std::fclose(trace_);
    if (wav_) std::fclose(wav_);
    trace_ = wav_ = nullptr;
    for (const std::string& file : made) std::remove(file.c_str());
    video_.Abandon();
    return false;
  };
  if (!options_.tracePath.empty() && !(trace_ = open(Written(options_.tracePath), "w")))
    return refuse("the trace file", options_.tracePath);
  if (!options_.wavPath.empty() && (!(wav_ = open(Written(options_.wavPath), "wb")) || !WriteWavHeader(wav_, 0)))
    return refuse("the sound file", options_.wavPath);
  return true;
}

void Recording::Done(VirtualBackend& vm, int status) {
  done_ = true;
  status_ = status;
  vm.Stop(status);
}

void Recording::CheckOutputs(VirtualBackend& vm) {
  if (trace_ && std::ferror(trace_))
    OutputFailed(vm, "cannot write the trace file " + options_.tracePath + ": " + std::strerror(errno));
  else if (wav_ && std::ferror(wav_))
    OutputFailed(vm, "cannot write the sound file " + options_.wavPath + ": " + std::strerror(errno));
}

void Recording::OutputFailed(VirtualBackend& vm, const std::string& line) {
  if (done_) return;
  if (!failed_ && !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());  // empty: the video said it
  failed_ = true;
  CloseOutputs(vm);
  DropStaged();
  Done(vm, kOutputFailed);
}

void Recording::Interrupted(VirtualBackend& vm) {
  std::fprintf(stderr, "%sinterrupted at tick %d: the outputs hold the run up to there\n", isatty(2) ? "\n" : "",
               vm.Ticks());
  if (trace_) std::fprintf(trace_, "exit %d\n", kInterrupted);
  const bool closed = CloseOutputs(vm);
  Done(vm, closed && PutStagedInPlace() ? kInterrupted : kOutputFailed);
}

bool Recording::CloseOutputs(const Machine& shown, std::int64_t last) {
  auto fail = [this](const std::string& line) {
    if (!failed_) std::fprintf(stderr, "%s\n", line.c_str());
    failed_ = true;
  };
  if (trace_ && !Closed(trace_)) fail("cannot write the trace file " + options_.tracePath + ": " + std::strerror(errno));
  trace_ = nullptr;
  if (wav_) {
    const bool header = failed_ || WriteWavHeader(wav_, static_cast<std::uint32_t>(audioWritten_ * 4));
    const int saved = errno;
    if (!Closed(wav_) || !header)
      fail("cannot write the sound file " + options_.wavPath + ": " + std::strerror(header ? errno : saved));
    wav_ = nullptr;
  }
  if (video_.IsOpen()) {
    if (failed_)
      video_.Abandon();
    else if (!video_.Close(shown, last))
      failed_ = true;  // its line is out
  }
  return !failed_;
}

std::int64_t Recording::RefreshPts(const VirtualBackend& vm) const {
  return Clipped() ? vm.Refreshes() * VirtualBackend::kRefreshUnits - clipOrigin_ : vm.Refreshes();
}

void Recording::Refreshed(VirtualBackend& vm) {
  if (done_) return;
  if (video_.IsOpen()) {
    if (recording_ && !video_.Frame(machine, RefreshPts(vm))) return OutputFailed(vm, "");
    // The last refresh before a clip's edge: what the video shows from there to the edge.
    const int next = vm.Ticks() + 1;
    const bool edge = next == options_.clipStart || next == options_.clipStop;
    if (edge && vm.NextTickAt() >= 0 && vm.NextTickAt() < vm.NextRefreshAt()) shown_ = std::make_unique<Machine>(machine);
  }
  CheckOutputs(vm);
  if (!done_ && options_.stop && *options_.stop) Interrupted(vm);
}

void Recording::Ticked(VirtualBackend& vm, int tick) {
  if (done_) return;
  if (!recording_ && tick == options_.clipStart) StartClip(vm);
  auto range = options_.pngs.equal_range(tick);
  if (range.first != range.second) {
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    RenderScreen(machine, pixels.data());
    std::vector<std::uint32_t> shown = ScaleNearest(pixels.data(), 640, 480);
    errno = 0;
    for (auto it = range.first; it != range.second; ++it)
      if (!WritePng(Written(it->second), 640, 480, shown.data()))
        return OutputFailed(vm, "cannot write the picture " + it->second + ": " + std::strerror(errno ? errno : EIO));
    options_.pngs.erase(range.first, range.second);  // taken: what is left at the end was never reached
  }
  if (!done_ && tick == options_.clipStop) EndClip(vm);
}

void Recording::StartClip(VirtualBackend& vm) {
  recording_ = true;
  clipOrigin_ = vm.Now();
  if (video_.IsOpen() && !video_.Frame(shown_ ? *shown_ : machine, 0)) OutputFailed(vm, "");
  shown_.reset();
}

void Recording::EndClip(VirtualBackend& vm) {
  if (trace_) std::fprintf(trace_, "exit stopped %d\n", vm.Ticks());
  std::fflush(stdout);
  const bool closed = CloseOutputs(shown_ ? *shown_ : machine, vm.Now() - clipOrigin_);
  Done(vm, closed && PutStagedInPlace() ? 0 : kOutputFailed);
}

void Recording::ScreenChanged(VirtualBackend& vm, ScreenChange what, int rows) {
  if (!trace_ || !recording_) return;
  const std::string line = ScreenChangeLine(what, rows, vm.Ticks());
  if (!line.empty()) std::fprintf(trace_, "%s\n", line.c_str());
}

void Recording::Traced(VirtualBackend&, const char* line) {
  if (trace_ && recording_) std::fprintf(trace_, "%s\n", line);
}

void Recording::Mixed(VirtualBackend& vm, const std::int16_t* samples, int frames) {
  if (wav_) {
    std::fwrite(samples, 4, static_cast<std::size_t>(frames), wav_);
    audioWritten_ += frames;
  }
  if (video_.IsOpen() && !video_.Sound(samples, frames)) OutputFailed(vm, "");
}

const std::string& Recording::Written(const std::string& path) const {
  for (const auto& [temporary, asked] : staged_)
    if (asked == path) return temporary;
  return path;
}

bool Recording::PutStagedInPlace() {
  for (const auto& [temporary, path] : staged_)
    if (access(temporary.c_str(), F_OK) == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      DropStaged();
      return false;
    }
  staged_.clear();
  return true;
}

void Recording::DropStaged() {
  for (const auto& staged : staged_) std::remove(staged.first.c_str());
  staged_.clear();
}

int Recording::Ended(VirtualBackend& vm, int status) {
  if (done_) return status_;
  // A clip the run ended before: refused, with nothing of it left.
  if (status == 0 && Clipped() && (!recording_ || options_.clipStop >= 0)) {
    failed_ = true;
    CloseOutputs(vm);
    DropStaged();
    if (!recording_)
      std::fprintf(stderr, "the clip's start %d is past the run's end at tick %d\n", options_.clipStart, vm.Ticks());
    else
      std::fprintf(stderr, "the clip's stop %d is past the run's end at tick %d\n", options_.clipStop, vm.Ticks());
    done_ = true;
    return status_ = kClipRefused;
  }
  done_ = true;
  // A picture asked for at a tick the show never reached is a run that failed, though the
  // show ended well; the other outputs are complete.
  const bool missed = status == 0 && !options_.pngs.empty();
  if (trace_) std::fprintf(trace_, "exit %d\n", missed ? kOutputFailed : status);
  if (!CloseOutputs(vm) || !PutStagedInPlace()) return status_ = kOutputFailed;
  if (missed) {
    const auto& first = *options_.pngs.begin();
    std::fprintf(stderr, "cannot write the picture %s: the show ended at tick %d, before tick %d\n",
                 first.second.c_str(), vm.Ticks(), first.first);
    return status_ = kOutputFailed;
  }
  return status_ = status;
}
