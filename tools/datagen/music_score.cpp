// The score's tools: note and chord text, the band's accompaniment, and the cut into patterns.
#include "music_score.h"

#include "music_band.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace score {
namespace {

// Turns chord charts and melodies written as text into cells of a row-by-channel grid, then cuts
// that grid into patterns. Play parses the chords, lays the accompaniment bar by bar and then
// walks the lead melody; Line does the same for a melody on its own. Both write through Note, Off
// and Effect, which drop rows outside the grid, so a passage may run over its edge. Pitch classes
// count from C = 0, while notes are 1-based. Split copies the cells, so it must come after the
// writing.
constexpr int kEffectTonePorta = 0x3;

struct Chord {
  int root = 0;             // pitch class
  std::vector<int> tones;   // pitch classes, root first
};

// Moves `at` past the letter and one accidental, so the caller can read on from there. The letter
// must be A to G, as it indexes the table.
int PitchClass(const std::string& s, std::size_t& at) {
  static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  int pc = kLetters[std::toupper(s[at]) - 'A'];
  ++at;
  if (at < s.size() && s[at] == '#') { ++pc; ++at; }
  else if (at < s.size() && s[at] == 'b') { --pc; ++at; }
  // Adding 12 first keeps Cb in range: 0 - 1 becomes 11.
  return (pc + 12) % 12;
}

// Harmonic minor on the same tonic: the third and the sixth come down, the leading note stays.
int MinorPitch(int pc) { return pc == 4 ? 3 : pc == 9 ? 8 : pc; }

// The minor change comes before the transposition, because its tests count from a tonic of C. "Dm"
// with key 2 gives root 4 and tones 4, 7, 11.
Chord ParseChord(const std::string& text, int key, bool minor) {
  std::size_t at = 0;
  int root = PitchClass(text, at);
  std::string kind = text.substr(at);
  if (minor) {
    // The tonic and subdominant turn minor; the dominant keeps its major third.
    if ((root == 0 || root == 5) && (kind.empty() || kind == "7")) kind = kind.empty() ? "m" : "m7";
    root = MinorPitch(root);
  }
  static const std::map<std::string, std::vector<int>> kKinds = {
      {"", {0, 4, 7}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"dim", {0, 3, 6}}, {"6", {0, 4, 7, 9}}};
  Chord c;
  c.root = (root + key) % 12;
  // A kind that is not in the table makes at() throw.
  for (int i : kKinds.at(kind)) c.tones.push_back((c.root + i) % 12);
  return c;
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Only a bar line standing alone between spaces is dropped; "C|Dm" would stay one token.
  for (std::string t; in >> t;)
    if (t != "|") out.push_back(t);
  return out;
}

struct Event {
  int note, eighths;  // note 0: rest
};

std::vector<Event> ParseLine(const std::string& text, int key, bool minor) {
  std::vector<Event> out;
  for (const std::string& t : Tokens(text)) {
    // Without a colon, substr takes the whole token and the note lasts one eighth.
    const std::size_t colon = t.find(':');
    const std::string name = t.substr(0, colon);
    const int eighths = colon == std::string::npos ? 1 : std::stoi(t.substr(colon + 1));
    int note = ParseNote(name);
    // Lowered before the key is added, since MinorPitch expects a tonic of C. E5 is 65, becomes 64
    // in minor, and 66 with key 2.
    if (note && minor) {
      const int pc = (note - 1) % 12;
      note += MinorPitch(pc) - pc;
    }
    // A rest must stay 0, so the key is added to real notes only.
    out.push_back({note ? note + key : 0, eighths});
  }
  return out;
}

// The chord's tones spread over one octave from `low`, the fifth left out of a four-note chord.
std::vector<int> Voicing(const Chord& c, int low) {
  std::vector<int> notes;
  for (std::size_t i = 0; i < c.tones.size(); ++i) {
    // Each four-note kind in the table has a fifth, so dropping it leaves three notes for the
    // three chord channels.
    if (c.tones.size() > 3 && (c.tones[i] - c.root + 12) % 12 == 7) continue;
    // Takes the first note at or above `low` with this pitch class. From 54, a C chord gives 61,
    // 65, 56: in chord order, not sorted by pitch.
    notes.push_back(low + (c.tones[i] - (low - 1) % 12 + 12) % 12);
  }
  return notes;
}

// Bass notes live from E-1 to D#-2.
int BassNote(int pc) { return 17 + (pc - 4 + 12) % 12; }

// Looks for a chord tone three to nine semitones below the note, nearest first. E5 (65) over a C
// chord skips 62 and takes 61, the C below.
int Harmony(const Chord& c, int note) {
  for (int n = note - 3; n > note - 10; --n)
    if (std::find(c.tones.begin(), c.tones.end(), (n - 1) % 12) != c.tones.end()) return n;
  return note - 5;
}

bool Released(int instrument) {
  // Instruments with a sustain envelope stop at a key-off; the plucked and struck ones ring on
  // (a key-off would silence them at once).
  return instrument == band::kAccordion || instrument == band::kClarinet || instrument == band::kTuba ||
         instrument == band::kViolin;
}

}  // namespace

// C#5 gives 5 * 12 + 1 + 1 = 62. The octave digits are required: std::stoi throws without them.
int ParseNote(const std::string& name) {
  if (name.empty() || name == "r") return 0;
  std::size_t at = 0;
  const int pc = PitchClass(name, at);
  int octave = std::stoi(name.substr(at));
  // B#/Cb cross the octave line the way they sound.
  if (name[0] == 'C' && name.size() > 1 && name[1] == 'b') --octave;
  // B#4 has pitch class 0, so it needs octave 5 to reach 61, the same note as C5. Cb5 goes the
  // other way and gives 60.
  if (name[0] == 'B' && name.size() > 1 && name[1] == '#') ++octave;
  return octave * 12 + pc + 1;
}

// Replaces note, instrument and volume but leaves the cell's effect alone. A note of 0 is clamped
// to 1, so rests must go through Off instead.
void Grid::Note(int row, int channel, int note, int instrument, int volume) {
  if (row < 0 || row >= rows_) return;
  xm::Cell& c = At(row, channel);
  c.note = std::uint8_t(std::clamp(note, 1, 96));
  c.instrument = std::uint8_t(instrument);
  // The volume column holds 0x10 to 0x50 for volumes 0 to 64, and 0 means it is empty. Volume 40
  // is stored as 0x38.
  c.volume = volume < 0 ? 0 : std::uint8_t(0x10 + std::min(volume, 64));
}

void Grid::Off(int row, int channel) {
  if (row < 0 || row >= rows_) return;
  xm::Cell& c = At(row, channel);
  // A note already in the cell wins, and a later Note replaces a key-off, so the order of the two
  // calls doesn't matter.
  if (!c.note) c.note = xm::kKeyOff;
}

void Grid::Effect(int row, int channel, int type, int param) {
  if (row < 0 || row >= rows_) return;
  At(row, channel).effect = std::uint8_t(type);
  At(row, channel).param = std::uint8_t(param);
}

void Grid::Split(const std::vector<int>& cuts, int longest, int restartRow, xm::Module& module,
                 int& restartOrder) const {
  std::vector<int> starts;
  // Adding both ends makes the sections cover the whole grid. Cuts must lie within 0..rows_,
  // because they become offsets into cells_.
  std::vector<int> sorted = cuts;
  sorted.push_back(0);
  sorted.push_back(rows_);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Each section starts its own count of `longest` rows, which must be positive. With 200 rows, a
  // cut at 100 and `longest` 64, patterns start at 0, 64, 100 and 164.
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    for (int r = sorted[i]; r < sorted[i + 1]; r += longest) starts.push_back(r);
  // An end mark, so the last pattern gets its length like the others.
  starts.push_back(rows_);

  module.channels = kChannels;
  module.patterns.clear();
  module.orders.clear();
  restartOrder = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const int rows = std::min(starts[i + 1] - starts[i], longest);
    xm::Pattern p(rows, kChannels);
    std::copy(cells_.begin() + std::ptrdiff_t(starts[i]) * kChannels,
              cells_.begin() + std::ptrdiff_t(starts[i] + rows) * kChannels, p.cells.begin());
    int index = -1;
    for (std::size_t k = 0; k < module.patterns.size(); ++k) {
      const xm::Pattern& q = module.patterns[k];
      // The row counts are compared first, since std::equal reads as many cells from p as q has.
      if (q.rows == p.rows &&
          std::equal(q.cells.begin(), q.cells.end(), p.cells.begin(), [](const xm::Cell& a, const xm::Cell& b) {
            return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume &&
                   a.effect == b.effect && a.param == b.param;
          }))
        index = int(k);
    }
    if (index < 0) {
      index = int(module.patterns.size());
      module.patterns.push_back(std::move(p));
    }
    // This is a position in the order list, not a pattern number, so it is taken before the push.
    if (starts[i] == restartRow) restartOrder = int(module.orders.size());
    module.orders.push_back(index);
  }
}

void Line(Grid& grid, int row, int channel, int instrument, const std::string& melody, int key, int volume,
          int eighthRows) {
  // The cursor advances even when a note falls outside the grid, so the rest of the line keeps its
  // timing.
  int at = row;
  for (const Event& e : ParseLine(melody, key, false)) {
    if (e.note) grid.Note(at, channel, e.note, instrument, volume);
    else grid.Off(at, channel);
    at += e.eighths * eighthRows;
  }
}

void Play(Grid& g, const Part& p) {
  const std::vector<std::string> chordText = Tokens(p.chords);
  std::vector<Chord> chords;
  for (const std::string& t : chordText) chords.push_back(ParseChord(t, p.key, p.minor));
  // Multiplies before dividing so that rounding doesn't add up: with 10 rows a bar, the eighths
  // fall on rows 0, 2, 5 and 7.
  auto rowOf = [&](int eighth) { return p.start + eighth * p.barRows / 4; };
  const int beat2 = p.barRows / 2, off1 = p.barRows / 4, off2 = (3 * p.barRows) / 4;
  const int chordChannels[3] = {kChord1, kChord2, kChord3};

  // A chart shorter than the passage repeats. With no chords the band is silent, but the lead
  // below still plays.
  for (int bar = 0; bar < p.bars && !chords.empty(); ++bar) {
    const Chord& c = chords[std::size_t(bar) % chords.size()];
    const int r0 = p.start + bar * p.barRows;
    const std::vector<int> voicing = Voicing(c, 54);
    const int root = BassNote(c.root) + p.bassShift;
    const int fifthPc = (c.root + 7) % 12;
    // The fifth lands seven semitones above the root or five below it: for C the root is 25 and
    // the fifth 20.
    int fifth = BassNote(fifthPc) + p.bassShift;
    if (fifth > root + 7) fifth -= 12;

    auto chordAt = [&](int row, int hold, int volume) {
      if (!p.chordInstrument) return;
      for (std::size_t i = 0; i < voicing.size() && i < 3; ++i) {
        g.Note(row, chordChannels[i], voicing[i], p.chordInstrument, volume);
        if (Released(p.chordInstrument)) g.Off(row + hold, chordChannels[i]);
      }
    };
    auto bassAt = [&](int row, int note, int hold) {
      if (!p.bassInstrument) return;
      g.Note(row, kBassCh, note, p.bassInstrument, p.bassVolume);
      if (Released(p.bassInstrument)) g.Off(row + hold, kBassCh);
    };

    switch (p.feel) {
      case Feel::kHumppa:
      case Feel::kMachine: {
        // At the end of a four-bar phrase the bass leads into a new chord from a semitone below.
        int second = fifth;
        const Chord& next = chords[std::size_t(bar + 1) % chords.size()];
        // A new chord on G (20) is approached from 19. The last bar is left out because no bar of
        // this passage follows it.
        if (bar % 4 == 3 && bar + 1 < p.bars && next.root != c.root) second = BassNote(next.root) + p.bassShift - 1;
        // In a 12-row bar the bass beats fall on rows 0 and 6, so a hold of 4 leaves two rows of
        // gap before the next.
        bassAt(r0, root, 4);
        bassAt(r0 + beat2, second, 4);
        chordAt(r0 + off1, 2, p.chordVolume);
        chordAt(r0 + off2, 2, p.chordVolume);
        if (p.drums) {
          g.Note(r0, kKickCh, 49, band::kKick, 50);
          g.Note(r0 + beat2, kKickCh, 49, band::kKick, 46);
          g.Note(r0 + off1, kSnareCh, 49, band::kSnare, 34);
          g.Note(r0 + off2, kSnareCh, 49, band::kSnare, 38);
        }
        if (p.hat) {
          g.Note(r0 + off1, kHatCh, 49, band::kHiHat, 24);
          g.Note(r0 + off2, kHatCh, 49, band::kHiHat, 28);
        }
        if (p.feel == Feel::kMachine)
          for (int e = 0; e < 4; ++e) g.Note(r0 + e * p.barRows / 4, kExtraCh, e % 2 ? 56 : 61, band::kBlock, e ? 22 : 32);
        // The eighth bar of a phrase ends in a snare fill, growing into the next one.
        if (p.drums && bar % 8 == 7) {
          // With 12 rows the hits fall on rows 6, 8, 10 and 11, at volumes 30, 36, 42 and 48. The
          // off-beat hit on row 9 stays between them.
          const int fill[4] = {beat2, beat2 + p.barRows / 6, beat2 + 2 * p.barRows / 6, p.barRows - 1};
          for (int i = 0; i < 4; ++i) g.Note(r0 + fill[i], kSnareCh, 49, band::kSnare, 30 + 6 * i);
        }
        break;
      }
      case Feel::kStopTime:
        bassAt(r0, root, 5);
        chordAt(r0, 4, p.chordVolume + 6);
        if (p.drums) {
          g.Note(r0, kKickCh, 49, band::kKick, 64);
          g.Note(r0, kSnareCh, 49, band::kSnare, 40);
        }
        break;
      case Feel::kHalfTime:
        // The key-off comes two rows before the next bar, so repeated bass notes are heard apart.
        bassAt(r0, root, p.barRows - 2);
        chordAt(r0, p.barRows - 1, p.chordVolume);
        if (p.drums) g.Note(r0, kKickCh, 49, band::kKick, 44);
        if (p.hat) {
          g.Note(r0 + off1, kHatCh, 49, band::kHiHat, 20);
          g.Note(r0 + off2, kHatCh, 49, band::kHiHat, 16);
        }
        break;
    }
  }

  if (!p.lead) return;
  int eighth = 0;
  int previous = 0;
  for (const Event& e : ParseLine(p.melody, p.key, p.minor)) {
    // `end` is the row where the next event starts, computed the same way, so events meet without
    // gaps or overlaps.
    const int row = rowOf(eighth), end = rowOf(eighth + e.eighths);
    if (!e.note) {
      g.Off(row, p.leadChannel);
      if (p.lead2) g.Off(row, kLead2);
    } else {
      const int note = e.note + p.leadShift;
      g.Note(row, p.leadChannel, note, p.lead, p.leadVolume);
      // The first note and a note after a rest have nothing to glide from and are struck plainly.
      // A cell holds one effect, so a gliding note gets no arpeggio.
      if (p.slide && previous) {
        // The glide runs through the note's rows: 3xx starts it, 300 keeps it going.
        g.Effect(row, p.leadChannel, kEffectTonePorta, 0x0a);
        for (int r = row + 1; r < end; ++r) g.Effect(r, p.leadChannel, kEffectTonePorta, 0);
      }
      else if (p.arpeggio)
        for (int r = row; r < end; ++r) g.Effect(r, p.leadChannel, 0, p.arpeggio);
      // The key-off takes the note's last row, which separates it from the next one. Notes under
      // three rows are left whole, as they would lose too much.
      if (!p.legato && end - row >= 3 && Released(p.lead)) g.Off(end - 1, p.leadChannel);
      if (p.lead2) {
        const int bar = std::min(eighth / 4, int(chords.size()) - 1);
        // The empty test must come before the lookup, since `bar` is -1 when there are no chords.
        const int h = chords.empty() ? note - 4 : Harmony(chords[std::size_t(bar)], note);
        g.Note(row, kLead2, h, p.lead2, p.lead2Volume);
        if (!p.legato && end - row >= 3 && Released(p.lead2)) g.Off(end - 1, kLead2);
      }
    }
    previous = e.note;
    eighth += e.eighths;
  }
}

}  // namespace score
