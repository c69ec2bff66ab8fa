// The extra reel on the virtual machine: its schedule, its moving pictures, and the keys, which
// behave as in the show (Esc ends it, another key ends the running part).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reel/reel.h"
#include "tests/support/sequence_run.h"
#include "tests/support/program_end.h"

namespace {

using namespace sequence;
using PartSpan = SceneSpan;

const PartSpan kParts[] = {
    {"Nimikortti", 64, 1},  {"Kortti1", 48, 65},  {"Lamppu", 240, 113},   {"Kortti2", 48, 353},
    {"Pyramidi", 288, 401}, {"Kortti3", 48, 689}, {"Tanssija", 288, 737}, {"Loppukortti", 96, 1025},
};
constexpr int kEnd = 1121;

// A folder of this test's own in the scratch folder.
std::string OwnFolder() {
  std::string dir = ::testing::TempDir() + "reel-XXXXXX";
  return mkdtemp(dir.data()) ? dir + "/" : ::testing::TempDir();
}

// Plays the reel headless with the given runner options and reads back its trace.
Outcome PlayReel(const std::string& options) { return RunTraced("--reel " + options); }

const Outcome& Untouched() {
  static const Outcome run = PlayReel("");
  return run;
}

TEST(Reel, UntouchedRunKeepsItsSchedule) {
  const Outcome& run = Untouched();
  ASSERT_EQ(run.status, 0) << run.out;
  for (const PartSpan& p : kParts) {
    const Line* begin = run.Find("scene", p.name);
    const Line* end = run.Find("end", p.name);
    ASSERT_TRUE(begin && end) << p.name;
    EXPECT_EQ(Num((*begin)[2]), p.start) << p.name;
    EXPECT_EQ(Num((*end)[2]), p.frames) << p.name << " draws every frame";
    EXPECT_EQ(Num((*end)[3]), 0) << p.name << " skips none";
    EXPECT_EQ(Num((*end)[4]), p.start + p.frames) << p.name;
  }
  EXPECT_EQ(Num((*run.All("wait").back())[2]), kEnd) << "the last wait";
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
  EXPECT_EQ(run.out.find("Coitus"), std::string::npos);
  for (const Line* m : run.All("mode")) EXPECT_NE((*m)[1], "80x50") << "the reel has no tunnel";
  for (const char* scene : {"AlkuKuvat", "KoneEfu", "EndCredit"}) EXPECT_FALSE(run.Find("scene", scene)) << scene;
}

TEST(Reel, ItsPicturesMove) {
  const std::string folder = OwnFolder(), png = folder + "reel.png";
  const Outcome run = PlayReel("--png 120:" + png);
  ASSERT_EQ(run.status, 0) << run.out;
  std::ifstream in(png, std::ios::binary);
  std::string head(8, '\0');
  ASSERT_TRUE(in.read(&head[0], 8)) << "no picture at tick 120";
  EXPECT_EQ(head.substr(1, 3), "PNG");
  std::system(("rm -rf '" + folder + "'").c_str());
  // Every drawn frame of the filmed parts is a new picture on the screen.
  for (const PartSpan& p : kParts) {
    if (p.start == 1) continue;  // the loading's two copies share the first tick with the title
    std::set<std::string> crcs;
    int presents = 0;
    for (const Line* l : run.All("present")) {
      const int tick = Num((*l)[3]);
      if (tick < p.start || tick >= p.start + p.frames) continue;
      presents++;
      crcs.insert((*l)[2]);
    }
    EXPECT_EQ(presents, p.frames) << p.name;
    EXPECT_GE(crcs.size() * 10, static_cast<std::size_t>(presents) * 9) << p.name << ": too many repeated pictures";
  }
}

TEST(Reel, SlowFramesAreSkippedAndTheScheduleHolds) {
  const Outcome run = PlayReel("--frame-cost 62.5");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Num((*run.All("wait").back())[2]), kEnd);
  for (const PartSpan& p : kParts) {
    const Line* end = run.Find("end", p.name);
    ASSERT_TRUE(end) << p.name;
    const int drawn = Num((*end)[2]), skipped = Num((*end)[3]);
    EXPECT_EQ(drawn + skipped, p.frames) << p.name << " keeps its length";
    EXPECT_NEAR(drawn, p.frames * 2 / 3, p.frames / 10 + 2) << p.name;
  }
}

// One part at a time: Esc or another key pressed 20 ticks into it.
class KeyInPart : public ::testing::TestWithParam<int> {};

TEST_P(KeyInPart, EscEndsTheReel) {
  const int tick = kParts[GetParam()].start + 20;
  ExpectEscEnds(PlayReel("--keys " + std::to_string(tick) + ":esc"), kParts, GetParam(), tick);
}

TEST_P(KeyInPart, OtherKeyEndsOnlyThePart) {
  const PartSpan& p = kParts[GetParam()];
  const int tick = p.start + 20;
  const Outcome run = PlayReel("--keys " + std::to_string(tick) + ":space");
  ExpectKeyEndsOnlyThePart(run, kParts, GetParam(), tick);
  EXPECT_EQ(Num((*run.All("wait").back())[2]), kEnd - (p.frames - 20)) << "the cut frames are never waited for";
}

INSTANTIATE_TEST_SUITE_P(EachPart, KeyInPart, ::testing::Range(0, static_cast<int>(std::size(kParts))),
                         [](const auto& info) { return std::string(kParts[info.param].name); });

TEST(Reel, BothProgramsOfferIt) {
  for (const std::string program : {HUMPPA_RUNNER, HUMPPA_PROGRAM}) {
    FILE* p = popen((program + " --help 2>&1").c_str(), "r");
    ASSERT_TRUE(p) << program;
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program;
    EXPECT_NE(text.find("--reel"), std::string::npos) << program << ": " << text;
  }
}

// A missing picture of the reel ends it with the picture reader's message, as in the show.
TEST(Reel, AMissingCardIsReportedAsTheShowReportsAMissingPicture) {
  const std::string folder = OwnFolder(), dir = folder + "reel_missing/";
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "' && cp " + std::string(HUMPPA_DATA_DIR) +
                         "/* '" + dir + "' && rm '" + dir + "REEL3.PCX'").c_str()),
            0);
  const std::string command = std::string(HUMPPA_RUNNER) + " --reel --data '" + dir + "' 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  const int status = pclose(p);
  // Refused before the reel, with the line the show's missing pictures get.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << text;
  EXPECT_NE(text.find("humppa-run: no data found (humppa.xm and the pictures) in the data folder " + dir +
                      ": it lacks REEL3.PCX;"),
            std::string::npos)
      << text;
  // The reel itself, where the card is missing, stops with the show's message for it.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  EXPECT_EXIT(AsProgram([&] {
        dup2(2, 1);
        reel::main();
      }),
      ::testing::ExitedWithCode(1), "Tiedostoa REEL3\\.PCX ei löydy!");
  ASSERT_EQ(chdir(cwd), 0);
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
