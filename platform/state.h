// The machine's state as bytes: one visitor per part of the state writes it or reads it back.
//
// Every part of the machine that changes while the show runs (a scene's variables, the
// sequence's place, the driver's counters, video memory, the clock) has one function that
// names its fields to a StateArchive, in order. The same function saves and restores, so the
// two cannot drift apart. A field that indexes a table or bounds a loop is read with its range:
// a snapshot that holds a value outside it is refused, never followed.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

class StateArchive {
public:
  // An archive that writes the fields it is shown, after what `into` holds (its storage is
  // reused: a keyframe taken again costs no allocation).
  static StateArchive Writer(std::vector<std::uint8_t> into = {}) { return StateArchive(true, std::move(into)); }
  // An archive that reads them back from `bytes` (not owned; they must outlive the reading).
  static StateArchive Reader(const std::uint8_t* bytes, std::size_t size) {
    StateArchive a(false, {});
    a.in_ = bytes;
    a.size_ = size;
    return a;
  }

  bool Saving() const { return saving_; }
  bool Loading() const { return !saving_; }
  // Reading failed (too short, or a value out of its range); every later field is left alone.
  bool Failed() const { return !why_.empty(); }
  const std::string& Why() const { return why_; }
  void Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
  }
  // The bytes written, or what reading has not reached yet.
  std::vector<std::uint8_t>& Bytes() { return out_; }
  std::size_t Left() const { return size_ - at_; }

  // Raw bytes of plain data (arrays of integers, structs of them).
  void Raw(void* data, std::size_t n) {
    if (saving_) {
      const auto* p = static_cast<const std::uint8_t*>(data);
      out_.insert(out_.end(), p, p + n);
      return;
    }
    if (Failed()) return;
    if (size_ - at_ < n) {
      Fail("the snapshot ends early");
      return;
    }
    std::memcpy(data, in_ + at_, n);
    at_ += n;
  }

  // A number of plain type, any value allowed.
  template <typename T>
  void Field(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    T read = value;
    Raw(&read, sizeof read);
    if (Loading() && !Failed()) value = read;
  }
  // A number that must lie in lo..hi when read back; `what` names it in the refusal.
  template <typename T>
  void Field(T& value, T lo, T hi, const char* what) {
    T read = value;
    Raw(&read, sizeof read);
    if (!Loading() || Failed()) return;
    if (read < lo || read > hi) {
      Fail(std::string("the snapshot's ") + what + " is out of its range");
      return;
    }
    value = read;
  }
  // Each element of an array of numbers in lo..hi. The same bytes as a Field for each, moved
  // as one block: the tables of thousands of numbers cost a copy and a pass.
  template <typename T, std::size_t N>
  void Range(T (&values)[N], T lo, T hi, const char* what) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (Saving()) {
      Raw(values, sizeof values);
      return;
    }
    if (Failed()) return;
    if (size_ - at_ < sizeof values) {
      Fail("the snapshot ends early");
      return;
    }
    // Taken, then checked: a refusal is undone by the caller with the rest.
    std::memcpy(values, in_ + at_, sizeof values);
    T least = values[0], most = values[0];
    for (const T& v : values) {
      least = v < least ? v : least;
      most = most < v ? v : most;
    }
    if (least < lo || most > hi) Fail(std::string("the snapshot's ") + what + " is out of its range");
    at_ += sizeof values;
  }
  template <typename T, std::size_t N>
  void Array(T (&values)[N]) {
    static_assert(std::is_trivially_copyable_v<T>);
    Raw(values, sizeof values);
  }
  // A flag, read back only as 0 or 1.
  void Flag(bool& value, const char* what) {
    std::uint8_t b = value ? 1 : 0;
    Field(b, std::uint8_t{0}, std::uint8_t{1}, what);
    if (Loading() && !Failed()) value = b != 0;
  }

private:
  StateArchive(bool saving, std::vector<std::uint8_t> out) : saving_(saving), out_(std::move(out)) {}
  bool saving_;
  std::vector<std::uint8_t> out_;
  const std::uint8_t* in_ = nullptr;
  std::size_t size_ = 0, at_ = 0;
  std::string why_;
};
