// The driver on the virtual machine: tables, the frame schedule, Nappi, keys, presentation
// and the palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/assets.h"
#include "driver/entry.h"
#include "driver/screen.h"
#include "platform/console.h"
#include "platform/virtual/recording.h"
#include "tests/support/virtual_fixture.h"
#include "tests/support/program_end.h"

namespace {

// Drives the driver's free functions and globals on a virtual machine whose clock moves only
// through simulated work and waits, so that tick counts can be compared exactly. Keys are queued
// by hand, and the copied frame and the DAC are read back from the machine. Tests that end the
// program run inside EXPECT_EXIT, in a child process whose memory is lost to the parent. What such
// a run did therefore comes back through a trace file or a redirected stdout, read here after the
// exit.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a trace file that start with `prefix`.
std::vector<std::string> Lines(const std::string& path, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

TEST(Tables, SinIsTruncatedExtendedPrecision) {
  BuildTables();
  // Index 1023 tells truncation from flooring: one step before the full turn of 1024 the value
  // lies between -2 and -1, so truncating toward zero gives -1 where flooring would give -2.
  const struct { int i, value; } cases[] = {{0, 0}, {1, 1}, {2, 3}, {256, 255}, {512, 0}, {768, -255}, {1023, -1}};
  for (const auto& c : cases) EXPECT_EQ(Sin[c.i], c.value) << "Sin[" << c.i << "]";
  for (int i = 0; i < 1024; i++) EXPECT_LT(std::abs(Sin[i]), 256) << "Sin[" << i << "]";
}

TEST(Tables, NkTakesTheFirstThirtyDraws) {
  // The reset must come before BuildTables, which draws from the generator; otherwise nk would
  // depend on the tests run earlier.
  ResetRandom();
  BuildTables();
  // Default construction seeds it with 1. The first draw is 48271, and 48271 % 160 = 111, so nk[0]
  // is 111 * 320 = 35520. The largest possible entry is 159 * 320 = 50880.
  std::minstd_rand reference;
  for (int i = 0; i < 30; i++) {
    EXPECT_EQ(nk[i], static_cast<int>(reference() % 160) * 320) << "nk[" << i << "]";
    EXPECT_EQ(nk[i] % 320, 0);
    EXPECT_LE(nk[i], 50880);
  }
  // The generator has moved on by exactly those 30 draws.
  EXPECT_EQ(NextRandom(), static_cast<int>(reference()));
}

using Schedule = VirtualMachineTest;

TEST_F(Schedule, FirstWaitWaitsAtMostOneTick) {
  InitTimer(24);
  // Time already used counts toward the tick, so the wait lasts the remaining two thirds and not a
  // whole tick.
  vm.Work(kTick / 3);  // the first wait comes a third into a tick
  WaitOne();
  EXPECT_EQ(Counter - timer, 1);
  EXPECT_EQ(frameja, 1);
  EXPECT_EQ(timer, 0);
  EXPECT_LE(vm.Now(), kTick);
}

TEST_F(Schedule, WorkLongerThanATickIsNotMadeUp) {
  InitTimer(24);
  WaitOne();
  vm.Work(5 * kTick);  // the tunnel and the loading: no frame waits
  const auto before = vm.Now();
  WaitOne();
  EXPECT_EQ(vm.Now(), before) << "the wait returns at once";
  // Frames are skipped until the elapsed time equals frameja again.
  std::vector<int> skips;
  // The first wait left frameja at 1, the work took the elapsed time to 6, and the second wait
  // made frameja 2. Frames skip at 2, 3, 4 and 5; at 6 the two are equal and drawing resumes.
  for (int i = 0; i < 6; i++) {
    skips.push_back(NeedSkip());
    WaitOne();
  }
  EXPECT_EQ(skips, (std::vector<int>{1, 1, 1, 1, 0, 0}));
}

TEST_F(Schedule, LateFrameSkipsTheTicksItOverran) {
  // Frame 2 starts at elapsed 1 and is due at 2. When its work ends at elapsed E > 2, the
  // next E - 2 frames skip and the one after them is drawn.
  const struct { int workTicks; std::vector<int> next; } cases[] = {
      {0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}, {2, {1, 0, 0, 0}}, {3, {1, 1, 0, 0}}, {4, {1, 1, 1, 0}}};
  for (const auto& c : cases) {
    // gtest calls SetUp once per test, not once per loop round, so each case asks for its own
    // fresh start.
    SetUp();
    InitTimer(24);
    WaitOne();
    ASSERT_EQ(NeedSkip(), 0);
    // The extra half tick keeps the end of the work off a tick boundary. With workTicks 3 the work
    // ends at 4.5, so 4 ticks have elapsed: frames 2 and 3 skip, frame 4 is drawn.
    vm.Work(c.workTicks * kTick + kTick / 2);  // a drawn frame of 0.5, 1.5, 2.5, ... ticks
    WaitOne();
    std::vector<int> next;
    for (int i = 0; i < 4; i++) {
      next.push_back(NeedSkip());
      WaitOne();
    }
    EXPECT_EQ(next, c.next) << "frame work of " << c.workTicks << ".5 ticks";
  }
}

TEST_F(Schedule, DrawnFrameWaitsForItsTick) {
  InitTimer(24);
  for (int n = 1; n <= 10; n++) {
    WaitOne();
    EXPECT_EQ(Counter - timer, n);
    EXPECT_EQ(NeedSkip(), 0);
  }
  // Equality, not a bound: ten waits add up to ten ticks with no drift.
  EXPECT_EQ(vm.Now(), 10 * kTick);
}

using Keys = VirtualMachineTest;

TEST_F(Keys, ExtendedKeyGivesTwoCharacters) {
  // The low byte is the character and the high byte the scan code. A zero character marks an
  // extended key, whose scan code is handed over by the next read.
  machine.PushKey(0x3B00);  // F1
  machine.PushKey(0x1E61);  // a
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadChar(), 0);
  EXPECT_TRUE(KeyWaiting()) << "the scan code is still to come";
  EXPECT_EQ(ReadChar(), 0x3B);
  EXPECT_EQ(ReadChar(), 'a');
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(Keys, KbhitLeavesTheKeyAndBiosReadTakesTheWord) {
  machine.PushKey(0x011B);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey(), 0x011B);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(Keys, BufferHoldsFifteenKeys) {
  // The BIOS ring has 16 slots and keeps one free to tell full from empty, so 15 of the 20 keys
  // stay.
  for (int i = 0; i < 20; i++) machine.PushKey(0x3920);
  EXPECT_EQ(machine.keys.size(), 15u);
}

TEST_F(Keys, BlockingReadWithNoScriptGetsASpaceASecondLater) {
  // With an empty queue a blocking read could never return, so the virtual machine supplies a
  // space and moves its clock on by one second.
  EXPECT_EQ(ReadChar(), ' ');
  EXPECT_EQ(vm.Now(), kClockUnitsPerSecond);
}

TEST_F(Keys, NappiReturnsOnAnyOtherKey) {
  // Two of these, 0x3B00 and 0x4800, have a zero low byte and read as two characters. Nappi has to
  // take both halves, or the leftover scan code would still count as a waiting key.
  const std::uint16_t keys[] = {0x3920, 0x1C0D, 0x3B00, 0x4800, 0x1E61};
  for (auto key : keys) {
    machine.PushKey(key);
    Nappi();
    EXPECT_FALSE(KeyWaiting()) << "key " << std::hex << key << " is consumed";
  }
}

TEST_F(Keys, NappiOnEscStopsTheMusicAndEnds) {
  const std::string trace = ::testing::TempDir() + "nappi_trace.txt";
  EXPECT_EXIT(AsProgram([&] {
        Recording recording;
        Recording::Options outputs;
        outputs.tracePath = trace;
        if (!recording.Open(outputs)) return;
        vm.Attach(recording);
        // One byte for each pixel of the 320 x 200 screen.
        puskuri = new std::uint8_t[64000];
        SetVideoMode(MODE_13H);
        machine.PushKey(0x011B);
        Nappi();
      }),
      ::testing::ExitedWithCode(0), "");
  const auto sound = Lines(trace, "sound ");
  // The order matters as well as the count: the module is stopped before it is freed, and
  // background play ends before the library is closed.
  ASSERT_EQ(sound.size(), 4u);
  EXPECT_EQ(sound[0].rfind("sound MIDASstopModule", 0), 0u);
  EXPECT_EQ(sound[1].rfind("sound MIDASfreeModule", 0), 0u);
  EXPECT_EQ(sound[2].rfind("sound MIDASstopBackgroundPlay", 0), 0u);
  EXPECT_EQ(sound[3].rfind("sound MIDASclose", 0), 0u);
  const auto modes = Lines(trace, "mode ");
  ASSERT_FALSE(modes.empty());
  // The last mode line is the one that counts, since setting mode 13h earlier leaves a line of its
  // own.
  EXPECT_EQ(modes.back().rfind("mode 3 ", 0), 0u);
  EXPECT_EQ(Lines(trace, "exit ").back(), "exit 0");
}

TEST_F(Keys, NappiOnEscPrintsTheMessageWithNoLineEnd) {
  const std::string out = ::testing::TempDir() + "nappi_stdout.txt";
  EXPECT_EXIT(AsProgram([&] {
        // Only the child's stdout is redirected; the test runner's output is untouched. The
        // buffered text reaches the file when the process exits.
        std::freopen(out.c_str(), "w", stdout);
        puskuri = new std::uint8_t[64000];
        machine.PushKey(0x011B);
        Nappi();
      }),
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(out), "Coitus Interruptus...");
}

using Presentation = VirtualMachineTest;

TEST_F(Presentation, FullPuskuriCountsDownTheFullCopies) {
  std::vector<std::uint8_t> frame(64000, 0);
  puskuri = frame.data();
  fullpuskuri = 2;
  std::vector<bool> stripShown;
  for (int i = 0; i < 4; i++) {
    // A new value each round makes a stale strip visible: after the second copy the screen keeps 2
    // while the frame goes on to 3 and 4.
    frame[160 * 320 + 5] = static_cast<std::uint8_t>(i + 1);  // a change in the strip
    SmallPuskuri();
    stripShown.push_back(machine.frame[160 * 320 + 5] == i + 1);
  }
  EXPECT_EQ(stripShown, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(fullpuskuri, 0) << "never below 0";
  frame[0] = 77;
  SmallPuskuri();
  EXPECT_EQ(machine.frame[0], 77) << "the scene area is always copied";
  // The global must not keep pointing into the local vector once that is destroyed.
  puskuri = nullptr;
}

TEST_F(Presentation, PalettiDividesByFour) {
  const std::string path = ::testing::TempDir() + "palette_test.pcx";
  std::string bytes(200, '\x11');  // a header and pixels nobody reads here
  // This marker byte and the 768 palette bytes after it form the last 769 bytes of a PCX file.
  bytes += '\x0C';
  for (int i = 0; i < 256; i++) {
    bytes += static_cast<char>(255);
    bytes += static_cast<char>(3);
    bytes += static_cast<char>(i);
  }
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Paletti opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  Paletti(path.c_str());
  for (int i = 0; i < 256; i++) {
    // The DAC takes 6 bits per component, so 255 / 4 = 63 is full strength, and 3 / 4 drops to 0.
    EXPECT_EQ(paletti[3 * i], 63);
    EXPECT_EQ(paletti[3 * i + 1], 0);
    EXPECT_EQ(paletti[3 * i + 2], i / 4);
  }
  EXPECT_EQ(0, std::memcmp(machine.dac, paletti, 768)) << "the DAC is programmed";
}

TEST_F(Presentation, PalettiOfAShortFileCountsMissingBytesAs255) {
  const std::string path = ::testing::TempDir() + "short_palette.pcx";
  std::ofstream(path, std::ios::binary) << std::string(10, '\x08');
  Paletti(path.c_str());
  EXPECT_EQ(paletti[0], 2);
  // Index 9 holds the last byte really in the file, 8 / 4 = 2; from index 10 on each byte counts
  // as 255 and gives 63.
  EXPECT_EQ(paletti[9], 2);
  EXPECT_EQ(paletti[10], 63);
  EXPECT_EQ(paletti[767], 63);
}

TEST_F(Presentation, PalettiOfAMissingFileStopsWithTheMissingFileMessage) {
  const std::string out = ::testing::TempDir() + "paletti_stdout.txt";
  EXPECT_EXIT(AsProgram([&] {
        std::freopen(out.c_str(), "w", stdout);
        Paletti("no-such-palette.pcx");
      }),
      ::testing::ExitedWithCode(1), "");
  // The two escapes are the UTF-8 bytes of one letter; the y after them is no hex digit, so the
  // second escape ends there.
  EXPECT_EQ(ReadFile(out), "Virhe tiedoston avauksessa: Tiedostoa no-such-palette.pcx ei l\xC3\xB6ydy!\n");
}

}  // namespace
