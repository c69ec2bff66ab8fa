// The viewer's seek on the simulated clock: a show sought to tick T shows, from T on, the very
// pictures, trace and sound of an unbroken run with the same keys, wherever T falls.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/timeline.h"
#include "platform/keys.h"
#include "platform/player.h"
#include "platform/trace.h"
#include "platform/virtual/replay.h"
#include "platform/virtual/virtual.h"
#include "reel/reel.h"
#include "show/show.h"
#include "tests/support/player_test.h"
#include "tests/support/resident_memory.h"
#include "tests/support/tick_hook.h"
#include "tests/support/trace_recorder.h"

namespace {

const std::filesystem::path kData = HUMPPA_DATA_DIR;

using Keys = std::vector<std::pair<int, std::uint16_t>>;
using Seek = PlayerTest;

// What a run shows from some moment on: its screen changes and trace lines, and its samples.
struct Seen {
  std::vector<std::string> lines;
  std::vector<std::int16_t> sound;  // interleaved stereo
};

// A live run on the virtual clock that records every line it traces and its sound, and where
// the last hand-over of a seek came in (in lines and in sound frames).
class Recorder : public TraceRecorder {
public:
  void Resume(const Handover& h) override {
    VirtualBackend::Resume(h);
    resumedLine = lines.size();
    resumedFrame = static_cast<std::int64_t>(sound.size() / 2);
    resumedAt = h.at;
  }
  std::map<int, std::size_t> lineAtTick;  // how many lines there were when each tick came
  std::size_t resumedLine = 0;
  std::int64_t resumedFrame = 0;
  std::int64_t resumedAt = 0;
};

struct Sequence {
  const char* name;
  const SequenceCalls& calls;
};
const Sequence kShow{"show", show::kCalls};
const Sequence kReel{"reel", reel::kCalls};

// Plays `sequence` through the player with `keys`; `control` acts as the viewer at every tick.
// Returns the run's lines and sound from the last hand-over on (the whole run without one), and
// the replay's target moment on the simulated clock.
struct Played {
  Seen from;
  std::int64_t at = 0;
  int status = -1;
  std::map<int, std::size_t> lineAtTick;
};
Played Play(const Sequence& sequence, const Keys& keys, std::function<void(int)> control) {
  const std::filesystem::path before = std::filesystem::current_path();
  Played played;
  {
    Recorder live;
    VirtualBackend::Options options;
    options.keys = keys;
    options.echo = false;
    options.viewerDrives = true;
    TickHook viewer([&live, control](int tick) {
      live.lineAtTick[tick] = live.lines.size();
      if (control) control(tick);
    });
    UseBackend(&live);
    live.Configure(options);
    live.Attach(viewer);
    const FreshPlayer player;  // each run's own: the unbroken run's keys are not the sought one's
    std::filesystem::current_path(kData);
    sequence.calls.reset();
    played.status = PlayShow(live, sequence.calls);
    live.Finish(played.status);
    sequence.calls.reset();
    std::filesystem::current_path(before);
    played.from.lines.assign(live.lines.begin() + static_cast<long>(live.resumedLine), live.lines.end());
    played.from.sound.assign(live.sound.begin() + 2 * live.resumedFrame, live.sound.end());
    played.at = live.resumedAt;
    played.lineAtTick = live.lineAtTick;
  }
  UseBackend(&DefaultVirtualBackend());
  return played;
}

// An unbroken run's lines and sound from the moment `at`, when tick `tick` came.
Seen From(const Played& whole, int tick, std::int64_t at) {
  Seen seen;
  const std::size_t first = tick == 0 ? 0 : whole.lineAtTick.at(tick);
  seen.lines.assign(whole.from.lines.begin() + static_cast<long>(first), whole.from.lines.end());
  const std::size_t frame = static_cast<std::size_t>(at / (kClockUnitsPerSecond / kAudioRate));
  if (2 * frame <= whole.from.sound.size()) seen.sound.assign(whole.from.sound.begin() + 2 * frame, whole.from.sound.end());
  return seen;
}

struct SeekCase {
  const char* what;
  const Sequence* sequence;
  int seekAt;  // the tick of the live run at which the viewer seeks
  int target;
  Keys keys;
};

TEST_F(Seek, FromTheTargetOnARunShowsWhatAnUnbrokenRunShows) {
  if (!std::filesystem::exists(kData / "PASKA.PCX")) GTEST_SKIP() << "no data set in " << kData;
  const std::uint16_t space = KeyWordOfName("space"), a = KeyWordOfName("a");
  const SeekCase cases[] = {
      {"back into the tunnel", &kShow, 40, 20, {}},
      {"forward into the loading", &kShow, 5, 34, {}},
      {"forward to the opening pictures", &kShow, 10, 120, {}},
      {"back to the father's journey", &kShow, 700, 300, {}},
      {"forward into the gestures", &kShow, 60, 800, {}},
      {"into the cow, keys before and after", &kShow, 200, 1200, {{100, space}, {1500, a}}},
      {"back over a key into the machine", &kShow, 1900, 1700, {{1100, space}}},
      {"into the plasma", &kShow, 100, 2100, {}},
      {"into the end credits", &kShow, 2400, 2380, {}},
      // (with the two keys of the end given: the runner's someone-at-the-keyboard presses space
      // a second after a wait begins, which a seek into the wait would move)
      {"into the final wait", &kShow, 30, 2530, {{2540, space}, {2560, a}}},
      {"to the start", &kShow, 400, 0, {}},
      {"reel: into the lamp", &kReel, 20, 200, {}},
      {"reel: back into the pyramid", &kReel, 900, 500, {}},
      {"reel: into the dancer with a key before", &kReel, 50, 800, {{30, space}}},
  };
  std::map<std::string, Played> unbroken;
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The keys the viewer gave: those before the seek and before the target (a replay's), then
    // those after the target.
    Keys given;
    for (const auto& k : c.keys)
      if ((k.first <= c.seekAt && k.first < c.target) || k.first > c.target) given.push_back(k);
    std::ostringstream name;
    name << c.sequence->name;
    for (const auto& k : given) name << ' ' << k.first << ':' << k.second;
    const std::string key = name.str();
    if (!unbroken.count(key)) unbroken[key] = Play(*c.sequence, given, nullptr);
    bool soughtOnce = false;  // a seek back comes to the same tick again
    const Played sought = Play(*c.sequence, c.keys, [&](int tick) {
      if (tick == c.seekAt && !soughtOnce) ThePlayer().Seek(c.target);
      if (tick == c.seekAt) soughtOnce = true;
    });
    EXPECT_EQ(sought.status, unbroken[key].status);
    const Seen expected = From(unbroken[key], c.target, sought.at);
    ASSERT_FALSE(sought.from.lines.empty());
    EXPECT_EQ(FirstDifference(sought.from.lines, expected.lines), "");
    EXPECT_TRUE(sought.from.sound == expected.sound)
        << "sound: " << sought.from.sound.size() << " samples against " << expected.sound.size();
  }
}

}  // namespace

namespace {

// The tick of the first line that starts with `prefix`, -1 when none does.
int TickOf(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) return std::stoi(line.substr(line.rfind(' ') + 1));
  return -1;
}

TEST_F(Seek, TheTimelinesMarksAreWhereTheScenesStart) {
  if (!std::filesystem::exists(kData / "PASKA.PCX")) GTEST_SKIP() << "no data set in " << kData;
  struct Case {
    const Sequence* sequence;
    const std::vector<Player::Mark>* marks;
    int length;
    std::vector<const char*> starts;  // the trace line that starts each mark
  };
  const Case cases[] = {
      {&kShow, &kShowMarks, kShowLength,
       {"mode 80x50", "mode 13h", "scene AlkuKuvat", "scene FaijanMatka", "scene Eleet", "scene LehmaEfu",
        "scene KoneEfu", "scene PlasmaEfu", "scene EndCredit"}},
      {&kReel, &kReelMarks, kReelLength,
       {"scene Nimikortti", "scene Kortti1", "scene Kortti2", "scene Kortti3", "scene Loppukortti"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence->name);
    const Played run = Play(*c.sequence, {}, nullptr);
    ASSERT_EQ(c.marks->size(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); i++) {
      // The tunnel's text mode is set before the tick starts: its mark is 0.
      const int tick = i == 0 && c.sequence == &kShow ? 0 : TickOf(run.from.lines, c.starts[i]);
      EXPECT_EQ((*c.marks)[i].tick, tick) << (*c.marks)[i].name;
    }
    EXPECT_EQ(c.length, TickOf(run.from.lines, "sound MIDASclose")) << "the music stops at the timeline's end";
  }
}

}  // namespace

// Seeks cost no memory of their own: after the keyframes of the whole show are there (a first
// seek to its end), a thousand seeks leave the process where ten did.
TEST_F(Seek, AThousandSeeksLeaveMemoryWhereTenDid) {
  if (!std::filesystem::exists(kData / "PASKA.PCX")) GTEST_SKIP() << "no data set in " << kData;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(kData);
  VirtualBackend live;  // (a recorder would keep every line)
  VirtualBackend::Options options;
  options.viewerDrives = true;
  options.echo = false;
  int seeks = 0;
  long afterTen = -1, afterAll = -1;
  std::minstd_rand pick;
  TickHook viewer([&](int tick) {
    if (ThePlayer().SeekWaiting() || seeks >= 1000 || tick % 7 != 0) return;
    // Every scene, back and forth, a few with a key given just before. The first seeks go to the
    // end and into the tunnel and out of it: the shared pictures' first return keeps a copy of
    // them for good, which is no seek's own.
    static const int kFirst[] = {2500, 30, 1200};
    const int target = seeks < 3 ? kFirst[seeks] : static_cast<int>(pick() % 2500);
    if (seeks % 50 == 25) ThePlayer().GiveKey(tick, KeyWordOfName("a"));
    ThePlayer().Seek(target);
    if (++seeks == 10) afterTen = ResidentKb();
    if (seeks == 1000) afterAll = ResidentKb();
  });
  UseBackend(&live);
  live.Configure(options);
  live.Attach(viewer);
  UseTimeline(false);
  show::kCalls.reset();
  PlayShow(live, show::kCalls);
  live.Finish(0);
  show::kCalls.reset();
  UseBackend(&DefaultVirtualBackend());
  std::filesystem::current_path(before);
  ASSERT_EQ(seeks, 1000);
  EXPECT_LE(afterAll - afterTen, 1024) << "kB more after 1000 seeks than after 10";
}
