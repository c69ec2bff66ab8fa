// The virtual machine's clock, events, keys and sound, and what it tells its observers.
#include "platform/virtual/virtual.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/player.h"

namespace {

constexpr std::int64_t kUnitsPerAudioFrame = kClockUnitsPerSecond / kAudioRate;

}  // namespace

VirtualBackend& DefaultVirtualBackend() {
  static VirtualBackend backend;
  return backend;
}

void VirtualBackend::Configure(const Options& options) {
  options_ = options;
  std::stable_sort(options_.keys.begin(), options_.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

void VirtualBackend::Attach(Observer& observer) {
  if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) observers_.push_back(&observer);
}

void VirtualBackend::Detach(Observer& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void VirtualBackend::Stop(int status) {
  if (!stopped_) stopped_ = status;
}

std::int64_t VirtualBackend::NextEvent() const {
  std::int64_t next = nextRefresh_;
  if (tickPeriod_) next = std::min(next, nextTick_);
  if (spaceAt_ >= 0) next = std::min(next, spaceAt_);
  return next;
}

bool VirtualBackend::SoundTaken() const {
  for (const Observer* observer : observers_)
    if (observer->TakesSound()) return true;
  return false;
}

void VirtualBackend::RenderAudioTo(std::int64_t when) {
  const std::int64_t target = when / kUnitsPerAudioFrame;
  if (target <= audioFrames_) return;
  // Sound that nobody takes is not mixed: the music only moves on to the moment.
  if (!SoundTaken()) {
    if (music_) music_->SetPosition(music_->Position() + (target - audioFrames_));
    audioFrames_ = target;
    return;
  }
  std::vector<std::int16_t> samples;
  while (audioFrames_ < target && !stopped_) {
    const int frames = static_cast<int>(std::min<std::int64_t>(target - audioFrames_, 4096));
    samples.resize(static_cast<std::size_t>(frames) * 2);
    if (music_)
      music_->Render(samples.data(), frames);
    else
      std::fill(samples.begin(), samples.end(), 0);
    Tell([&](Observer& o) {
      if (o.TakesSound()) o.Mixed(*this, samples.data(), frames);
    });
    audioFrames_ += frames;
  }
}

void VirtualBackend::OnTick() {
  ticks_++;
  nextTick_ += tickPeriod_;
  if (callback_) callback_();
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].first <= ticks_) {
    const std::uint16_t word = options_.keys[nextKey_++].second;
    if (options_.viewerDrives)
      ThePlayer().GiveKey(ticks_, word);
    else
      machine.PushKey(word);
  }
  Tell([this](Observer& o) { o.Ticked(*this, ticks_); });
  if (ticks_ == stopTick_) arrived_ = true;
}

void VirtualBackend::AddKey(int tick, std::uint16_t word) {
  if (!options_.keys.empty()) tick = std::max(tick, options_.keys.back().first);
  options_.keys.emplace_back(tick, word);
}

void VirtualBackend::AdvanceTo(std::int64_t when) {
  if (stopped_) return;
  if (when > options_.timeLimitUnits) {
    std::fprintf(stderr, "the show did not end within %lld simulated minutes\n",
                 static_cast<long long>(options_.timeLimitUnits / kClockUnitsPerSecond / 60));
    Stop(kNeverEnded);
    return;
  }
  for (;;) {
    const std::int64_t next = NextEvent();
    if (next > when) break;
    RenderAudioTo(next);
    if (stopped_) return;
    now_ = next;
    if (nextRefresh_ == now_) {
      nextRefresh_ += kRefreshUnits;
      refreshes_++;
      Tell([this](Observer& o) { o.Refreshed(*this); });
      if (stopped_ || stopAtRefreshes_) return;
    }
    if (spaceAt_ == now_) {
      spaceAt_ = -1;
      machine.PushKey(0x3920);
    }
    if (tickPeriod_ && nextTick_ == now_) OnTick();
    if (handedOver_ || arrived_ || stopped_) return;
  }
  RenderAudioTo(when);
  if (stopped_) return;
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
  if (music_) music_->Start();
}

void VirtualBackend::StopSound() {
  if (music_) music_->Stop();
  music_ = nullptr;
}

void VirtualBackend::Changed(ScreenChange what, int rows) {
  Tell([&](Observer& o) { o.ScreenChanged(*this, what, rows); });
  if (what == ScreenChange::kFrame && options_.frameCostUnits > 0) Work(options_.frameCostUnits);
}

void VirtualBackend::TraceLine(const char* line) {
  Tell([&](Observer& o) { o.Traced(*this, line); });
  if (std::strncmp(line, "scene ", 6) == 0) {
    scene_ = line + 6;
    scene_ = scene_.substr(0, scene_.find(' '));
  }
}

int VirtualBackend::Finish(int status) {
  if (finished_) return status;
  finished_ = true;
  for (Observer* observer : std::vector<Observer*>(observers_)) status = observer->Ended(*this, status);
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
  constexpr std::int64_t kRefreshPeriod = kRefreshUnits;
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
  // The refreshes and the sound's frames follow from the moment: a state whose counts say
  // otherwise is none this machine held.
  if (a.Loading() && !a.Failed()) {
    const std::int64_t refreshes = refreshes_, nextRefresh = nextRefresh_, audioFrames = audioFrames_;
    TakeMoment(now_);
    if (refreshes != refreshes_ || nextRefresh != nextRefresh_ || audioFrames != audioFrames_)
      a.Fail("the snapshot's refreshes or sound frames are not those of its moment");
  }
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

void VirtualBackend::TakeMoment(std::int64_t at) {
  now_ = at;
  nextRefresh_ = (now_ / kRefreshUnits + 1) * kRefreshUnits;
  refreshes_ = now_ / kRefreshUnits;
  audioFrames_ = now_ / kUnitsPerAudioFrame;
}

void VirtualBackend::Resume(const Handover& h) {
  // The simulated clock takes the replay's moment, so that the refreshes keep their phase
  // to the tick as in an unbroken run; the sound file goes on from its last sample.
  TakeMoment(h.at);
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
