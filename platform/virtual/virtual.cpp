// The virtual machine's clock, events, trace, screen captures and sound file.
#include "platform/virtual/virtual.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/player.h"
#include "platform/render.h"
#include "platform/vga.h"

namespace {

constexpr std::int64_t kRefreshPeriod = VirtualBackend::kUnitsPerSecond / 70;
constexpr std::int64_t kTimeLimit = 20 * 60 * VirtualBackend::kUnitsPerSecond;
constexpr std::int64_t kUnitsPerAudioFrame = VirtualBackend::kUnitsPerSecond / VirtualBackend::kAudioRate;

void PutLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void WriteWavHeader(std::FILE* f, std::uint32_t dataBytes) {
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
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), f);
}

const char* ModeName(int mode) {
  switch (mode) {
    case MODE_13H: return "13h";
    case MODE_TEXT50: return "80x50";
    default: return "3";
  }
}

}  // namespace

VirtualBackend& DefaultVirtualBackend() {
  static VirtualBackend backend;
  return backend;
}

bool VirtualBackend::Configure(const Options& options) {
  options_ = options;
  std::stable_sort(options_.keys.begin(), options_.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!options_.tracePath.empty() && !(trace_ = std::fopen(options_.tracePath.c_str(), "w"))) {
    std::fprintf(stderr, "cannot write the trace file %s\n", options_.tracePath.c_str());
    return false;
  }
  if (!options_.videoPath.empty() && options_.wavPath.empty())
    options_.wavPath = videoWav_ = options_.videoPath + ".sound.wav";
  if (!options_.wavPath.empty()) {
    if (!(wav_ = std::fopen(options_.wavPath.c_str(), "wb"))) {
      std::fprintf(stderr, "cannot write the sound file %s\n", options_.wavPath.c_str());
      return false;
    }
    WriteWavHeader(wav_, 0);
  }
  if (!options_.videoPath.empty() && !video_.Open(options_.videoPath, options_.wavPath)) return false;
  return true;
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
  std::vector<std::int16_t> samples;
  while (audioFrames_ < target) {
    const int frames = static_cast<int>(std::min<std::int64_t>(target - audioFrames_, 4096));
    samples.resize(static_cast<std::size_t>(frames) * 2);
    if (player_)
      player_->Render(samples.data(), frames);
    else
      std::fill(samples.begin(), samples.end(), 0);
    if (wav_) std::fwrite(samples.data(), 4, static_cast<std::size_t>(frames), wav_);
    audioFrames_ += frames;
  }
}

void VirtualBackend::OnTick() {
  ticks_++;
  nextTick_ += tickPeriod_;
  if (callback_) callback_();
  while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].first <= ticks_)
    machine.PushKey(options_.keys[nextKey_++].second);
  auto range = options_.pngs.equal_range(ticks_);
  if (range.first != range.second) {
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    RenderScreen(machine, pixels.data());
    std::vector<std::uint32_t> shown = ScaleNearest(pixels.data(), 640, 480);
    for (auto it = range.first; it != range.second; ++it)
      if (!WritePng(it->second, 640, 480, shown.data()))
        std::fprintf(stderr, "cannot write the picture %s\n", it->second.c_str());
  }
}

void VirtualBackend::AdvanceTo(std::int64_t when) {
  if (when > kTimeLimit) {
    std::fprintf(stderr, "the show did not end within %lld simulated minutes\n",
                 static_cast<long long>(kTimeLimit / kUnitsPerSecond / 60));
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
      if (video_.IsOpen()) video_.Frame(machine);
    }
    if (spaceAt_ == now_) {
      spaceAt_ = -1;
      machine.PushKey(0x3920);
    }
    if (tickPeriod_ && nextTick_ == now_) OnTick();
  }
  RenderAudioTo(when);
  now_ = std::max(now_, when);
}

void VirtualBackend::Idle() { AdvanceTo(NextEvent()); }

void VirtualBackend::WaitRefresh() { AdvanceTo(nextRefresh_); }

void VirtualBackend::WaitKey() {
  // With no scripted key left, someone at the keyboard presses space a second later.
  if (nextKey_ >= options_.keys.size() && spaceAt_ < 0) spaceAt_ = now_ + kUnitsPerSecond;
  Idle();
}

long VirtualBackend::Clock() { return static_cast<long>(now_ * 91 / kUnitsPerSecond); }

void VirtualBackend::StartTick(unsigned millihertz, void (*callback)()) {
  // Once started, the ticks go on being counted after the kit is closed (without calling
  // anybody), so scripted keys and pictures keep their times.
  callback_ = millihertz ? callback : nullptr;
  if (millihertz == 0) return;
  tickPeriod_ = kUnitsPerSecond * 1000 / millihertz;
  nextTick_ = now_ + tickPeriod_;
  ticks_ = 0;
}

void VirtualBackend::StartSound(MusicPlayer* player) {
  player_ = player;
  if (player_) player_->Start(kAudioRate);
}

void VirtualBackend::StopSound() {
  if (player_) player_->Stop();
  player_ = nullptr;
}

void VirtualBackend::Changed(char what, int rows) {
  switch (what) {
    case 'f':
      if (trace_) {
        const auto crc = crc32(0, machine.frame, sizeof machine.frame);
        std::fprintf(trace_, "present %d %08lX %d\n", rows, static_cast<unsigned long>(crc), ticks_);
      }
      if (options_.frameCostUnits > 0) Work(options_.frameCostUnits);
      break;
    case 't':
      if (trace_) {
        const auto crc = crc32(0, machine.text, static_cast<unsigned>(machine.rows * 160));
        std::fprintf(trace_, "text %08lX %d\n", static_cast<unsigned long>(crc), ticks_);
      }
      break;
    case 'm':
      if (trace_) std::fprintf(trace_, "mode %s %d\n", ModeName(machine.mode), ticks_);
      break;
    default:
      break;
  }
}

void VirtualBackend::TraceLine(const char* line) {
  if (trace_) std::fprintf(trace_, "%s\n", line);
}

void VirtualBackend::Finish(int status) {
  if (finished_) return;
  finished_ = true;
  if (trace_) {
    std::fprintf(trace_, "exit %d\n", status);
    std::fclose(trace_);
    trace_ = nullptr;
  }
  if (wav_) {
    WriteWavHeader(wav_, static_cast<std::uint32_t>(audioFrames_ * 4));
    std::fclose(wav_);
    wav_ = nullptr;
  }
  if (!options_.videoPath.empty()) {
    video_.Close();
    if (!videoWav_.empty()) std::remove(videoWav_.c_str());
  }
}
