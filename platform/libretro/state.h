// The core's save state: which sequence plays and the snapshot of its machine
// (platform/virtual/timeline.h), padded with zeros to one size for both sequences: a frontend
// keeps its rewind and run-ahead buffers at the size the core gave first.
//
// Layout, little-endian: u32 sequence (0 the show, 1 the reel), u32 the snapshot's length, the
// snapshot, then zeros to the state's size. The snapshot checks itself (its program, sequence,
// data set, checksum and every value's range) when it is restored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kStateHeader = 8;

// False when `size` cannot hold the snapshot.
bool WriteState(int sequence, const std::vector<std::uint8_t>& snapshot, void* data, std::size_t size);

struct StateRead {
  int sequence = 0;
  const std::uint8_t* snapshot = nullptr;  // within the state's bytes
  std::size_t length = 0;
};
// The sequence and the snapshot a state holds; "" when it holds them, else why not.
std::string ReadState(const void* data, std::size_t size, StateRead& read);
