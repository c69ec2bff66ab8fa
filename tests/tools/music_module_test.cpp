// The composed module: its timing map against the show's scenes, its loops, its tune, its bytes.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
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

// Composes the module once and packs it to XM bytes, then checks it from two sides: the composed
// patterns, orders and samples are inspected directly, while the packed bytes go through libxmp
// for tempo and length. Song positions are rows counted along the order list, so a pattern that is
// ordered twice takes up two stretches of rows. The pitch test borrows the composed instruments
// for small modules of one note each and measures the rendered sound. The tests share the composed
// module and its bytes, so they must leave both unchanged.
const int kSceneRows[] = {51, 291, 541, 1061, 1661, 2061, 2361};
constexpr int kShowEndRow = 2511;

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
    // Holds one entry more than there are orders: patterns of 51 and 240 rows would give 0, 51,
    // 291.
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
  // The duration is in milliseconds and a row lasts about 41.7 ms, so the tolerance of 50 absorbs
  // one row but not two.
  EXPECT_NEAR(mi.seq_data[0].duration, rows * 1000.0 / 24, 50.0);
  xmp_release_module(ctx);
  xmp_free_context(ctx);

  for (int scene : kSceneRows)
    EXPECT_NE(std::find(starts.begin(), starts.end(), scene), starts.end()) << "no pattern starts at row " << scene;
  EXPECT_NE(std::find(starts.begin(), starts.end(), kShowEndRow), starts.end());
  // The cadence's chord rings out past the show's end, then the module starts the tune again.
  EXPECT_GT(rows, kShowEndRow + 12);
  EXPECT_LT(rows, kShowEndRow + 48);
  // The restart is an index into the orders, not a row; landing on row 51 means the first 51 rows
  // are not repeated.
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
      // The seam is the jump from the loop's last frame back to its first. It may be no larger
      // than the biggest step between neighbours inside the loop, so a steep waveform is allowed a
      // steeper seam.
      const int seam = std::abs(s.data[s.loopStart] - s.data[s.loopStart + s.loopLength - 1]);
      EXPECT_LE(seam, largest);
      EXPECT_EQ(s.loopStart + s.loopLength, s.data.size());
    }
}

TEST_F(HumppaModule, TheTuneComesBack) {
  // The motif's first five notes move by 0, +3, -3, -4 semitones (E E G E C in C major).
  const int motif[] = {0, 3, -3, -4};
  const std::vector<int> starts = OrderStarts();
  // Slot 0 counts rows before 51, and slots 1 to 7 the stretches that begin at each entry of
  // kSceneRows.
  int hits[8] = {};
  for (int channel : {score::kLead, score::kLead2}) {
    std::vector<std::pair<int, int>> notes;  // (row, note)
    // The list runs on across pattern boundaries, so a motif split between two orders is still
    // found. Each channel has its own list, so one shared between the two leads is not.
    for (std::size_t o = 0; o < module_->orders.size(); ++o) {
      const xm::Pattern& p = module_->patterns[std::size_t(module_->orders[o])];
      for (int r = 0; r < p.rows; ++r) {
        const int n = p.cells[std::size_t(r) * module_->channels + channel].note;
        // Empty cells and key-offs are dropped, so rests and note lengths do not affect the match.
        if (n && n != xm::kKeyOff) notes.push_back({starts[o] + r, n});
      }
    }
    // Adding to i rather than subtracting from the unsigned size keeps a list of fewer than five
    // notes from wrapping round.
    for (std::size_t i = 0; i + 4 < notes.size(); ++i) {
      bool match = true;
      // Comparing intervals instead of notes lets the motif match in any key.
      for (int k = 0; k < 4; ++k) match = match && notes[i + k + 1].second - notes[i + k].second == motif[k];
      if (!match) continue;
      const int row = notes[i].first;
      // upper_bound finds the first scene start after the row: row 541 gives index 3 (1061), the
      // same slot as row 600. A motif counts for the scene its first note falls in.
      const int scene = int(std::upper_bound(std::begin(kSceneRows), std::end(kSceneRows), row) - std::begin(kSceneRows));
      ++hits[scene];
    }
  }
  int scenes = 0;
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
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(built)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(file == *bytes_) << "build/data/humppa.xm is not what the generator makes";
}

TEST(WriteMusic, ReportsAFolderItCannotWriteInto) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteMusic("/nonexistent-folder/for/humppa"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("humppa.xm"), std::string::npos);
}

}  // namespace

namespace {

// The band's pitched instruments sound the notes they are given: one note each, rendered by
// libxmp and measured by autocorrelation (the strongest repeat, the shortest one among near-ties
// so that an octave slip shows).
TEST_F(HumppaModule, InstrumentsSoundTheirNotes) {
  struct Case {
    const char* instrument;
    int number, note;
  };
  const Case cases[] = {{"accordion", 1, 58}, {"accordion", 1, 40}, {"accordion", 1, 66}, {"clarinet", 2, 61},
                        {"banjo", 3, 45},     {"banjo", 3, 52},     {"double bass", 4, 22}, {"tuba", 5, 27},
                        {"tuba", 5, 36},      {"violin", 9, 68}};
  for (const Case& c : cases) {
    xm::Module m;
    m.channels = 2;
    m.speed = 6;
    m.bpm = 125;
    m.patterns = {xm::Pattern(16, 2)};
    m.orders = {0};
    // The whole list is copied so that the instrument numbers in the cases, counted from 1, stay
    // valid.
    m.instruments = module_->instruments;
    m.patterns[0].At(0, 0, 2) = {std::uint8_t(c.note), std::uint8_t(c.number), 0, 0, 0};
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(xm::Pack(m, bytes, error)) << error;
    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())), 0);
    const int rate = 48000;
    xmp_start_player(ctx, rate, XMP_FORMAT_MONO);
    std::vector<double> wave;
    // 0.45 s is 21600 frames. The analysis reads up to 4800 + 9600 + longest + 1, about 16320 for
    // the lowest note here (22, 55 Hz).
    while (wave.size() < std::size_t(rate * 0.45)) {
      xmp_play_frame(ctx);
      xmp_frame_info fi;
      xmp_get_frame_info(ctx, &fi);
      const auto* pcm = static_cast<const std::int16_t*>(fi.buffer);
      wave.insert(wave.end(), pcm, pcm + fi.buffer_size / 2);
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);

    // Note 58 is A-4, so note 22 lies three octaves below it at 55 Hz.
    const double hz = 440.0 * std::pow(2.0, (c.note - 58) / 12.0);
    const int from = rate / 10, span = rate / 5;
    // The lags span 0.4 to 2.2 expected periods, so a note sounding an octave high (0.5) or low
    // (2) still has its peak in range.
    const int shortest = int(rate / hz * 0.4), longest = int(rate / hz * 2.2);
    // The extra room is for lag longest + 1, which the peak search reads as the right-hand
    // neighbour of the last candidate.
    std::vector<double> corr(std::size_t(longest + 2), 0.0);
    double best = 0;
    for (int lag = shortest; lag <= longest + 1; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (int i = from; i < from + span; ++i) {
        xy += wave[std::size_t(i)] * wave[std::size_t(i + lag)];
        xx += wave[std::size_t(i)] * wave[std::size_t(i)];
        yy += wave[std::size_t(i + lag)] * wave[std::size_t(i + lag)];
      }
      // Dividing by both energies keeps a decaying note from favouring short lags; the small
      // constant avoids dividing by zero on silence.
      corr[std::size_t(lag)] = xy / std::sqrt(xx * yy + 1e-9);
      best = std::max(best, corr[std::size_t(lag)]);
    }
    double period = 0;
    for (int lag = shortest + 1; lag <= longest && !period; ++lag) {
      const double a = corr[std::size_t(lag - 1)], b = corr[std::size_t(lag)], d = corr[std::size_t(lag + 1)];
      // A parabola through the three points places the peak between whole lags: 0.8, 1.0, 0.9
      // shifts it by 0.5 * -0.1 / -0.3, about +0.17. Without this, high notes with short periods
      // would be measured too coarsely for the 12-cent limit.
      if (b >= a && b >= d && b > 0.9 * best) period = lag + 0.5 * (a - d) / (a - 2 * b + d);
    }
    ASSERT_GT(period, 0) << c.instrument;
    const double cents = 1200 * std::log2(rate / period / hz);
    EXPECT_LT(std::fabs(cents), 12.0) << c.instrument << " note " << c.note << ": " << rate / period << " Hz, " << cents
                                      << " cents off";
  }
}

}  // namespace
