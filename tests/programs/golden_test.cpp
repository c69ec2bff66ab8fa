// The show and the extra reel against their recorded pictures: at chosen ticks of a run with no
// key pressed, the CRC of the visible frame must be the one in tests/programs/golden/show_frames.txt
// (the show's lines "TICK CRC", the reel's "reel TICK CRC"). After a change that is meant to
// alter the pictures, record the table again with
//   HUMPPA_RECORD_GOLDEN=1 build/tests/humppa_tests --gtest_filter='Golden.*'
// (each test rewrites only its own lines). A mismatch leaves a PNG of the screen as it is now
// beside the test's temporary files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTable = std::string(HUMPPA_SOURCE_DIR) + "/tests/programs/golden/show_frames.txt";

// Two moments in every scene, and the start picture.
const std::vector<int> kTicks = {40, 60, 150, 300, 450, 560, 800, 1000, 1100, 1400, 1700, 1900, 2100, 2300, 2400, 2500};
// The reel: its title, the lamp twice, the pyramid growing, lit and textured, the dancer twice,
// the end card.
const std::vector<int> kReelTicks = {30, 120, 250, 380, 450, 560, 650, 800, 950, 1100};

using Frames = std::map<int, std::string>;

int Run(const std::string& args) {
  const std::string command = std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR + " " + args + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

// The CRC of the visible frame at each tick: the last copy to the screen at or before it.
Frames FramesAt(const std::string& tracePath, const std::vector<int>& ticks) {
  std::ifstream in(tracePath);
  std::vector<std::pair<int, std::string>> presents;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, rows, crc;
    int tick;
    if (words >> kind && kind == "present" && words >> rows >> crc >> tick) presents.emplace_back(tick, crc);
  }
  Frames at;
  for (int tick : ticks) {
    std::string crc = "none";
    for (const auto& p : presents)
      if (p.first <= tick) crc = p.second;
    at[tick] = crc;
  }
  return at;
}

// The table's two parts: the show's frames and the reel's.
struct Table {
  Frames show, reel;
};

Table ReadTable() {
  Table table;
  std::ifstream in(kTable);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Frames* part = &table.show;
    if (line.rfind("reel ", 0) == 0) {
      std::string word;
      words >> word;
      part = &table.reel;
    }
    int tick;
    std::string crc;
    if (words >> tick >> crc) (*part)[tick] = crc;
  }
  return table;
}

void WriteTable(const Table& table) {
  std::ofstream out(kTable);
  out << "# tick crc-of-the-visible-frame, recorded by golden_test\n";
  for (const auto& [tick, crc] : table.show) out << tick << ' ' << crc << '\n';
  for (const auto& [tick, crc] : table.reel) out << "reel " << tick << ' ' << crc << '\n';
}

// Runs the program with `options`, compares the frames at `ticks` with the table's part (or
// records them), and leaves a PNG of every frame that differs.
void Compare(const std::string& options, const std::vector<int>& ticks, Frames Table::*part, const std::string& what) {
  const std::string trace = ::testing::TempDir() + "golden_" + what + "_trace.txt";
  ASSERT_EQ(Run(options + " --trace " + trace), 0);
  const Frames now = FramesAt(trace, ticks);

  if (std::getenv("HUMPPA_RECORD_GOLDEN")) {
    Table table = ReadTable();
    table.*part = now;
    WriteTable(table);
    GTEST_SKIP() << "recorded the " << what << "'s frames in " << kTable;
  }

  std::ifstream in(kTable);
  ASSERT_TRUE(in) << "no table " << kTable << "; record it (see the top of this file)";
  Frames recorded = ReadTable().*part;
  std::string pngs;
  for (const auto& [tick, crc] : now) {
    ASSERT_TRUE(recorded.count(tick)) << what << " tick " << tick << " is not in the table; record it again";
    if (recorded[tick] == crc) continue;
    const std::string png = ::testing::TempDir() + "golden_" + what + "_tick" + std::to_string(tick) + ".png";
    pngs += " --png " + std::to_string(tick) + ":" + png;
    ADD_FAILURE() << what << " tick " << tick << ": the screen's CRC is " << crc << ", recorded " << recorded[tick]
                  << "; the screen now is in " << png;
  }
  if (!pngs.empty()) Run(options + pngs);
}

TEST(Golden, ShowLooksAsRecorded) { Compare("", kTicks, &Table::show, "show"); }

TEST(Golden, ReelLooksAsRecorded) { Compare("--reel", kReelTicks, &Table::reel, "reel"); }

}  // namespace
