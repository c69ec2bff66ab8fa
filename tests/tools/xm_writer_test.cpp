// The XM writer, checked through libxmp: header fields, delta-coded samples, packed patterns, pitch.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datagen/synth.h"
#include "datagen/xm.h"

namespace {

struct Loaded {
  xmp_context ctx = xmp_create_context();
  bool ok = false;
  explicit Loaded(const std::vector<std::uint8_t>& bytes) {
    ok = xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())) == 0;
  }
  ~Loaded() {
    if (ok) xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
  const xmp_module& Mod() {
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    return *mi.mod;
  }
};

std::vector<std::uint8_t> Packed(const xm::Module& m) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(xm::Pack(m, bytes, error)) << error;
  return bytes;
}

xm::Instrument OneSample(xm::Sample s) {
  xm::Instrument in;
  in.name = "test";
  in.samples.push_back(std::move(s));
  return in;
}

xm::Sample Ramp(bool bits16, int frames, int loopStart, int loopLength) {
  xm::Sample s;
  s.name = "ramp";
  s.bits16 = bits16;
  for (int i = 0; i < frames; ++i) s.data.push_back(std::int16_t((i * 7919) % 65536 - 32768));
  s.loopStart = std::uint32_t(loopStart);
  s.loopLength = std::uint32_t(loopLength);
  return s;
}

xm::Module Small() {
  xm::Module m;
  m.name = "small";
  m.channels = 6;
  m.speed = 5;
  m.bpm = 140;
  m.patterns = {xm::Pattern(16, 6), xm::Pattern(7, 6), xm::Pattern(256, 6)};
  m.orders = {0, 2, 1, 1, 0};
  m.restart = 3;
  xm::Instrument two = OneSample(Ramp(true, 300, 100, 150));
  two.samples.push_back(Ramp(false, 200, 0, 0));
  for (int n = 48; n < 96; ++n) two.sampleMap[n] = 1;
  m.instruments = {OneSample(Ramp(false, 64, 8, 56)), two};
  return m;
}

TEST(XmWriter, LibxmpReadsTheHeaderAndSamplesWritten) {
  const xm::Module m = Small();
  Loaded x(Packed(m));
  ASSERT_TRUE(x.ok);
  const xmp_module& mod = x.Mod();
  EXPECT_EQ(mod.chn, 6);
  EXPECT_EQ(mod.pat, 3 + 1);  // libxmp appends a blank pattern of its own
  EXPECT_EQ(mod.len, 5);
  EXPECT_EQ(mod.rst, 3);
  EXPECT_EQ(mod.ins, 2);
  EXPECT_EQ(mod.smp, 3);
  EXPECT_EQ(mod.spd, 5);
  EXPECT_EQ(mod.bpm, 140);
  EXPECT_EQ(std::string(mod.name), "small");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(mod.xxo[i], m.orders[std::size_t(i)]) << "order " << i;
  EXPECT_EQ(mod.xxp[2]->rows, 256);
  EXPECT_EQ(mod.xxp[1]->rows, 7);

  // The delta coding decodes back to the values written (8-bit ones keep their top byte).
  const xm::Sample* written[3] = {&m.instruments[0].samples[0], &m.instruments[1].samples[0],
                                  &m.instruments[1].samples[1]};
  for (int i = 0; i < 3; ++i) {
    const xm::Sample& s = *written[i];
    const xmp_sample& r = mod.xxs[i];
    SCOPED_TRACE("sample " + std::to_string(i));
    ASSERT_EQ(r.len, int(s.data.size()));
    EXPECT_EQ((r.flg & XMP_SAMPLE_16BIT) != 0, s.bits16);
    EXPECT_EQ((r.flg & XMP_SAMPLE_LOOP) != 0, s.loopLength != 0);
    if (s.loopLength) {
      EXPECT_EQ(r.lps, int(s.loopStart));
      EXPECT_EQ(r.lpe, int(s.loopStart + s.loopLength));
    }
    // libxmp may rewrite the frames after a loop's end for its interpolation.
    const int checked = s.loopLength ? r.lpe : r.len;
    for (int k = 0; k < checked; ++k) {
      const int got = s.bits16 ? reinterpret_cast<const std::int16_t*>(r.data)[k]
                               : reinterpret_cast<const std::int8_t*>(r.data)[k];
      const int want = s.bits16 ? s.data[std::size_t(k)] : s.data[std::size_t(k)] >> 8;
      ASSERT_EQ(got, want) << "frame " << k;
    }
  }
  // The second instrument's upper notes use its second sample.
  EXPECT_EQ(mod.xxi[1].map[60].ins, 1);
  EXPECT_EQ(mod.xxi[1].map[20].ins, 0);
}

TEST(XmWriter, EveryCellFieldCombinationReadsBack) {
  // 32 cells: cell k holds exactly the fields named by the bits of k (note, instrument,
  // volume, effect, parameter), so every packing mask occurs, the empty cell and the full
  // five-byte cell included.
  xm::Module m;
  m.channels = 4;
  m.speed = 6;
  m.bpm = 125;
  m.patterns = {xm::Pattern(8, 4)};
  m.orders = {0};
  m.instruments = {OneSample(Ramp(true, 64, 0, 0)), OneSample(Ramp(true, 64, 0, 0))};
  const std::uint8_t effects[4] = {0x01, 0x04, 0x0a, 0x0c};
  for (int k = 0; k < 32; ++k) {
    xm::Cell& c = m.patterns[0].At(k / 4, k % 4, 4);
    if (k & 1) c.note = std::uint8_t(k == 1 ? xm::kKeyOff : 1 + (k * 11) % 96);
    if (k & 2) c.instrument = std::uint8_t(1 + k % 2);
    if (k & 4) c.volume = std::uint8_t(0x10 + (k * 5) % 65);
    if (k & 8) c.effect = effects[k % 4];
    if (k & 16) c.param = std::uint8_t(0x10 + k);
  }
  Loaded x(Packed(m));
  ASSERT_TRUE(x.ok);
  const xmp_module& mod = x.Mod();
  for (int k = 0; k < 32; ++k) {
    const xm::Cell& c = m.patterns[0].At(k / 4, k % 4, 4);
    const xmp_event& e = mod.xxt[mod.xxp[0]->index[k % 4]]->event[k / 4];
    SCOPED_TRACE("cell " + std::to_string(k));
    // libxmp numbers notes from C-0 = 13 and keeps key-off as its own code; set-volume
    // entries 10h..50h become volumes 1..65.
    const int note = c.note == xm::kKeyOff ? XMP_KEY_OFF : c.note ? c.note + 12 : 0;
    EXPECT_EQ(e.note, note);
    EXPECT_EQ(e.ins, c.instrument);
    EXPECT_EQ(e.vol, c.volume ? c.volume - 0x0f : 0);
    EXPECT_EQ(e.fxt, c.effect);
    EXPECT_EQ(e.fxp, c.param);
  }
}

TEST(XmWriter, RefusesWhatAPlayerWouldTripOver) {
  struct Case {
    const char* name;
    void (*spoil)(xm::Module&);
  };
  const Case cases[] = {
      {"odd channel count", [](xm::Module& m) { m.channels = 5; }},
      {"pattern of no rows", [](xm::Module& m) { m.patterns[1].rows = 0; m.patterns[1].cells.clear(); }},
      {"order naming a missing pattern", [](xm::Module& m) { m.orders.push_back(3); }},
      {"restart past the song", [](xm::Module& m) { m.restart = 5; }},
      {"no orders", [](xm::Module& m) { m.orders.clear(); m.restart = 0; }},
      {"speed 32", [](xm::Module& m) { m.speed = 32; }},
      {"loop past the sample", [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 57; }},
      {"instrument without samples", [](xm::Module& m) { m.instruments[0].samples.clear(); }},
      {"sample map past the samples", [](xm::Module& m) { m.instruments[0].sampleMap[3] = 1; }},
      {"13 envelope points", [](xm::Module& m) {
         for (std::uint16_t i = 0; i < 13; ++i) m.instruments[0].volumeEnvelope.points.push_back({i, 10});
       }},
      {"note byte 98", [](xm::Module& m) { m.patterns[0].cells[0].note = 98; }},
  };
  for (const Case& c : cases) {
    xm::Module m = Small();
    c.spoil(m);
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(xm::Pack(m, bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// Upward zero crossings, interpolated between samples, over the span: the mean frequency.
double MeasuredFrequency(const std::vector<float>& wave, int rate) {
  double first = -1, last = -1;
  int count = 0;
  for (std::size_t i = 1; i < wave.size(); ++i) {
    if (wave[i - 1] < 0 && wave[i] >= 0) {
      const double t = double(i - 1) + wave[i - 1] / (wave[i - 1] - wave[i]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  return count > 1 ? (count - 1) * rate / (last - first) : 0;
}

// Plays one note of a looped sine for 1.5 s through libxmp and measures it.
double RenderedPitch(const xm::Sample& sine, int note) {
  xm::Module m;
  m.channels = 2;
  m.speed = 6;
  m.bpm = 125;
  m.patterns = {xm::Pattern(64, 2)};
  m.orders = {0};
  m.instruments = {OneSample(sine)};
  m.patterns[0].At(0, 0, 2) = {std::uint8_t(note), 1, 0, 0, 0};
  Loaded x(Packed(m));
  EXPECT_TRUE(x.ok);
  const int rate = 48000;
  xmp_start_player(x.ctx, rate, XMP_FORMAT_MONO);
  std::vector<float> wave;
  while (wave.size() < std::size_t(rate * 3 / 2)) {
    xmp_play_frame(x.ctx);
    xmp_frame_info fi;
    xmp_get_frame_info(x.ctx, &fi);
    const auto* pcm = static_cast<const std::int16_t*>(fi.buffer);
    wave.insert(wave.end(), pcm, pcm + fi.buffer_size / 2);
  }
  xmp_end_player(x.ctx);
  wave.erase(wave.begin(), wave.begin() + rate / 5);  // past the onset
  return MeasuredFrequency(wave, rate);
}

TEST(XmWriter, ASustainedNoteSoundsThePitchAskedFor) {
  // A sine made at the synth's rate around its nominal note; `offset` semitones of content
  // pitch away from the nominal one drive the relative note and the finetune.
  struct Case {
    int nominal, note;
    double offset;
    double hz;  // equal temperament from A-4 = 440 Hz
  };
  const Case cases[] = {
      {49, 49, 0.0, 261.6256},   // C-4 as made
      {49, 58, 0.0, 440.0},      // A-4 from a C-4 sample
      {37, 29, 0.0, 82.4069},    // E-2, well below
      {61, 80, 0.0, 1567.9817},  // G-5 + an octave: G-6
      {49, 49, -0.5, 261.6256},  // content a quarter tone flat: finetune 64 puts it right
      {49, 55, 7.0, 369.9944},   // content a fifth sharp: relative note 17
  };
  for (const Case& c : cases) {
    const double content = synth::NoteFrequency(c.nominal) * std::pow(2.0, c.offset / 12);
    const synth::LoopFit fit = synth::FitLoop(content, 30);
    const std::vector<double> wave = synth::RenderPartials({{fit.cycles, 1.0}}, 0, fit.length);
    const xm::Sample s = synth::MakeSample("sine", wave, fit.Frequency(), c.nominal, 0.8, 0,
                                           std::uint32_t(fit.length));
    const double got = RenderedPitch(s, c.note);
    const double cents = 1200 * std::log2(got / c.hz);
    EXPECT_LT(std::fabs(cents), 2.0) << "note " << c.note << " from nominal " << c.nominal << ": " << got
                                     << " Hz, " << cents << " cents off (relative note " << s.relativeNote
                                     << ", finetune " << s.finetune << ")";
  }
}

}  // namespace
