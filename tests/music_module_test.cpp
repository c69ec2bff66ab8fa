// The composed module: its timing map against the show's scenes, its loops, its tune, its bytes.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datagen/music.h"
#include "datagen/music_score.h"
#include "datagen/xm.h"

namespace {

// The show's rows in ascending order, which the binary search in TheTuneComesBack relies on. Seven
// starts divide the song into eight stretches, numbered 0 for the rows before 51 up to 7 from row
// 2361 on.
const int kSceneRows[] = {51, 291, 541, 1061, 1661, 2061, 2361};
constexpr int kShowEndRow = 2511;

// Composes and packs the module once for the whole suite. The tests share the two static results,
// so a test that altered them would change what later ones see.
class HumppaModule : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    module_ = new xm::Module(ComposeHumppa());
    bytes_ = new std::vector<std::uint8_t>;
    std::string error;
    ASSERT_TRUE(xm::Pack(*module_, *bytes_, error)) << error;
  }
  static void TearDownTestSuite() {
    delete module_;
    delete bytes_;
  }
  // Row of the song where each order starts, and the song's end as the last entry.
  static std::vector<int> OrderStarts() {
    // A running sum over the orders, so a pattern played twice counts twice. Patterns of 51 and
    // 240 rows give 0, 51, 291: one entry more than there are orders.
    std::vector<int> starts{0};
    for (int o : module_->orders) starts.push_back(starts.back() + module_->patterns[std::size_t(o)].rows);
    return starts;
  }
  static xm::Module* module_;
  static std::vector<std::uint8_t>* bytes_;
};
xm::Module* HumppaModule::module_ = nullptr;
std::vector<std::uint8_t>* HumppaModule::bytes_ = nullptr;

TEST_F(HumppaModule, RowsFollowTheShowsTicksAndScenes) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes_->data(), long(bytes_->size())), 0);
  xmp_module_info mi;
  xmp_get_module_info(ctx, &mi);
  // Speed 3 at 180 BPM: a row lasts 3 x 2.5 / 180 s = 1/24 s, one tick of the show.
  EXPECT_EQ(mi.mod->spd, 3);
  EXPECT_EQ(mi.mod->bpm, 180);
  const std::vector<int> starts = OrderStarts();
  const int rows = starts.back();
  // Both sides are in milliseconds; the slack of 50 is little more than one row, about 41.7 ms.
  EXPECT_NEAR(mi.seq_data[0].duration, rows * 1000.0 / 24, 50.0);
  xmp_release_module(ctx);
  xmp_free_context(ctx);

  for (int scene : kSceneRows)
    EXPECT_NE(std::find(starts.begin(), starts.end(), scene), starts.end()) << "no pattern starts at row " << scene;
  EXPECT_NE(std::find(starts.begin(), starts.end(), kShowEndRow), starts.end());
  // The cadence's chord rings out past the show's end, then the module starts the tune again.
  EXPECT_GT(rows, kShowEndRow + 12);
  EXPECT_LT(rows, kShowEndRow + 48);
  // The restart is an index into the orders, so it is turned into a row before comparing. The
  // repeat skips the first 51 rows.
  EXPECT_EQ(starts[std::size_t(module_->restart)], 51);
}

TEST_F(HumppaModule, LoopsRunOnWithoutAStep) {
  for (const xm::Instrument& in : module_->instruments)
    for (const xm::Sample& s : in.samples) {
      SCOPED_TRACE(in.name + " / " + s.name);
      if (!s.loopLength) {
        // One-shots end at rest: no click when they run out.
        EXPECT_LT(std::abs(s.data.back()), 330);
        continue;
      }
      int largest = 0;
      for (std::size_t i = s.loopStart + 1; i < s.loopStart + s.loopLength; ++i)
        largest = std::max(largest, std::abs(s.data[i] - s.data[i - 1]));
      // The jump from the loop's last sample back to its first may be no larger than the largest
      // step inside it. A loop of 0, 5, 9, 4 has a largest step of 5 and a seam of 4, so it
      // passes.
      const int seam = std::abs(s.data[s.loopStart] - s.data[s.loopStart + s.loopLength - 1]);
      EXPECT_LE(seam, largest);
      EXPECT_EQ(s.loopStart + s.loopLength, s.data.size());
    }
}

TEST_F(HumppaModule, TheTuneComesBack) {
  // The motif's first five notes move by 0, +3, -3, -4 semitones (E E G E C in C major).
  const int motif[] = {0, 3, -3, -4};
  const std::vector<int> starts = OrderStarts();
  int hits[8] = {};
  for (int channel : {score::kLead, score::kLead2}) {
    // Gathered over the whole song, so the motif may cross a pattern's border. Empty cells and
    // key-offs are dropped, so rests and note lengths don't affect the match.
    std::vector<std::pair<int, int>> notes;  // (row, note)
    for (std::size_t o = 0; o < module_->orders.size(); ++o) {
      const xm::Pattern& p = module_->patterns[std::size_t(module_->orders[o])];
      for (int r = 0; r < p.rows; ++r) {
        const int n = p.cells[std::size_t(r) * module_->channels + channel].note;
        if (n && n != xm::kKeyOff) notes.push_back({starts[o] + r, n});
      }
    }
    for (std::size_t i = 0; i + 4 < notes.size(); ++i) {
      bool match = true;
      // Only the differences count, so the motif matches in any key: 64 64 67 64 60 fits, and so
      // does 66 66 69 66 62.
      for (int k = 0; k < 4; ++k) match = match && notes[i + k + 1].second - notes[i + k].second == motif[k];
      if (!match) continue;
      const int row = notes[i].first;
      // Counts the scene starts at or before the row: row 50 gives 0, row 51 gives 1, row 2400
      // gives 7.
      const int scene = int(std::upper_bound(std::begin(kSceneRows), std::end(kSceneRows), row) - std::begin(kSceneRows));
      ++hits[scene];
    }
  }
  int scenes = 0;
  // Starts at 1 to leave out the rows before the first scene start; a scene counts once however
  // often the motif is heard in it.
  for (int s = 1; s < 8; ++s) scenes += hits[s] > 0;
  EXPECT_GE(scenes, 5) << "the motif is heard in only " << scenes << " scenes";
}

TEST_F(HumppaModule, GeneratedTheSameEveryTime) {
  std::vector<std::uint8_t> again;
  std::string error;
  ASSERT_TRUE(xm::Pack(ComposeHumppa(), again, error)) << error;
  EXPECT_TRUE(again == *bytes_);
  EXPECT_LE(bytes_->size(), 1500000u);

  std::ifstream built(std::string(HUMPPA_DATA_DIR) + "/humppa.xm", std::ios::binary);
  ASSERT_TRUE(built) << "the build wrote no humppa.xm";
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(file == *bytes_) << "build/data/humppa.xm is not what the generator makes";
}

TEST(WriteMusic, ReportsAFolderItCannotWriteInto) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteMusic("/nonexistent-folder/for/humppa"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("humppa.xm"), std::string::npos);
}

}  // namespace
