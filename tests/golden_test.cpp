// The show against its recorded pictures: at chosen ticks of a run with no key pressed, the
// CRC of the visible frame must be the one in tests/golden/show_frames.txt. After a change
// that is meant to alter the pictures, record the table again with
//   HUMPPA_RECORD_GOLDEN=1 build/tests/humppa_tests --gtest_filter='Golden.*'
// A mismatch leaves a PNG of the screen as it is now beside the test's temporary files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kTable = std::string(HUMPPA_SOURCE_DIR) + "/tests/golden/show_frames.txt";

// Two moments in every scene, and the start picture.
const int kTicks[] = {40, 60, 150, 300, 450, 560, 800, 1000, 1100, 1400, 1700, 1900, 2100, 2300, 2400, 2500};

int RunShow(const std::string& args) {
  const std::string command = std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR + " " + args + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

// The CRC of the visible frame at each tick: the last copy to the screen at or before it.
std::map<int, std::string> FramesAt(const std::string& tracePath) {
  std::ifstream in(tracePath);
  std::vector<std::pair<int, std::string>> presents;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, rows, crc;
    int tick;
    if (words >> kind && kind == "present" && words >> rows >> crc >> tick) presents.emplace_back(tick, crc);
  }
  std::map<int, std::string> at;
  for (int tick : kTicks) {
    std::string crc = "none";
    for (const auto& p : presents)
      if (p.first <= tick) crc = p.second;
    at[tick] = crc;
  }
  return at;
}

TEST(Golden, ShowLooksAsRecorded) {
  const std::string trace = ::testing::TempDir() + "golden_trace.txt";
  ASSERT_EQ(RunShow("--trace " + trace), 0);
  const auto now = FramesAt(trace);

  if (std::getenv("HUMPPA_RECORD_GOLDEN")) {
    std::ofstream out(kTable);
    out << "# tick crc-of-the-visible-frame, recorded by golden_test\n";
    for (const auto& [tick, crc] : now) out << tick << ' ' << crc << '\n';
    GTEST_SKIP() << "recorded " << kTable;
  }

  std::ifstream in(kTable);
  ASSERT_TRUE(in) << "no table " << kTable << "; record it (see the top of this file)";
  std::map<int, std::string> recorded;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int tick;
    std::string crc;
    if (words >> tick >> crc) recorded[tick] = crc;
  }
  std::string pngs;
  for (const auto& [tick, crc] : now) {
    ASSERT_TRUE(recorded.count(tick)) << "tick " << tick << " is not in the table; record it again";
    if (recorded[tick] == crc) continue;
    const std::string png = ::testing::TempDir() + "golden_tick" + std::to_string(tick) + ".png";
    pngs += " --png " + std::to_string(tick) + ":" + png;
    ADD_FAILURE() << "tick " << tick << ": the screen's CRC is " << crc << ", recorded " << recorded[tick]
                  << "; the screen now is in " << png;
  }
  if (!pngs.empty()) RunShow(pngs);
}

}  // namespace
