// The viewer's player: the keys given, the seek waiting, pause.
#include "platform/playback.h"

#include <algorithm>

// Logs each accepted key with its tick as it goes into the machine's buffer, so that a seek can
// replay the run up to its target.
bool Playback::GiveKey(int tick, std::uint16_t word) {
  if (keys_.size() >= kMostKeys) return false;
  keys_.emplace_back(tick, word);
  machine.PushKey(word);
  return true;
}

void Playback::Seek(int tick) { target_ = std::clamp(tick, 0, length_); }

// With keys at ticks 10, 20 and 30, taking a seek to 20 keeps only the first. With no seek
// waiting, the log is untouched.
std::optional<int> Playback::TakeSeek() {
  std::optional<int> target = target_;
  target_.reset();
  if (target)
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first >= *target; }),
                keys_.end());
  return target;
}

Playback& Player() {
  static Playback player;
  return player;
}
