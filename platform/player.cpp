// The viewer's player: the keys given, the seek waiting, pause.
#include "platform/player.h"

#include <algorithm>

#include "platform/machine.h"

// Logs the keys given with their ticks and holds at most one waiting seek. GiveKey fills log and
// keyboard buffer together, so a replay can give the same keys again. A later Seek replaces the
// target until TakeSeek takes it, and the gate puts a seek before a pause.
bool Player::GiveKey(int tick, std::uint16_t word) {
  if (keys_.size() >= kMostKeys) return false;
  keys_.emplace_back(tick, word);
  machine.PushKey(word);
  return true;
}

void Player::Seek(int tick) { target_ = std::clamp(tick, 0, length_); }

std::optional<int> Player::TakeSeek() {
  std::optional<int> target = target_;
  // Keys at the target go too: of keys at ticks 10, 20 and 30, a seek to 20 keeps only the first.
  target_.reset();
  if (target)
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [&](const auto& k) { return k.first >= *target; }),
                keys_.end());
  return target;
}

Player& ThePlayer() {
  static Player player;
  return player;
}

PlayerGate PlayerGateNow() {
  const Player& player = ThePlayer();
  if (player.SeekWaiting()) return PlayerGate::kSeek;
  return player.Paused() ? PlayerGate::kHeld : PlayerGate::kOpen;
}

bool PassPlayerGate(const std::function<void()>& stay) {
  PlayerGate gate;
  while ((gate = PlayerGateNow()) == PlayerGate::kHeld) stay();
  return gate == PlayerGate::kOpen;
}
