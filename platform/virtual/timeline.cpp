// Snapshots of the machine, keyframes, and the run to a moment from the nearest one.
#include "platform/virtual/timeline.h"

#include <zlib.h>
#ifdef HUMPPA_HAVE_ISAL
#include <isa-l/crc.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/data_path.h"
#include "platform/machine.h"
#include "platform/resume.h"
#include "platform/state.h"

namespace {

constexpr char kMagic[8] = {'H', 'U', 'M', 'P', 'P', 'A', 'S', 'T'};
// Raised whenever the state's fields or a routine's places change: a snapshot names it.
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kHeader = 8 + 4 + 8 + 4 + 4 + 4;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// zlib's crc-32, by ISA-L where the build has it: the same value six times as fast, and it is
// most of what a frontend's save and load cost. `crc` is the value of the bytes before these.
std::uint32_t Checksum(const void* bytes, std::size_t size, std::uint32_t crc = 0) {
#ifdef HUMPPA_HAVE_ISAL
  return crc32_gzip_refl(crc, static_cast<const unsigned char*>(bytes), size);
#else
  return static_cast<std::uint32_t>(crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
#endif
}

void Name8(const char* name, std::uint8_t out[8]) {
  std::memset(out, 0, 8);
  std::memcpy(out, name, std::min<std::size_t>(std::strlen(name), 8));
}

// Every field of the machine, in one order: the sequence (which holds the module) before the
// clock, whose sound goes on with the module's player.
void KeepAll(StateArchive& a, const SequenceCalls& calls, VirtualBackend& vm) {
  calls.keep(a);
  KeepMachine(a);
  vm.Keep(a, calls.tick, calls.music);
}

}  // namespace

std::uint32_t DataFingerprint() {
  // Read once for each data folder a process plays from.
  static std::string folder = "\n";
  static std::uint32_t known = 0;
  if (folder == DataFolder()) return known;
  folder = DataFolder();
  std::uint32_t crc = 0;
  for (const std::string& name : DataFiles()) {
    crc = Checksum(name.c_str(), name.size() + 1, crc);
    std::ifstream in(DataPath(name.c_str()), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    crc = Checksum(bytes.data(), bytes.size(), crc);
  }
  known = crc;
  return known;
}

std::vector<std::uint8_t> Timeline::Snapshot(VirtualBackend& vm) const {
  std::vector<std::uint8_t> out;
  SnapshotInto(vm, out);
  return out;
}

void Timeline::SnapshotInto(VirtualBackend& vm, std::vector<std::uint8_t>& out) const {
  // Written in place after room for the header, into storage that is kept: a snapshot is
  // copied once, and a keyframe taken again allocates nothing.
  out.clear();
  out.reserve(kHeader + size_);
  out.resize(kHeader);
  StateArchive a = StateArchive::Writer(std::move(out));
  KeepAll(a, calls_, vm);
  out = std::move(a.Bytes());
  const std::size_t length = out.size() - kHeader;
  size_ = length;
  std::vector<std::uint8_t> header(kMagic, kMagic + 8);
  Put32(header, kFormat);
  std::uint8_t name[8];
  Name8(calls_.name, name);
  header.insert(header.end(), name, name + 8);
  Put32(header, DataFingerprint());
  Put32(header, static_cast<std::uint32_t>(length));
  Put32(header, Checksum(out.data() + kHeader, length));
  std::memcpy(out.data(), header.data(), kHeader);
}

std::string Timeline::Restore(VirtualBackend& vm, const std::uint8_t* bytes, std::size_t size) const {
  if (size < kHeader || std::memcmp(bytes, kMagic, 8) != 0) return "not a snapshot of this program";
  if (Get32(bytes + 8) != kFormat) return "a snapshot of another version of the program";
  std::uint8_t name[8];
  Name8(calls_.name, name);
  if (std::memcmp(bytes + 12, name, 8) != 0) return std::string("not a snapshot of the ") + calls_.name;
  const std::uint32_t data = DataFingerprint();
  if (Get32(bytes + 20) != data) return "a snapshot taken with other data files";
  const std::uint32_t length = Get32(bytes + 24);
  if (size - kHeader != length) return "the snapshot's length is wrong (truncated or padded)";
  const std::uint8_t* payload = bytes + kHeader;
  if (Checksum(payload, length) != Get32(bytes + 28)) return "the snapshot is damaged (its checksum differs)";

  // Read into the machine; a value refused half-way is undone from the state as it was (its
  // fields alone: they stay in this process, in storage kept for the next restore).
  backup_.clear();
  StateArchive was = StateArchive::Writer(std::move(backup_));
  was.Bytes().reserve(size_);
  KeepAll(was, calls_, vm);
  backup_ = std::move(was.Bytes());
  size_ = backup_.size();
  StateArchive a = StateArchive::Reader(payload, length);
  KeepAll(a, calls_, vm);
  if (!a.Failed() && a.Left() != 0) a.Fail("the snapshot holds more than the machine's state");
  if (!a.Failed()) return "";
  StateArchive undo = StateArchive::Reader(backup_.data(), backup_.size());
  KeepAll(undo, calls_, vm);
  return a.Why();
}

void Timeline::KeepKeyframes(VirtualBackend& vm, const Keys& keys) {
  keys_ = keys;
  vm.Attach(*this);
}

void Timeline::Ticked(VirtualBackend& vm, int tick) {
  if (tick % kKeyframeTicks != 0 || keyframes_.count(tick)) return;
  std::vector<std::uint8_t> bytes;
  if (!spare_.empty()) {
    bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  SnapshotInto(vm, bytes);
  keyframes_[tick] = std::move(bytes);
}

void Timeline::Forget(const Keys& keys) {
  std::size_t same = 0;
  while (same < keys.size() && same < keys_.size() && keys[same] == keys_[same]) same++;
  if (same == keys.size() && same == keys_.size()) return;
  // The first tick where the runs part: a key of one that the other has not.
  int parting = 1 << 30;
  if (same < keys.size()) parting = std::min(parting, keys[same].first);
  if (same < keys_.size()) parting = std::min(parting, keys_[same].first);
  // A keyframe at the parting tick was taken after that tick's keys went in: it goes too.
  for (auto it = keyframes_.lower_bound(parting); it != keyframes_.end(); it = keyframes_.erase(it))
    spare_.push_back(std::move(it->second));
  keys_ = keys;
}

bool Timeline::RunTo(int tick, const Keys& keys, int* status) {
  Forget(keys);
  auto fresh = [this] {
    VirtualBackend::Options options;
    options.spaceWhenKeysRunOut = false;  // someone is at the keyboard: a key read waits
    options.echo = false;
    vm_ = std::make_unique<VirtualBackend>();
    vm_->Configure(options);
  };
  auto from = keyframes_.upper_bound(tick);
  bool restored = false;
  if (from != keyframes_.begin()) {
    --from;
    if (!vm_) fresh();
    UseBackend(vm_.get());
    restored = Restore(*vm_, from->second.data(), from->second.size()).empty();
  }
  if (!restored) {
    // From the start: a machine of its own, the sequence as a program just started has it.
    fresh();
    UseBackend(vm_.get());
    calls_.reset();
  }
  vm_->SetKeys(keys);
  KeepKeyframes(*vm_, keys);
  // A keyframe is the moment its tick arrived: it is the target itself; the start is tick 0's.
  if ((restored && from->first == tick) || (!restored && tick == 0)) return true;
  vm_->StopAt(tick);
  while (!vm_->Arrived()) {
    if (const std::optional<int> end = StepToWait(calls_.step)) {
      *status = *end;
      vm_->StopAt(-1);
      return false;
    }
    if (vm_->Arrived()) break;
    PassTime();
  }
  vm_->StopAt(-1);
  return true;
}
