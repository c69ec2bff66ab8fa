// The save state's few bytes around the snapshot, written and read field by field.
#include "platform/libretro/state.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs a sequence number and a snapshot into one buffer of fixed size and takes them apart again.
// WriteState and ReadState share two helpers that shift byte by byte, so the layout is the same on
// any host: 0x0102 is stored as 02 01 00 00. ReadState copies nothing, so its result lives only as
// long as the buffer.
void Put32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; i++) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t Get32(const unsigned char* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; i++) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return value;
}

}  // namespace

bool WriteState(int sequence, const std::vector<std::uint8_t>& snapshot, void* data, std::size_t size) {
  // The header is tested first: with `size` below 8 the subtraction would wrap to a huge number.
  if (size < kStateHeader || size - kStateHeader < snapshot.size()) return false;
  auto* at = static_cast<unsigned char*>(data);
  Put32(at, static_cast<std::uint32_t>(sequence));
  Put32(at + 4, static_cast<std::uint32_t>(snapshot.size()));
  std::memcpy(at + kStateHeader, snapshot.data(), snapshot.size());
  std::memset(at + kStateHeader + snapshot.size(), 0, size - kStateHeader - snapshot.size());
  return true;
}

std::string ReadState(const void* data, std::size_t size, StateRead& read) {
  if (size < kStateHeader) return "the state is too short";
  const auto* at = static_cast<const unsigned char*>(data);
  const std::uint32_t sequence = Get32(at), length = Get32(at + 4);
  if (sequence > 1) return "the state names no sequence of this core";
  // Compared by subtraction, since adding 8 to a length near 2^32 could wrap where size_t has 32
  // bits.
  if (length > size - kStateHeader) return "the state is shorter than its snapshot (truncated)";
  // The padding, a block at a time (a frontend's run-ahead loads a state every frame).
  static const unsigned char zeros[4096] = {};
  for (std::size_t at_byte = kStateHeader + length; at_byte < size; at_byte += sizeof zeros) {
    const std::size_t n = std::min(sizeof zeros, size - at_byte);
    if (std::memcmp(at + at_byte, zeros, n) != 0) return "the state holds more than its snapshot";
  }
  // `read` is filled only once the checks have passed.
  read.sequence = static_cast<int>(sequence);
  read.snapshot = at + kStateHeader;
  read.length = length;
  return "";
}
