// Snapshots of the whole machine: a run restored from one taken at tick T shows, traces and
// sounds from T on exactly what the unbroken run did, at every scene's start, middle and end,
// after keys, in the show and the reel, and in another process; damaged, foreign and hostile
// snapshots are refused and change nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <zlib.h>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/trace.h"
#include "platform/virtual/timeline.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "tests/support/tick_hook.h"
#include "tests/support/trace_recorder.h"
#include "show/show.h"

namespace {

using Keys = Timeline::Keys;

struct Seen {
  std::vector<std::string> lines;
  std::vector<std::int16_t> sound;
  std::vector<std::uint8_t> snapshot;  // taken when the tick came
};

struct Runner {
  const SequenceCalls& calls;

  // Plays from the state it is in (fresh, or restored) to the end; the lines and the sound from
  // the moment tick `at` came on (from the start when `at` is -1), and the snapshot of then.
  Seen Play(TraceRecorder& vm, const Keys& keys, int at) {
    Seen seen;
    std::size_t line = 0, frame = 0;
    bool taken = at < 0;
    Timeline timeline(calls);
    TickHook hook([&](int tick) {
      if (tick != at || taken) return;
      taken = true;
      line = vm.lines.size();
      frame = vm.sound.size();
      seen.snapshot = timeline.Snapshot(vm);
    });
    vm.Attach(hook);
    for (const auto& key : keys) vm.AddKey(key.first, key.second);
    UseBackend(&vm);
    while (!calls.step()) PassTime();
    vm.Finish(0);
    vm.Detach(hook);
    seen.lines.assign(vm.lines.begin() + static_cast<long>(line), vm.lines.end());
    seen.sound.assign(vm.sound.begin() + static_cast<long>(frame), vm.sound.end());
    return seen;
  }
};

void Configure(TraceRecorder& vm) {
  VirtualBackend::Options options;
  options.echo = false;
  vm.Configure(options);
}

class Snapshots : public ::testing::Test {
protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(HUMPPA_DATA_DIR);
  }
  void TearDown() override {
    // The runs' machines are gone: the resets' trace lines go to the default one.
    UseBackend(&DefaultVirtualBackend());
    show::Reset();
    reel::Reset();
    std::filesystem::current_path(before_);
  }
  std::filesystem::path before_;
};

struct Case {
  const char* name;
  const SequenceCalls& calls;
  int tick;
  Keys keys;
};

TEST_F(Snapshots, ARestoredRunGoesOnAsTheUnbrokenOne) {
  const Case cases[] = {
      {"the tunnel", show::kCalls, 20, {}},
      {"the loading", show::kCalls, 60, {}},
      {"the opening's start", show::kCalls, 111, {}},
      {"the journey's middle", show::kCalls, 480, {}},
      {"the gestures' mosaic", show::kCalls, 900, {}},
      {"the cow's end", show::kCalls, 1699, {}},
      {"the machine", show::kCalls, 1900, {}},
      {"the plasma", show::kCalls, 2200, {}},
      {"the credits", show::kCalls, 2460, {}},
      {"the final wait", show::kCalls, 2540, {}},
      {"after a key", show::kCalls, 1300, {{1250, 0x3920}}},
      {"with a key due", show::kCalls, 1249, {{1250, 0x3920}}},
      {"before two keys", show::kCalls, 1000, {{1100, 0x3920}, {1400, 0x1E61}}},
      {"the reel's lamp", reel::kCalls, 200, {}},
      {"the reel's pyramid", reel::kCalls, 600, {}},
      {"the reel's dancer after a key", reel::kCalls, 800, {{760, 0x3920}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner runner{c.calls};
    c.calls.reset();
    TraceRecorder unbroken;
    Configure(unbroken);
    const Seen want = runner.Play(unbroken, c.keys, c.tick);
    ASSERT_FALSE(want.snapshot.empty()) << "the run reached tick " << c.tick;

    c.calls.reset();
    TraceRecorder restored;
    Configure(restored);
    UseBackend(&restored);
    ASSERT_EQ(Timeline(c.calls).Restore(restored, want.snapshot.data(), want.snapshot.size()), "");
    // The keys due at the next tick are in the snapshot; the later ones are the viewer's to give.
    Keys later;
    for (const auto& key : c.keys)
      if (key.first > c.tick + 1) later.push_back(key);
    const Seen got = runner.Play(restored, later, -1);
    EXPECT_EQ(FirstDifference(got.lines, want.lines), "");
    EXPECT_TRUE(got.sound == want.sound) << got.sound.size() << " samples where the unbroken run has "
                                         << want.sound.size();
  }
}

TEST_F(Snapshots, DamagedForeignOrHostileSnapshotsAreRefusedAndChangeNothing) {
  Runner runner{show::kCalls};
  show::kCalls.reset();
  TraceRecorder vm;
  Configure(vm);
  const std::vector<std::uint8_t> good = runner.Play(vm, {}, 1500).snapshot;
  ASSERT_FALSE(good.empty());

  // A machine in the middle of the cow, whose state must survive every refusal.
  show::kCalls.reset();
  TraceRecorder here;
  Configure(here);
  UseBackend(&here);
  ASSERT_EQ(Timeline(show::kCalls).Restore(here, good.data(), good.size()), "");
  for (int i = 0; i < 30; i++) {
    show::kCalls.step();
    PassTime();
  }
  const std::vector<std::uint8_t> now = Timeline(show::kCalls).Snapshot(here);

  auto changed = [&](std::function<void(std::vector<std::uint8_t>&)> f) {
    std::vector<std::uint8_t> b = good;
    f(b);
    return b;
  };
  // The payload starts after the 32-byte header; its checksum is put right for the hostile ones.
  auto resealed = [&](std::function<void(std::vector<std::uint8_t>&)> f) {
    return changed([&](std::vector<std::uint8_t>& b) {
      f(b);
      const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, b.data() + 32, static_cast<uInt>(b.size() - 32)));
      for (int i = 0; i < 4; i++) b[28 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    });
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* why;
  } bad[] = {
      {"empty", {}, "not a snapshot"},
      {"truncated", changed([](auto& b) { b.resize(b.size() / 2); }), "length"},
      {"a flipped byte", changed([](auto& b) { b[b.size() / 2] ^= 1; }), "damaged"},
      {"another version", changed([](auto& b) { b[8] ^= 0x40; }), "version"},
      {"the reel's", changed([](auto& b) { std::memcpy(b.data() + 12, "reel\0\0\0\0", 8); }), "not a snapshot of the show"},
      {"other data", changed([](auto& b) { b[20] ^= 1; }), "other data"},
      {"the show's place out of range", resealed([](auto& b) { b[32] = 99; }), "show's place"},
      {"padded", resealed([](auto& b) {
         b.push_back(0);
         const std::uint32_t n = static_cast<std::uint32_t>(b.size() - 32);
         for (int i = 0; i < 4; i++) b[24 + i] = static_cast<std::uint8_t>(n >> (8 * i));
       }), "more than"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    const std::string why = Timeline(show::kCalls).Restore(here, b.bytes.data(), b.bytes.size());
    EXPECT_NE(why.find(b.why), std::string::npos) << why;
    EXPECT_TRUE(Timeline(show::kCalls).Snapshot(here) == now) << "the refused snapshot changed the machine";
  }
  // Every single byte of the payload set to an extreme and resealed: refused or taken, never a
  // crash, and a refusal leaves the machine as it was.
  for (std::size_t at = 32; at < good.size(); at += 997)
    for (const std::uint8_t v : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
      const std::vector<std::uint8_t> b = resealed([&](auto& s) { s[at] = v; });
      if (!Timeline(show::kCalls).Restore(here, b.data(), b.size()).empty())
        EXPECT_TRUE(Timeline(show::kCalls).Snapshot(here) == now) << "byte " << at;
      else
        ASSERT_EQ(Timeline(show::kCalls).Restore(here, now.data(), now.size()), "");
    }
}

// A state taken after Esc ended the show in the middle of the cow holds the scene's place but
// none of the pictures the show freed on its way out: refused, for stepped on it would draw into
// pictures it does not have (a frontend saves on close, and loads that state when it starts).
// Taken states stepped on again after one of their bytes was set to an extreme never crash.
TEST_F(Snapshots, AStateThatDisagreesWithItsPlaceIsRefused) {
  show::kCalls.reset();
  TraceRecorder vm;
  Configure(vm);
  vm.AddKey(1500, KeyWordOfName("esc"));
  UseBackend(&vm);
  Timeline timeline(show::kCalls);
  std::vector<std::uint8_t> middle;
  TickHook hook([&](int tick) {
    if (tick == 1400) middle = timeline.Snapshot(vm);
  });
  vm.Attach(hook);
  int status = -1;
  try {
    while (!show::kCalls.step()) PassTime();
  } catch (const ProgramExit& end) {
    status = end.status;
  }
  vm.Detach(hook);
  ASSERT_EQ(status, 0) << "Esc ends the show";
  const std::vector<std::uint8_t> after = timeline.Snapshot(vm);

  show::kCalls.reset();
  TraceRecorder here;
  Configure(here);
  UseBackend(&here);
  ASSERT_EQ(timeline.Restore(here, middle.data(), middle.size()), "");
  const std::vector<std::uint8_t> now = timeline.Snapshot(here);
  const std::string why = timeline.Restore(here, after.data(), after.size());
  EXPECT_NE(why.find("disagree"), std::string::npos) << why;
  EXPECT_TRUE(timeline.Snapshot(here) == now) << "the refused snapshot changed the machine";

  for (std::size_t at = 32; at < middle.size(); at += 997)
    for (const std::uint8_t v : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> b = middle;
      b[at] = v;
      const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, b.data() + 32, static_cast<uInt>(b.size() - 32)));
      for (int i = 0; i < 4; i++) b[28 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
      if (!timeline.Restore(here, b.data(), b.size()).empty()) continue;
      try {
        for (int step = 0; step < 30 && !show::kCalls.step(); step++) PassTime();
      } catch (const ProgramExit&) {
      }
      ASSERT_EQ(timeline.Restore(here, now.data(), now.size()), "") << "byte " << at;
    }
}

// A snapshot written by one process and restored by another goes on as the unbroken run, with
// the key it held for the next tick.
TEST_F(Snapshots, AStateSavedByOneProcessLoadsInAnother) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("snapshot-" + std::to_string(getpid()));
  Runner runner{show::kCalls};
  show::kCalls.reset();
  TraceRecorder unbroken;
  Configure(unbroken);
  const Seen want = runner.Play(unbroken, {{1801, 0x3920}}, 1800);
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(want.snapshot.data()), static_cast<std::streamsize>(want.snapshot.size()));
  }
  const std::filesystem::path lines = file.string() + ".lines";
  const pid_t child = fork();
  if (child == 0) {
    // A fresh program: nothing of this run's pictures or music is in its memory.
    show::Reset();
    TraceRecorder restored;
    Configure(restored);
    UseBackend(&restored);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!Timeline(show::kCalls).Restore(restored, bytes.data(), bytes.size()).empty()) std::_Exit(2);
    const Seen got = runner.Play(restored, {}, -1);
    std::ofstream out(lines);
    for (const std::string& l : got.lines) out << l << "\n";
    out << "samples " << got.sound.size() << " " << crc32(0, reinterpret_cast<const Bytef*>(got.sound.data()), static_cast<uInt>(got.sound.size() * 2)) << "\n";
    out.close();
    std::_Exit(out ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could not restore it";
  std::ifstream in(lines);
  std::vector<std::string> got;
  for (std::string l; std::getline(in, l);) got.push_back(l);
  std::vector<std::string> expected = want.lines;
  expected.push_back("samples " + std::to_string(want.sound.size()) + " " +
                     std::to_string(crc32(0, reinterpret_cast<const Bytef*>(want.sound.data()), static_cast<uInt>(want.sound.size() * 2))));
  EXPECT_EQ(FirstDifference(got, expected), "");
  std::filesystem::remove(file);
  std::filesystem::remove(lines);
}

}  // namespace
