// The virtual machine's clock, events, trace, screen captures and sound file.
#include "platform/virtual/virtual.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/render.h"
#include "platform/trace.h"
#include "platform/virtual/outputs.h"
#include "platform/vga.h"

namespace {

constexpr std::int64_t kRefreshPeriod = kClockUnitsPerSecond / 70;
constexpr std::int64_t kUnitsPerAudioFrame = kClockUnitsPerSecond / VirtualBackend::kAudioRate;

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
  PutLe(h, VirtualBackend::kAudioRate, 4);
  PutLe(h, VirtualBackend::kAudioRate * 4, 4);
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

VirtualBackend& DefaultVirtualBackend() {
  static VirtualBackend backend;
  return backend;
}

bool VirtualBackend::Configure(const Options& options) {
  options_ = options;
  recording_ = options_.clipStart <= 0;
  clipOrigin_ = 0;
  shown_.reset();
  std::stable_sort(options_.keys.begin(), options_.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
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
                   Clipped() ? static_cast<int>(kRefreshPeriod) : 1))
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

void VirtualBackend::CheckOutputs() {
  if (trace_ && std::ferror(trace_))
    OutputFailed("cannot write the trace file " + options_.tracePath + ": " + std::strerror(errno));
  if (wav_ && std::ferror(wav_))
    OutputFailed("cannot write the sound file " + options_.wavPath + ": " + std::strerror(errno));
}

void VirtualBackend::OutputFailed(const std::string& line) {
  if (!failed_ && !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());  // empty: the video said it
  failed_ = finished_ = true;
  CloseOutputs();
  DropStaged();
  std::exit(kOutputFailed);
}

void VirtualBackend::Interrupted() {
  std::fprintf(stderr, "%sinterrupted at tick %d: the outputs hold the run up to there\n", isatty(2) ? "\n" : "",
               ticks_);
  finished_ = true;
  if (trace_) std::fprintf(trace_, "exit %d\n", kInterrupted);
  const bool closed = CloseOutputs();
  std::exit(closed && PutStagedInPlace() ? kInterrupted : kOutputFailed);
}

bool VirtualBackend::CloseOutputs(const Machine& shown, std::int64_t last) {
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

std::int64_t VirtualBackend::NextEvent() const {
  std::int64_t next = nextRefresh_;
  if (tickPeriod_) next = std::min(next, nextTick_);
  if (spaceAt_ >= 0) next = std::min(next, spaceAt_);
  return next;
}

void VirtualBackend::RenderAudioTo(std::int64_t when) {
  const std::int64_t target = when / kUnitsPerAudioFrame;
  if (target <= audioFrames_) return;
  // Sound that no output takes is not read: the music only moves on to the moment.
  if (!TakesSound()) {
    if (music_) music_->SetPosition(music_->Position() + (target - audioFrames_));
    audioFrames_ = target;
    return;
  }
  std::vector<std::int16_t> samples;
  while (audioFrames_ < target) {
    const int frames = static_cast<int>(std::min<std::int64_t>(target - audioFrames_, 4096));
    samples.resize(static_cast<std::size_t>(frames) * 2);
    if (music_)
      music_->Render(samples.data(), frames);
    else
      std::fill(samples.begin(), samples.end(), 0);
    if (wav_ && recording_) {
      std::fwrite(samples.data(), 4, static_cast<std::size_t>(frames), wav_);
      audioWritten_ += frames;
    }
    if (recording_ && video_.IsOpen() && !video_.Sound(samples.data(), frames)) OutputFailed("");
    if (options_.sound) options_.sound(samples.data(), frames);
    audioFrames_ += frames;
  }
}


void VirtualBackend::OnTick() {
  ticks_++;
  nextTick_ += tickPeriod_;
  if (!recording_ && ticks_ == options_.clipStart) StartClip();
  if (callback_) callback_();
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].first <= ticks_) {
    const std::uint16_t word = options_.keys[nextKey_++].second;
    if (options_.player)
      ThePlayer().GiveKey(ticks_, word);
    else
      machine.PushKey(word);
  }
  auto range = options_.pngs.equal_range(ticks_);
  if (range.first != range.second) {
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    RenderScreen(machine, pixels.data());
    std::vector<std::uint32_t> shown = ScaleNearest(pixels.data(), 640, 480);
    errno = 0;
    for (auto it = range.first; it != range.second; ++it)
      if (!WritePng(Written(it->second), 640, 480, shown.data()))
        OutputFailed("cannot write the picture " + it->second + ": " + std::strerror(errno ? errno : EIO));
    options_.pngs.erase(range.first, range.second);  // taken: what is left at the end was never reached
  }
  if (options_.control) options_.control(ticks_);
  if (everyTick_) everyTick_(ticks_);
  if (ticks_ == stopTick_) arrived_ = true;
  if (ticks_ == options_.clipStop) EndClip();
}

std::int64_t VirtualBackend::RefreshPts() const {
  return Clipped() ? refreshes_ * kRefreshPeriod - clipOrigin_ : refreshes_;
}

void VirtualBackend::StartClip() {
  recording_ = true;
  clipOrigin_ = now_;
  if (video_.IsOpen() && !video_.Frame(shown_ ? *shown_ : machine, 0)) OutputFailed("");
  shown_.reset();
}

void VirtualBackend::EndClip() {
  finished_ = true;
  if (trace_) std::fprintf(trace_, "exit stopped %d\n", ticks_);
  std::fflush(stdout);
  if (!CloseOutputs(shown_ ? *shown_ : machine, now_ - clipOrigin_)) std::exit(kOutputFailed);
  if (!PutStagedInPlace()) std::exit(kOutputFailed);
  if (options_.report) options_.report(Options::Report::kEnd);
  std::exit(0);
}

void VirtualBackend::AddKey(int tick, std::uint16_t word) {
  if (!options_.keys.empty()) tick = std::max(tick, options_.keys.back().first);
  options_.keys.emplace_back(tick, word);
}

void VirtualBackend::AdvanceTo(std::int64_t when) {
  if (when > options_.timeLimitUnits) {
    std::fprintf(stderr, "the show did not end within %lld simulated minutes\n",
                 static_cast<long long>(options_.timeLimitUnits / kClockUnitsPerSecond / 60));
    Finish(3);
    std::_Exit(3);
  }
  for (;;) {
    const std::int64_t next = NextEvent();
    if (next > when) break;
    RenderAudioTo(next);
    now_ = next;
    if (nextRefresh_ == now_) {
      nextRefresh_ += kRefreshPeriod;
      refreshes_++;
      if (video_.IsOpen()) {
        if (recording_ && !video_.Frame(machine, RefreshPts())) OutputFailed("");
        // The last refresh before a clip's edge: what the video shows from there to the edge.
        const bool edge = ticks_ + 1 == options_.clipStart || ticks_ + 1 == options_.clipStop;
        if (edge && tickPeriod_ && nextTick_ < nextRefresh_) shown_ = std::make_unique<Machine>(machine);
      }
      CheckOutputs();
      if (options_.stop && *options_.stop) Interrupted();
      if (options_.report) options_.report(Options::Report::kRefresh);
      if (stopAtRefreshes_) return;
    }
    if (spaceAt_ == now_) {
      spaceAt_ = -1;
      machine.PushKey(0x3920);
    }
    if (tickPeriod_ && nextTick_ == now_) OnTick();
    if (handedOver_ || arrived_) return;
  }
  RenderAudioTo(when);
  now_ = std::max(now_, when);
}

void VirtualBackend::Idle() { AdvanceTo(NextEvent()); }

bool VirtualBackend::WaitRefresh() {
  const std::int64_t before = refreshes_;
  AdvanceTo(nextRefresh_);
  // A run that reached its target on the way stops before the refresh.
  return refreshes_ > before;
}

void VirtualBackend::WaitKey() {
  // With no scripted key left, someone at the keyboard presses space a second later.
  if (options_.spaceWhenKeysRunOut && nextKey_ >= options_.keys.size() && spaceAt_ < 0)
    spaceAt_ = now_ + kClockUnitsPerSecond;
  Idle();
}

long VirtualBackend::Clock() { return static_cast<long>(now_ * 91 / kClockUnitsPerSecond); }

void VirtualBackend::StartTick(unsigned millihertz, void (*callback)()) {
  // Once started, the ticks go on being counted after the kit is closed (without calling
  // anybody), so scripted keys and pictures keep their times.
  callback_ = millihertz ? callback : nullptr;
  if (millihertz == 0) return;
  millihertz_ = millihertz;
  tickPeriod_ = kClockUnitsPerSecond * 1000 / millihertz;
  nextTick_ = now_ + tickPeriod_;
  ticks_ = 0;
}

void VirtualBackend::StartSound(Music* music) {
  music_ = music;
  if (music_) music_->Start(kAudioRate);
}

void VirtualBackend::StopSound() {
  if (music_) music_->Stop();
  music_ = nullptr;
}

void VirtualBackend::Changed(ScreenChange what, int rows) {
  if (trace_ && recording_) {
    const std::string line = ScreenChangeLine(what, rows, ticks_);
    if (!line.empty()) std::fprintf(trace_, "%s\n", line.c_str());
  }
  if (what == ScreenChange::kFrame && options_.frameCostUnits > 0) Work(options_.frameCostUnits);
  if (what == ScreenChange::kPrinted && options_.report) options_.report(Options::Report::kPrinted);
}

void VirtualBackend::TraceLine(const char* line) {
  if (trace_ && recording_) std::fprintf(trace_, "%s\n", line);
  if (std::strncmp(line, "scene ", 6) == 0) {
    scene_ = line + 6;
    scene_ = scene_.substr(0, scene_.find(' '));
  }
}

const std::string& VirtualBackend::Written(const std::string& path) const {
  for (const auto& [temporary, asked] : staged_)
    if (asked == path) return temporary;
  return path;
}

bool VirtualBackend::PutStagedInPlace() {
  for (const auto& [temporary, path] : staged_)
    if (access(temporary.c_str(), F_OK) == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      DropStaged();
      return false;
    }
  staged_.clear();
  return true;
}

void VirtualBackend::DropStaged() {
  for (const auto& staged : staged_) std::remove(staged.first.c_str());
  staged_.clear();
}

int VirtualBackend::Finish(int status) {
  if (finished_) return status;
  // A clip the run ended before: refused, with nothing of it left.
  if (status == 0 && Clipped() && (!recording_ || options_.clipStop >= 0)) {
    const bool started = recording_;
    finished_ = failed_ = true;
    CloseOutputs();
    DropStaged();
    if (!started)
      std::fprintf(stderr, "the clip's start %d is past the run's end at tick %d\n", options_.clipStart, ticks_);
    else
      std::fprintf(stderr, "the clip's stop %d is past the run's end at tick %d\n", options_.clipStop, ticks_);
    std::exit(2);
  }
  finished_ = true;
  // A picture asked for at a tick the show never reached is a run that failed, though the
  // show ended well; the other outputs are complete.
  const bool missed = status == 0 && !options_.pngs.empty();
  if (trace_) std::fprintf(trace_, "exit %d\n", missed ? kOutputFailed : status);
  if (!CloseOutputs()) std::exit(kOutputFailed);
  if (!PutStagedInPlace()) std::exit(kOutputFailed);
  if (missed) {
    const auto& first = *options_.pngs.begin();
    std::fprintf(stderr, "cannot write the picture %s: the show ended at tick %d, before tick %d\n",
                 first.second.c_str(), ticks_, first.first);
    std::exit(kOutputFailed);
  }
  if (options_.report) options_.report(Options::Report::kEnd);
  return status;
}

void VirtualBackend::Suspend() {
  // The music stops where it is; the tick waits for the resume.
  music_ = nullptr;
  callback_ = nullptr;
  tickPeriod_ = 0;
  spaceAt_ = -1;
}

Handover VirtualBackend::HandOver() {
  Handover h;
  h.ticks = ticks_;
  h.millihertz = millihertz_;
  h.callback = callback_;
  h.music = music_;
  h.audioRate = kAudioRate;
  h.at = now_;
  music_ = nullptr;
  callback_ = nullptr;
  tickPeriod_ = 0;
  handedOver_ = true;
  return h;
}

void VirtualBackend::SetKeys(std::vector<std::pair<int, std::uint16_t>> keys) {
  options_.keys = std::move(keys);
  nextKey_ = 0;
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].first <= ticks_) nextKey_++;
}

void VirtualBackend::Keep(StateArchive& a, void (*tick)(), Music* (*music)()) {
  constexpr std::int64_t kTickPeriod = kClockUnitsPerSecond / 24;
  const std::int64_t limit = options_.timeLimitUnits;
  a.Field(now_, std::int64_t{0}, limit, "moment");
  a.Field(nextRefresh_, now_ + 1, now_ + kRefreshPeriod, "next refresh");
  a.Field(tickPeriod_, std::int64_t{0}, kTickPeriod, "tick period");
  if (a.Loading() && tickPeriod_ != 0 && tickPeriod_ != kTickPeriod) a.Fail("the snapshot's tick is not the show's");
  a.Field(millihertz_, 0u, 24000u, "tick rate");
  // A tick may be due at this very moment: a run stopped at a refresh (StopAtRefreshes) that
  // fell on a tick has not taken it yet.
  a.Field(nextTick_, tickPeriod_ ? now_ : std::int64_t{0}, tickPeriod_ ? now_ + tickPeriod_ : limit, "next tick");
  a.Field(spaceAt_, std::int64_t{-1}, now_ + kClockUnitsPerSecond, "key due");
  a.Field(ticks_, 0, static_cast<int>(limit / kTickPeriod), "tick count");
  a.Field(audioFrames_, std::int64_t{0}, limit / kUnitsPerAudioFrame, "sound frames");
  a.Field(refreshes_, std::int64_t{0}, limit / kRefreshPeriod, "refresh count");
  char scene[16] = {};
  std::snprintf(scene, sizeof scene, "%s", scene_.c_str());
  a.Array(scene);
  scene[sizeof scene - 1] = 0;
  bool ticking = callback_ != nullptr;
  a.Flag(ticking, "tick callback");
  // The keys given for the next tick, not yet in the buffer (a frontend's, given between two
  // refreshes): part of the run from this moment.
  std::uint8_t due = 0;
  std::uint16_t words[15] = {};
  if (a.Saving())
    for (std::size_t k = nextKey_; k < options_.keys.size() && due < 15; k++)
      if (options_.keys[k].first == ticks_ + 1) words[due++] = options_.keys[k].second;
  a.Field(due, std::uint8_t{0}, std::uint8_t{15}, "keys due");
  a.Array(words);
  if (!a.Loading() || a.Failed()) return;
  scene_ = scene;
  callback_ = ticking ? tick : nullptr;
  music_ = music();
  handedOver_ = arrived_ = false;
  std::vector<std::pair<int, std::uint16_t>> keys;
  for (std::size_t k = 0; k < due; k++) keys.emplace_back(ticks_ + 1, words[k]);
  SetKeys(std::move(keys));
}

void VirtualBackend::Resume(const Handover& h) {
  // The simulated clock takes the replay's moment, so that the refreshes keep their phase
  // to the tick as in an unbroken run; the sound file goes on from its last sample.
  now_ = h.at;
  nextRefresh_ = (now_ / kRefreshPeriod + 1) * kRefreshPeriod;
  refreshes_ = now_ / kRefreshPeriod;
  audioFrames_ = now_ / kUnitsPerAudioFrame;
  ticks_ = h.ticks;
  millihertz_ = h.millihertz;
  tickPeriod_ = h.millihertz ? kClockUnitsPerSecond * 1000 / h.millihertz : 0;
  nextTick_ = now_ + tickPeriod_;
  callback_ = h.callback;
  music_ = h.music;
  spaceAt_ = -1;
  // The scripted keys still to come are those after the target.
  while (nextKey_ > 0 && options_.keys[nextKey_ - 1].first > ticks_) nextKey_--;
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].first <= ticks_) nextKey_++;
}
