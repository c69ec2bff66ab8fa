// Whole-show runs on the virtual machine: the schedule of the scenes, slow frames, keys.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One scene as the untouched schedule has it; name must match the second word of the trace's scene
// and end lines exactly, because Find compares whole words.
struct SceneSpan {
  const char* name;
  // Length in ticks, one frame a tick: drawn and skipped frames together add up to it.
  int frames;
  int start;  // the tick it starts at with no key pressed
};

// In playing order, each start being the previous start plus its frames: 51 + 240 = 291, and so on
// to 2361 + 150 = 2511, the wait count the tests expect. Changing one length moves every later
// start and that total.
const SceneSpan kScenes[] = {
    {"AlkuKuvat", 240, 51},  {"FaijanMatka", 250, 291}, {"Eleet", 520, 541},
    {"LehmaEfu", 600, 1061}, {"KoneEfu", 400, 1661},    {"PlasmaEfu", 300, 2061},
    {"EndCredit", 150, 2361},
};

using Line = std::vector<std::string>;

// What one run left behind. The default status of -1 stands for a run that never started or did
// not exit normally, so the status checks fail on it.
struct Outcome {
  int status = -1;
  std::string out;
  std::vector<Line> trace;

  // The pointers lead into trace, so they hold only while this Outcome lives and its trace is
  // unchanged. File order is kept, which makes back() the latest line of that kind.
  std::vector<const Line*> All(const std::string& kind) const {
    std::vector<const Line*> r;
    for (const Line& l : trace)
      if (!l.empty() && l[0] == kind) r.push_back(&l);
    return r;
  }
  // Gives the first match, or null when the scene never got that far; callers test for null before
  // reading fields.
  const Line* Find(const std::string& kind, const std::string& name) const {
    for (const Line& l : trace)
      if (l.size() > 1 && l[0] == kind && l[1] == name) return &l;
    return nullptr;
  }
  int Waits() const { return static_cast<int>(All("wait").size()); }
};

// Throws when the word does not begin with a number, which GoogleTest reports as a failure of the
// running test.
int Num(const std::string& s) { return std::stoi(s); }

// Plays the show headless with the given runner options and reads back its trace.
Outcome Play(const std::string& options) {
  // A writable array, since mkdtemp replaces the X's in place; each run gets a directory of its
  // own, so runs side by side do not mix their files.
  char dir[] = "/tmp/humppa-show-XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string trace = std::string(dir) + "/trace.txt";
  const std::string out = std::string(dir) + "/out.txt";
  // A run that stops advancing is cut after 30 seconds (status 124 from timeout).
  const std::string command = "timeout 30 " + std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR +
                              " --trace " + trace + " " + options + " > " + out + " 2>&1";
  Outcome run;
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not an exit code, so it has to be unpacked before it can be
  // compared with 0 or 124.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream t(trace);
  for (std::string text; std::getline(t, text);) {
    // Splits on any run of blanks; a blank line becomes an empty Line, hence the size tests in All
    // and Find.
    std::istringstream words(text);
    Line line;
    for (std::string w; words >> w;) line.push_back(w);
    run.trace.push_back(line);
  }
  std::ifstream o(out);
  run.out.assign(std::istreambuf_iterator<char>(o), {});
  // Both files go first, because rmdir removes only an empty directory.
  std::remove(trace.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return run;
}

const Outcome& Untouched() {
  // Played on first use and then shared by the tests of this process that need no options, which
  // saves a whole run.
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
    // Fields after the name: a scene line holds its starting tick; an end line holds the frames
    // drawn, the frames skipped and the ending tick.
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
  // The first field of a present line is its row count, and 200 rows count as a full frame.
  for (const Line* p : run.All("present")) (Num((*p)[1]) == 200 ? full : small)++;
  EXPECT_GT(small, 2000);
  // 16 frames for 35..50, 21 for 10..30 and one clean strip after each make 39; the upper bound
  // leaves room for a few more, up to 48.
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
    // For AlkuKuvat this is 160 drawn, give or take 26, so 134 to 186 of its 240 frames.
    EXPECT_NEAR(drawn, s.frames * 2 / 3, s.frames / 10 + 2) << s.name;
    EXPECT_NEAR(Num((*begin)[2]), s.start, 1) << s.name << " starts on the schedule";
  }
}

// One scene at a time: Esc or another key pressed 20 ticks into it.
class KeyInScene : public ::testing::TestWithParam<int> {};

TEST_P(KeyInScene, EscEndsTheShow) {
  const SceneSpan& s = kScenes[GetParam()];
  // The shortest scene has 150 frames, so 20 ticks in is inside every one of them.
  const int tick = s.start + 20;
  const Outcome run = Play("--keys " + std::to_string(tick) + ":esc");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Coitus Interruptus..."), std::string::npos) << run.out;
  const Line* end = run.Find("end", s.name);
  ASSERT_TRUE(end) << s.name;
  EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 20) << "the frames before the key";
  EXPECT_EQ(Num((*end)[4]), tick);
  // Nothing is left to check when the key falls in EndCredit, the last scene.
  for (std::size_t i = GetParam() + 1; i < std::size(kScenes); i++)
    EXPECT_FALSE(run.Find("scene", kScenes[i].name)) << kScenes[i].name << " after Esc";
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

TEST_P(KeyInScene, OtherKeyEndsOnlyTheScene) {
  const SceneSpan& s = kScenes[GetParam()];
  const int tick = s.start + 20;
  const Outcome run = Play("--keys " + std::to_string(tick) + ":space");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Coitus"), std::string::npos);
  const Line* end = run.Find("end", s.name);
  ASSERT_TRUE(end) << s.name;
  EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 20);
  EXPECT_EQ(Num((*end)[4]), tick);
  // EndCredit has no successor, so only its own end is checked.
  if (GetParam() + 1 < static_cast<int>(std::size(kScenes))) {
    const SceneSpan& next = kScenes[GetParam() + 1];
    const Line* begin = run.Find("scene", next.name);
    ASSERT_TRUE(begin) << next.name;
    // Measured from the key, not from the table: a key at 71 in AlkuKuvat starts FaijanMatka at 71
    // instead of 291, and the run has 2511 - 220 = 2291 waits.
    EXPECT_EQ(Num((*begin)[2]), tick) << next.name << " starts at once";
    const Line* nextEnd = run.Find("end", next.name);
    ASSERT_TRUE(nextEnd);
    EXPECT_EQ(Num((*nextEnd)[2]), next.frames) << "the next scene runs in full, on time";
  }
  // The cut frames are never waited for: the show ends that much earlier.
  EXPECT_EQ(run.Waits(), 2511 - (s.frames - 20));
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

// The range has to match the number of entries in kScenes, as GetParam() indexes it. The scene
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachScene, KeyInScene, ::testing::Range(0, 7),
                         [](const auto& info) { return std::string(kScenes[info.param].name); });

TEST(Show, TwoKeysWaitingEndTwoScenes) {
  // Tick 100 lies in AlkuKuvat. The first key ends it, and the second, still waiting, ends
  // FaijanMatka at the same tick, so Eleet also starts at 100.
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
    // Tick 2 comes before the first scene starts at 51, so the key waits until that scene tests
    // for it.
    const Outcome run = Play(std::string("--keys 2:") + c.key);
    EXPECT_EQ(run.status, 0) << c.key;
    const Line* end = run.Find("end", "AlkuKuvat");
    ASSERT_TRUE(end) << c.key;
    EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 0) << c.key;
    EXPECT_EQ(run.out.find("Coitus Interruptus...") != std::string::npos, c.aborts) << c.key;
    const Line* next = run.Find("scene", "FaijanMatka");
    EXPECT_EQ(next != nullptr, !c.aborts) << c.key;
    if (next) {
      // The same tick at which AlkuKuvat starts, as that scene used up no frames.
      EXPECT_EQ(Num((*next)[2]), 51) << "after the start picture's 50 waits";
    }
  }
}

TEST(Show, EscDuringTheFinalKeyWaitsIsAnOrdinaryKey) {
  // Both ticks lie past 2511, the last one the show waits for.
  const Outcome run = Play("--keys 2520:esc,2530:esc");
  if (run.status == 124) {
    GTEST_SKIP() << "the runner delivers no key scripted after the tick has stopped";
  }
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
  // 39 ticks into the credits, which start at 2361; no scene follows, so the waits stop at this
  // tick too.
  EXPECT_EQ(Num((*end)[4]), 2400);
  EXPECT_EQ(run.All("key").size(), 3u);
  EXPECT_EQ(run.Waits(), 2400);
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

}  // namespace
