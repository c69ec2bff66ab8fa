// The score's tools: a grid of rows x channels, melodies and chord charts written as text, and the
// humppa's accompaniment (bass on the beats, chords and snare on the off-beats) laid into it.
#pragma once
#include <string>
#include <vector>

#include "xm.h"

namespace score {

// Channels of the band.
enum : int { kLead, kLead2, kChord1, kChord2, kChord3, kBassCh, kKickCh, kSnareCh, kHatCh, kExtraCh, kChannels };

class Grid {
public:
  explicit Grid(int rows) : rows_(rows), cells_(std::size_t(rows) * kChannels) {}
  int Rows() const { return rows_; }
  xm::Cell& At(int row, int channel) { return cells_[std::size_t(row) * kChannels + channel]; }
  // A note (1..96) with an instrument and a volume 0..64 (-1: the sample's own).
  void Note(int row, int channel, int note, int instrument, int volume = -1);
  void Off(int row, int channel);
  void Effect(int row, int channel, int type, int param);
  // Cuts the grid into patterns at the given rows (and at most every `longest` rows), sharing
  // patterns that repeat; returns the order list. `restartRow` must be a cut: its order
  // index goes to `restartOrder`.
  void Split(const std::vector<int>& cuts, int longest, int restartRow, xm::Module& module, int& restartOrder) const;

private:
  int rows_;
  std::vector<xm::Cell> cells_;
};

// "C#5" -> 1-based XM note; "r" -> 0 (rest).
int ParseNote(const std::string& name);

// How the band plays a passage.
enum class Feel {
  kHumppa,    // bass on the beats, chords and snare on the off-beats
  kStopTime,  // everybody on the first beat only: room for the lead's gestures
  kHalfTime,  // held chords, bass on the first beat, brushes
  kMachine,   // humppa with a woodblock on every eighth
};

struct Part {
  int start = 0, bars = 0, barRows = 12;
  std::string chords;  // one chord a bar, written in C: "C", "Dm", "G7", "F#dim", "C7"; '|' ignored
  std::string melody;  // "E5 E5 G5:2 r" in eighths (":n" n eighths), written in C; '|' ignored
  int key = 0;         // semitones up from C for everything
  bool minor = false;  // writes the passage in the tonic's harmonic minor
  int lead = 0, leadShift = 0, leadVolume = 56, leadChannel = kLead;
  int arpeggio = 0;                 // effect 0 parameter on every lead note (0: none)
  int lead2 = 0, lead2Volume = 30;  // harmony a chord tone below the lead
  int chordInstrument = 0, chordVolume = 40;
  int bassInstrument = 0, bassShift = 0, bassVolume = 56;
  bool drums = true, hat = false, legato = false, slide = false;
  Feel feel = Feel::kHumppa;
};

// Lays a passage into the grid.
void Play(Grid& grid, const Part& part);

// A short line on its own (pick-ups, fills): notes of `eighthRows` rows from `row`, key-offs at rests.
void Line(Grid& grid, int row, int channel, int instrument, const std::string& melody, int key, int volume,
          int eighthRows = 3);

}  // namespace score

// The whole module: the band and the composition.
xm::Module ComposeHumppa();
