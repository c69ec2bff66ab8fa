// The save state's bytes, written and read field by field so that they travel between machines.
#include "platform/libretro/state.h"

#include <cstring>

namespace {

// Turns a SavedRun into a fixed-size block of bytes and back. Put and Get move one field at a
// time, low byte first, and advance the caller's pointer, so WriteState and ReadState must visit
// the fields in the same order and with the same widths. ReadState fills a local run and hands it
// over only once every check has passed, so a refused state leaves the caller's run as it was.
constexpr char kMagic[8] = {'H', 'U', 'M', 'P', 'P', 'A', 'S', 'T'};
constexpr std::uint32_t kVersion = 1;

void Put(unsigned char*& at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) *at++ = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t Get(const unsigned char*& at, int bytes) {
  std::uint64_t value = 0;
  // Widened before the shift, because the 8-byte field shifts by up to 56 bits, more than an int
  // holds.
  for (int i = 0; i < bytes; i++) value |= static_cast<std::uint64_t>(*at++) << (8 * i);
  return value;
}

}  // namespace

bool WriteState(const SavedRun& run, void* data, std::size_t size) {
  if (size < kStateSize || run.keys.size() > kStateKeys || run.refreshes < 0) return false;
  // Zeroes the slots after the last key, so equal runs give equal bytes.
  std::memset(data, 0, kStateSize);
  auto* at = static_cast<unsigned char*>(data);
  std::memcpy(at, kMagic, sizeof kMagic);
  at += sizeof kMagic;
  Put(at, kVersion, 4);
  Put(at, static_cast<std::uint32_t>(run.sequence), 4);
  Put(at, static_cast<std::uint64_t>(run.refreshes), 8);
  Put(at, run.keys.size(), 4);
  for (const auto& [tick, word] : run.keys) {
    Put(at, static_cast<std::uint32_t>(tick), 4);
    Put(at, word, 2);
    Put(at, 0, 2);
  }
  return true;
}

bool ReadState(const void* data, std::size_t size, SavedRun& run) {
  if (size < kStateSize) return false;
  const auto* at = static_cast<const unsigned char*>(data);
  if (std::memcmp(at, kMagic, sizeof kMagic) != 0) return false;
  at += sizeof kMagic;
  if (Get(at, 4) != kVersion) return false;
  const std::uint64_t sequence = Get(at, 4);
  const std::uint64_t refreshes = Get(at, 8);
  const std::uint64_t count = Get(at, 4);
  // The bound on count also keeps the key loop within the kStateSize bytes checked above.
  if (sequence > 1 || refreshes > (1ull << 40) || count > kStateKeys) return false;
  SavedRun read;
  read.sequence = static_cast<int>(sequence);
  read.refreshes = static_cast<std::int64_t>(refreshes);
  int last = 0;
  for (std::uint64_t i = 0; i < count; i++) {
    const std::uint64_t tick = Get(at, 4);
    const std::uint64_t word = Get(at, 2);
    Get(at, 2);
    // Ticks may repeat but not go back; the range test comes first so that the casts to int fit.
    if (tick > (1u << 30) || static_cast<int>(tick) < last) return false;
    last = static_cast<int>(tick);
    read.keys.emplace_back(last, static_cast<std::uint16_t>(word));
  }
  run = std::move(read);
  return true;
}
