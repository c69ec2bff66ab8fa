// Whole-show runs on the virtual machine: the schedule of the scenes, slow frames, keys.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/sequence_run.h"

namespace {

using namespace sequence;

const SceneSpan kScenes[] = {
    {"AlkuKuvat", 240, 51},  {"FaijanMatka", 250, 291}, {"Eleet", 520, 541},
    {"LehmaEfu", 600, 1061}, {"KoneEfu", 400, 1661},    {"PlasmaEfu", 300, 2061},
    {"EndCredit", 150, 2361},
};

// Plays the show headless with the given runner options and reads back its trace.
Outcome Play(const std::string& options) { return RunTraced(options); }

const Outcome& Untouched() {
  static const Outcome run = Play("");
  return run;
}

TEST(Show, UntouchedRunKeepsTheSchedule) {
  const Outcome& run = Untouched();
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.Waits(), 2511);
  const Line* last = run.All("wait").back();
  EXPECT_EQ(Num((*last)[1]), 2511);
  EXPECT_EQ(Num((*last)[2]), 2511) << "the last wait returns at tick 2511";
  for (const SceneSpan& s : kScenes) {
    const Line* begin = run.Find("scene", s.name);
    const Line* end = run.Find("end", s.name);
    ASSERT_TRUE(begin && end) << s.name;
    EXPECT_EQ(Num((*begin)[2]), s.start) << s.name;
    EXPECT_EQ(Num((*end)[2]), s.frames) << s.name << " draws every frame";
    EXPECT_EQ(Num((*end)[3]), 0) << s.name << " skips none";
    EXPECT_EQ(Num((*end)[4]), s.start + s.frames) << s.name;
  }
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
  EXPECT_EQ(run.out.find("Coitus"), std::string::npos);
}

TEST(Show, UntouchedRunPresentsTheStripOnlyWhenItChanged) {
  // Full frames: the start picture, the strip, and the strip rows of the machine (frames
  // 35..50 and the clean strip after) and of the plasma (10..30 and after).
  const Outcome& run = Untouched();
  int full = 0, small = 0;
  for (const Line* p : run.All("present")) (Num((*p)[1]) == 200 ? full : small)++;
  EXPECT_GT(small, 2000);
  EXPECT_GE(full, 16 + 1 + 21 + 1);
  EXPECT_LT(full, 16 + 1 + 21 + 1 + 10);
}

TEST(Show, SlowFramesAreSkippedAndTheScheduleHolds) {
  // Every frame copy costs 62.5 ms, a tick and a half: two frames in three are drawn.
  const Outcome run = Play("--frame-cost 62.5");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.Waits(), 2511);
  EXPECT_EQ(Num((*run.All("wait").back())[2]), 2511) << "the last wait";
  for (const SceneSpan& s : kScenes) {
    const Line* begin = run.Find("scene", s.name);
    const Line* end = run.Find("end", s.name);
    ASSERT_TRUE(begin && end) << s.name;
    const int drawn = Num((*end)[2]), skipped = Num((*end)[3]);
    EXPECT_EQ(drawn + skipped, s.frames) << s.name << " keeps its length";
    EXPECT_NEAR(drawn, s.frames * 2 / 3, s.frames / 10 + 2) << s.name;
    EXPECT_NEAR(Num((*begin)[2]), s.start, 1) << s.name << " starts on the schedule";
  }
}

// One scene at a time: Esc or another key pressed 20 ticks into it.
class KeyInScene : public ::testing::TestWithParam<int> {};

TEST_P(KeyInScene, EscEndsTheShow) {
  const int tick = kScenes[GetParam()].start + 20;
  ExpectEscEnds(Play("--keys " + std::to_string(tick) + ":esc"), kScenes, GetParam(), tick);
}

TEST_P(KeyInScene, OtherKeyEndsOnlyTheScene) {
  const SceneSpan& s = kScenes[GetParam()];
  const int tick = s.start + 20;
  const Outcome run = Play("--keys " + std::to_string(tick) + ":space");
  ExpectKeyEndsOnlyThePart(run, kScenes, GetParam(), tick);
  // The cut frames are never waited for: the show ends that much earlier.
  EXPECT_EQ(run.Waits(), 2511 - (s.frames - 20));
}

INSTANTIATE_TEST_SUITE_P(EachScene, KeyInScene, ::testing::Range(0, 7),
                         [](const auto& info) { return std::string(kScenes[info.param].name); });

TEST(Show, TwoKeysWaitingEndTwoScenes) {
  const Outcome run = Play("--keys 100:space,100:a");
  ASSERT_EQ(run.status, 0) << run.out;
  const Line* first = run.Find("end", "AlkuKuvat");
  const Line* second = run.Find("end", "FaijanMatka");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Num((*first)[4]), 100);
  EXPECT_EQ(Num((*second)[2]) + Num((*second)[3]), 0) << "ended at its first test";
  EXPECT_EQ(Num((*run.Find("scene", "Eleet"))[2]), 100);
  EXPECT_EQ(Num((*run.Find("end", "Eleet"))[2]), 520);
}

TEST(Show, KeyDuringTheTunnelEndsTheFirstSceneBeforeItsFirstFrame) {
  struct Case { const char* key; bool aborts; };
  for (const Case c : {Case{"space", false}, Case{"esc", true}}) {
    const Outcome run = Play(std::string("--keys 2:") + c.key);
    EXPECT_EQ(run.status, 0) << c.key;
    const Line* end = run.Find("end", "AlkuKuvat");
    ASSERT_TRUE(end) << c.key;
    EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 0) << c.key;
    EXPECT_EQ(run.out.find("Coitus Interruptus...") != std::string::npos, c.aborts) << c.key;
    const Line* next = run.Find("scene", "FaijanMatka");
    EXPECT_EQ(next != nullptr, !c.aborts) << c.key;
    if (next) {
      EXPECT_EQ(Num((*next)[2]), 51) << "after the start picture's 50 waits";
    }
  }
}

TEST(Show, EscDuringTheFinalKeyWaitsIsAnOrdinaryKey) {
  const Outcome run = Play("--keys 2520:esc,2530:esc");
  ASSERT_NE(run.status, 124) << "the run hung: the keys scripted after the tick stopped never reached the final waits";
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find("Coitus"), std::string::npos);
  EXPECT_EQ(run.Waits(), 2511);
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

TEST(Show, KeyInTheEndCreditsLeavesTwoKeyWaits) {
  // Nappi reads the scripted key; then the two final reads each wait for one more, which the
  // runner gives as spaces.
  const Outcome run = Play("--keys 2400:space");
  ASSERT_EQ(run.status, 0);
  const Line* end = run.Find("end", "EndCredit");
  ASSERT_TRUE(end);
  EXPECT_EQ(Num((*end)[4]), 2400);
  EXPECT_EQ(run.All("key").size(), 3u);
  EXPECT_EQ(run.Waits(), 2400);
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

}  // namespace
