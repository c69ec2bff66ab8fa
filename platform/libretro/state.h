// The core's save state: the refresh count, the sequence playing and the keys given so far
// with their ticks. Loading it replays the run on the simulated clock, so it is exact.
//
// Layout, little-endian, always kStateSize bytes: "HUMPPAST", u32 version (1), u32 sequence
// (0 the show, 1 the reel), u64 refreshes, u32 key count, then kStateKeys slots of
// (u32 tick, u16 key word, u16 0), the unused ones zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

constexpr std::size_t kStateKeys = 4096;
constexpr std::size_t kStateSize = 8 + 4 + 4 + 8 + 4 + kStateKeys * 8;

struct SavedRun {
  int sequence = 0;
  std::int64_t refreshes = 0;
  std::vector<std::pair<int, std::uint16_t>> keys;
};

// False when `size` is too small or the run holds more keys than a state keeps.
bool WriteState(const SavedRun& run, void* data, std::size_t size);
// False when the bytes are not a state of this version.
bool ReadState(const void* data, std::size_t size, SavedRun& run);
