// XM writer: a FastTracker 2 extended module held in memory and packed into the file's bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

constexpr int kKeyOff = 97;  // note byte of a key-off; 1..96 are C-0..B-7, C-4 is 49

// One cell of a pattern; 0 in a field means "nothing there" (as in the file).
struct Cell {
  std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
  bool Empty() const { return (note | instrument | volume | effect | param) == 0; }
};

struct Pattern {
  int rows = 64;
  std::vector<Cell> cells;  // rows x channels, row-major
  Pattern(int rowCount, int channels) : rows(rowCount), cells(std::size_t(rowCount) * channels) {}
  Cell& At(int row, int channel, int channels) { return cells[std::size_t(row) * channels + channel]; }
};

struct EnvelopePoint {
  std::uint16_t tick, value;
};

struct Envelope {
  std::vector<EnvelopePoint> points;  // up to 12; empty: off
  int sustain = -1;                   // point index, -1: none
  int loopStart = -1, loopEnd = -1;   // point indices, -1: no loop
};

// Sample data is kept as 16-bit values; `bits16` false stores the top 8 bits.
struct Sample {
  std::string name;
  std::vector<std::int16_t> data;
  bool bits16 = true;
  std::uint32_t loopStart = 0, loopLength = 0;  // in sample frames; length 0: no loop
  bool pingPong = false;
  int volume = 64, finetune = 0, panning = 128, relativeNote = 0;
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;  // at least one
  std::uint8_t sampleMap[96] = {};  // 0-based sample index for notes 1..96
  Envelope volumeEnvelope, panningEnvelope;
  int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  int fadeout = 0;
};

struct Module {
  std::string name;
  int channels = 8;
  int speed = 6, bpm = 125;
  int restart = 0;
  bool linear = true;
  std::vector<int> orders;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
};

// Packs the module into XM 1.04 bytes. Returns false with a reason in `error` when the module
// breaks a rule that one of the players would trip over (sizes, ranges, order entries).
bool Pack(const Module& module, std::vector<std::uint8_t>& out, std::string& error);

// Packs and writes to `path`; false with a line on standard error on failure.
bool Save(const Module& module, const std::string& path);

}  // namespace xm
