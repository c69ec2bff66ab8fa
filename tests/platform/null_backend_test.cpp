// The null backend is a working backend: the show and the reel play through it to their ends, a
// key read gets its key through the viewer's player, and a seek lands where it was asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/null/null.h"
#include "platform/player.h"
#include "platform/virtual/replay.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "show/show.h"
#include "tests/support/player_test.h"

namespace {

const std::filesystem::path kData = HUMPPA_DATA_DIR;

// (The fixture cannot take the backend's name.)
using NullBackendTest = PlayerTest;

// The null backend with what a test reads of it: the scenes the trace names as they begin, and
// the hand-over of a seek the viewer asks for when the run reaches tick `seekAt`.
class WatchedNull : public NullBackend {
public:
  bool Echoes() override { return false; }
  void TraceLine(const char* line) override {
    const std::string text = line;
    if (text.rfind("scene ", 0) == 0) scenes.push_back(text.substr(6, text.find(' ', 6) - 6));
  }
  void Idle() override {
    if (seekAt >= 0 && Ticks() >= seekAt) {
      ThePlayer().Seek(target);
      seekAt = -1;
    }
    NullBackend::Idle();
  }
  void Resume(const Handover& h) override {
    NullBackend::Resume(h);
    scenes.push_back("(seek)");
    landedAt = Ticks();
    clockAtLanding = Clock();
    handedAt = h.at;
  }

  int seekAt = -1;
  int target = 0;
  std::vector<std::string> scenes;
  std::optional<int> landedAt;
  long clockAtLanding = -1;
  std::int64_t handedAt = 0;
};

struct NullCase {
  const char* what;
  const SequenceCalls* calls;
  int seekAt;  // -1: no seek
  int target;
  std::vector<std::string> scenes;  // as they begin, "(seek)" where the seek landed
  std::size_t keys;                 // the keys the backend gave through the player
};

TEST_F(NullBackendTest, PlaysToTheEndAndSeeksWhereAsked) {
  if (!std::filesystem::exists(kData / "PASKA.PCX")) GTEST_SKIP() << "no data set in " << kData;
  const NullCase cases[] = {
      {"the show to its end", &show::kCalls, -1, 0,
       {"AlkuKuvat", "FaijanMatka", "Eleet", "LehmaEfu", "KoneEfu", "PlasmaEfu", "EndCredit"}, 2},
      {"the reel to its end", &reel::kCalls, -1, 0,
       {"Nimikortti", "Kortti1", "Lamppu", "Kortti2", "Pyramidi", "Kortti3", "Tanssija", "Loppukortti"}, 0},
      {"the show sought forward into the cow", &show::kCalls, 100, 1200,
       {"AlkuKuvat", "(seek)", "KoneEfu", "PlasmaEfu", "EndCredit"}, 2},
      {"the show sought back into the gestures", &show::kCalls, 1800, 600,
       {"AlkuKuvat", "FaijanMatka", "Eleet", "LehmaEfu", "KoneEfu", "(seek)", "LehmaEfu", "KoneEfu", "PlasmaEfu",
        "EndCredit"},
       2},
      {"the reel sought into the dancer", &reel::kCalls, 20, 800,
       {"Nimikortti", "(seek)", "Loppukortti"}, 0},
  };
  const std::filesystem::path before = std::filesystem::current_path();
  for (const NullCase& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedNull null;
    null.seekAt = c.seekAt;
    null.target = c.target;
    const FreshPlayer player;  // each case's keys its own
    std::filesystem::current_path(kData);
    c.calls->reset();
    const int status = null.Finish(PlayShow(null, *c.calls));
    c.calls->reset();
    std::filesystem::current_path(before);
    UseBackend(&DefaultVirtualBackend());

    EXPECT_EQ(status, 0);
    EXPECT_EQ(null.scenes, c.scenes);
    EXPECT_EQ(ThePlayer().Keys().size(), c.keys);
    if (c.seekAt < 0) {
      EXPECT_FALSE(null.landedAt);
      continue;
    }
    ASSERT_TRUE(null.landedAt);
    EXPECT_EQ(*null.landedAt, c.target);
    // The 91 Hz clock goes on from the replay's moment, which is where the target tick came.
    EXPECT_EQ(null.clockAtLanding, static_cast<long>(null.handedAt * 91 / kClockUnitsPerSecond));
    EXPECT_GE(null.handedAt, c.target * kClockUnitsPerSecond / 24);
  }
}

}  // namespace
