// The sequence as a value on the virtual machine: snapshots, keyframes and the one way to move
// in time.
//
// A snapshot is the whole state of the machine as bytes: the sequence's place and its scenes'
// variables, the driver's counters, video memory, the DAC, the text screen, the keyboard buffer,
// the generator, the clock and the music's position. Restoring one makes the machine go on
// exactly as the run it was taken from. A seek restores the latest keyframe at or before its
// target (one a second, kept as the machine runs) and steps on to the target.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sequence.h"
#include "platform/virtual/virtual.h"

// It takes its keyframes as an observer of the machine it runs on.
class Timeline : private VirtualBackend::Observer {
public:
  using Keys = std::vector<std::pair<int, std::uint16_t>>;
  // Ticks between two keyframes: a second of the show.
  static constexpr int kKeyframeTicks = 24;

  explicit Timeline(const SequenceCalls& calls) : calls_(calls) {}

  // The machine's state now, on `vm` (the backend in use).
  std::vector<std::uint8_t> Snapshot(VirtualBackend& vm) const;
  // The same into `out`, whose storage it reuses.
  void SnapshotInto(VirtualBackend& vm, std::vector<std::uint8_t>& out) const;
  // Puts the machine in the state of `bytes` on `vm`; "" when it did, else the reason, and then
  // nothing has changed. A snapshot of another build, sequence or data set, a damaged or
  // truncated one, or one whose values the machine never holds is refused.
  std::string Restore(VirtualBackend& vm, const std::uint8_t* bytes, std::size_t size) const;

  // Keyframes are taken on `vm` at every kKeyframeTicks-th tick it reaches from now on, for the
  // run with `keys` (until KeepNoKeyframes).
  void KeepKeyframes(VirtualBackend& vm, const Keys& keys);
  void KeepNoKeyframes(VirtualBackend& vm) { vm.Detach(*this); }
  // Forgets the keyframes a run with `keys` would not pass through (those after the first tick
  // where they differ from the keys the keyframes were taken with).
  void Forget(const Keys& keys);
  // Brings the machine, on a virtual machine of its own without outputs, to the moment tick
  // `tick` arrives in a run with `keys`: from the latest keyframe at or before it, else from
  // the start. False when the sequence ended on the way (its end was played, and `status` set).
  bool RunTo(int tick, const Keys& keys, int* status);
  // The machine RunTo ran on (to hand over from), null before.
  VirtualBackend* Machine() { return vm_.get(); }
  std::size_t Keyframes() const { return keyframes_.size(); }

private:
  // A keyframe at every kKeyframeTicks-th tick.
  void Ticked(VirtualBackend& vm, int tick) override;
  const SequenceCalls& calls_;
  std::map<int, std::vector<std::uint8_t>> keyframes_;
  std::vector<std::vector<std::uint8_t>> spare_;  // keyframes forgotten, their storage kept
  mutable std::vector<std::uint8_t> backup_;      // the state a refused restore goes back to
  Keys keys_;
  std::unique_ptr<VirtualBackend> vm_;
  mutable std::size_t size_ = 0;  // a snapshot's fields, as the last one held: room kept ahead
};

// A crc of the data files the show reads, named by a snapshot: a state of another data set
// would go on with other pictures.
std::uint32_t DataFingerprint();
