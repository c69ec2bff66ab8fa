// The show's music: a humppa for a silent film, one section a scene, written into humppa.xm.
#include "music.h"

#include <sstream>

#include "music_band.h"
#include "music_score.h"

namespace {

using score::Feel;
using score::Part;
using namespace band;

// Rows of the show's tick (speed 3 at 180 BPM: a row is 1/24 s) where the scenes begin, and
// the end of the show.
constexpr int kIntro = 0, kPictures = 51, kJourney = 291, kGestures = 541, kGestures2 = 781,
              kGestures3 = 941, kCow = 1061, kMachine = 1661, kPlasma = 2061, kCredits = 2361,
              kShowEnd = 2511, kLength = 2535;

// The tune everybody hums: da-da-da DAA, in C, in eighths.
const char* kThemeA1 = "E5 E5 G5 E5 | C5:2 r G4 | D5 D5 F5 D5 | B4:2 r G4 | C5 E5 G5 C6 | A5:2 F5 A5 | G5 F5 E5 D5 | C5:2 r G4";
const char* kThemeA2 = "E5 E5 G5 E5 | A#5:2 G5 E5 | A5 A5 C6 A5 | F5:2 r A5 | G5 E5 C5 E5 | D5 F5 B4 D5 | G4 B4 D5 F5 | E5:2 C5:2";
const char* kChordsA1 = "C C G7 G7 C F G7 C";
const char* kChordsA2 = "C C7 F F C G7 G7 C";

// The journey's tune, in G.
const char* kThemeB = "B4:2 D5:2 | G5:3 F#5 | A5 F#5 D5 F#5 | A5:2 r A5 | C6 A5 F#5 D5 | C5 B4 A4 F#4 | G4 B4 D5 G5 | B5:2 r D5 | "
                      "E5 G5 C6 G5 | E5:2 C5 E5 | D5 G5 B5 G5 | D5:2 B4 D5 | C5 D5 F#5 A5 | C6 A5 F#5 D5 | G5 D5 B4 D5 | G5:3 r";
const char* kChordsB = "G G D7 D7 D7 D7 G G C C G G D7 D7 G G";

// The cow's line for the tuba, in C, under the same chords as the tune.
const char* kCowLine = "C4:2 E4:2 | G4:4 | F4:2 D4:2 | B3:4 | C4 E4 G4:2 | A4:4 | B3:2 D4:2 | C4:4 | "
                       "E4:2 G4:2 | A#4:4 | A4:2 F4:2 | C4:4 | E4:2 G4:2 | F4:2 D4:2 | B3:2 G3:2 | C4:4";

std::string Join(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* p : parts) (out += p) += " ";
  return out;
}

// The same line at `factor` times the length of every note.
std::string Stretch(const std::string& line, int factor) {
  std::istringstream in(line);
  std::string out;
  for (std::string t; in >> t;) {
    if (t == "|") continue;
    const std::size_t colon = t.find(':');
    const int n = colon == std::string::npos ? 1 : std::stoi(t.substr(colon + 1));
    out += t.substr(0, colon) + ":" + std::to_string(n * factor) + " ";
  }
  return out;
}

Part Band(int start, int bars, const std::string& chords, const std::string& melody, int key) {
  Part p;
  p.start = start;
  p.bars = bars;
  p.chords = chords;
  p.melody = melody;
  p.key = key;
  p.lead = kClarinet;
  p.chordInstrument = kAccordion;
  p.bassInstrument = kTuba;
  return p;
}

void Compose(score::Grid& g) {
  using score::Play;
  const std::string themeA = Join({kThemeA1, kThemeA2});
  const std::string chordsA = Join({kChordsA1, kChordsA2});

  // Tunnel: the band strikes up on the dominant, the drums join, the clarinet's pick-up.
  Part intro = Band(kIntro, 2, "G7 G7", "", 0);
  intro.lead = 0;
  intro.drums = false;
  Play(g, intro);
  intro.start = kIntro + 24;
  intro.drums = true;
  Play(g, intro);
  score::Line(g, 48, score::kLead, kClarinet, "G4", 0, 56);

  // Opening pictures: the tune on the clarinet, then a turn towards G.
  Part pictures = Band(kPictures, 20, chordsA + " C A7 D7 D7",
                       themeA + " C6 B5 A5 G5 | C#5:2 E5 A5 | F#5 A5 C6 A5 | F#5:2 E5 D5", 0);
  pictures.hat = true;
  Play(g, pictures);

  // Father's journey: banjo and double bass, the accordion in musette with the clarinet below.
  Part journey = Band(kJourney, 20, Join({kChordsB, "G G D7 G"}),
                      Join({kThemeB, "B5 B5 D6 B5 | G5:2 r D5 | A5 A5 C6 A5 | G5:2 r r"}), 0);
  journey.lead = kAccordion;
  journey.lead2 = kClarinet;
  journey.chordInstrument = kBanjo;
  journey.chordVolume = 44;
  journey.bassInstrument = kBass;
  Play(g, journey);
  // A 10-row break: a snare roll and a tuba run up to the dominant of F.
  for (int r = 0; r < 10; ++r) g.Note(kGestures - 10 + r, score::kSnareCh, 49, kSnare, 14 + 3 * r);
  score::Line(g, kGestures - 10, score::kBassCh, kTuba, "C2:1 E2:1 G2:1 A#2:1 r", 0, 52, 2);
  score::Line(g, kGestures - 3, score::kLead, kViolin, "C5", 0, 50);

  // Gestures, first loop: the tune in F on the violin, the accordion a third below.
  Part gestures = Band(kGestures, 20, chordsA + " C E7 Am E7",
                       themeA + " E5 D5 C5 B4 | G#4:2 B4 E5 | C5 B4 A4 E4 | G#4:2 B4 E4", 5);
  gestures.lead = kViolin;
  gestures.lead2 = kAccordion;
  gestures.hat = true;
  Play(g, gestures);

  // Second loop: the tune turned to D minor on the musette.
  Part minor = Band(kGestures2, 13, Join({kChordsA1, "C C7 F F C"}), Join({kThemeA1, kThemeA2}), 2);
  minor.minor = true;
  minor.lead = kAccordion;
  minor.chordInstrument = kBanjo;
  minor.bassInstrument = kBass;
  minor.melody = Join({kThemeA1, "E5 E5 G5 E5 | A#5:2 G5 E5 | A5 A5 C6 A5 | F5:2 r A5 | E5:2 C5:2"});
  Play(g, minor);
  g.Note(kGestures3 - 4, score::kSnareCh, 49, kSnare, 44);
  g.Note(kGestures3 - 2, score::kSnareCh, 49, kSnare, 52);
  score::Line(g, kGestures3 - 3, score::kLead, kClarinet, "C5", 0, 56);

  // Third loop: stop-time, the band hits the first beats and the tune gestures in between.
  Part stops = Band(kGestures3, 8, kChordsA1, kThemeA1, 5);
  stops.feel = Feel::kStopTime;
  stops.lead2 = kAccordion;
  Play(g, stops);
  Part run = Band(kGestures3 + 96, 2, "G7 G7", "G4 B4 D5 F5 | G5 F5 D5 C5", 5);
  run.hat = true;
  Play(g, run);

  // The cow: the tuba sings the cow's line, sliding; the second time the clarinet has the
  // tune over it; the third time the whole band plays the tune in B flat.
  Part cow = Band(kCow, 16, chordsA, kCowLine, -2);
  cow.lead = kTuba;
  cow.leadShift = -12;
  cow.leadVolume = 64;
  cow.hat = true;
  cow.legato = true;
  cow.slide = true;
  cow.chordInstrument = kBanjo;
  cow.bassInstrument = kBass;
  cow.bassVolume = 44;
  Play(g, cow);
  cow.start += 192;
  Play(g, cow);
  Part over = Band(kCow + 192, 16, "", themeA, -2);
  over.leadChannel = score::kLead2;
  over.bassInstrument = 0;
  over.chordInstrument = 0;
  over.drums = false;
  over.leadVolume = 44;
  Play(g, over);
  Part cowTutti = Band(kCow + 384, 16, chordsA, themeA, -2);
  cowTutti.lead = kAccordion;
  cowTutti.lead2 = kClarinet;
  cowTutti.hat = true;
  Play(g, cowTutti);
  Part toMachine = Band(kCow + 576, 2, "E7 E7", "G#5 B5 D6 E6 | E6:2 r E5", 0);
  toMachine.hat = true;
  Play(g, toMachine);

  // The machine: ten-row bars, the tune in A minor ticking over a woodblock.
  Part machine = Band(kMachine, 16, chordsA, themeA, -3);
  machine.barRows = 10;
  machine.minor = true;
  machine.feel = Feel::kMachine;
  machine.hat = true;
  machine.lead = kAccordion;
  machine.chordInstrument = kBanjo;
  Play(g, machine);
  machine.start += 160;
  machine.lead = kClarinet;
  machine.lead2 = kAccordion;
  machine.chordInstrument = kAccordion;
  Play(g, machine);
  Part gears = Band(kMachine + 320, 8, "Am E7 Am E7 F E7 Am E7",
                    "A5:2 E5:2 | G#5:2 E5:2 | A5:2 C6:2 | B5:2 G#5:2 | A5:2 F5:2 | G#5:2 B5:2 | A5 E5 C5 A4 | B4 D5 E5 G4", 0);
  gears.barRows = 10;
  gears.feel = Feel::kMachine;
  gears.lead = kAccordion;
  gears.arpeggio = 0x0c;
  gears.chordInstrument = kBanjo;
  Play(g, gears);

  // Plasma: half time in E flat, the violin draws the tune out, then sings it at its pace.
  Part plasma = Band(kPlasma, 24, "C C C C G7 G7 G7 G7 C C F F G7 G7 C C " + std::string(kChordsA2),
                     Stretch(kThemeA1, 2) + kThemeA2, 3);
  plasma.feel = Feel::kHalfTime;
  plasma.lead = kViolin;
  plasma.legato = true;
  plasma.hat = true;
  plasma.bassInstrument = kBass;
  plasma.chordVolume = 28;
  plasma.leadVolume = 46;
  Play(g, plasma);
  Part turn = plasma;
  turn.start = kPlasma + 288;
  turn.bars = 1;
  turn.chords = "G7";
  turn.melody = "r:3 G4";
  turn.key = 0;
  turn.lead = kClarinet;
  Play(g, turn);

  // End credits: the tune once more, the turn home, a two-beat break and the final chord.
  Part credits = Band(kCredits, 11, Join({kChordsA1, "C G7 G7"}),
                      Join({kThemeA1, "G5 E5 C5 E5 | D5 F5 B4 D5 | G4 B4 D5 F5"}), 0);
  credits.lead = kAccordion;
  credits.lead2 = kClarinet;
  credits.hat = true;
  Play(g, credits);
  const int brk = kCredits + 132;
  g.Off(brk, score::kLead);
  g.Off(brk, score::kLead2);
  g.Note(brk, score::kSnareCh, 49, kSnare, 50);
  g.Note(brk + 3, score::kSnareCh, 49, kSnare, 56);
  const int last = kShowEnd - 12;  // the tonic lands a bar before the picture goes
  g.Note(last, score::kLead, score::ParseNote("C6"), kAccordion, 60);
  g.Note(last, score::kLead2, score::ParseNote("E5"), kClarinet, 44);
  g.Note(last, score::kChord1, score::ParseNote("G4"), kAccordion, 34);
  g.Note(last, score::kChord2, score::ParseNote("C5"), kAccordion, 34);
  g.Note(last, score::kChord3, score::ParseNote("E5"), kAccordion, 34);
  g.Note(last, score::kBassCh, score::ParseNote("C2"), kTuba, 60);
  g.Note(last, score::kKickCh, 49, kKick, 64);
  g.Note(last, score::kSnareCh, 49, kSnare, 56);
  g.Note(last, score::kExtraCh, score::ParseNote("C3"), kBanjo, 40);
  for (int ch : {score::kLead, score::kLead2, score::kChord1, score::kChord2, score::kChord3, score::kBassCh})
    g.Off(kShowEnd + 10, ch);
  // A cymbal marks each new picture, softly where the picture dreams.
  for (int row : {kPictures, kJourney, kGestures, kCow, kMachine, kCredits, last})
    g.Note(row, row == last ? score::kHatCh : score::kExtraCh, 49, kCrash, 50);
  g.Note(kPlasma, score::kExtraCh, 49, kCrash, 22);

  // After the show: the pick-up into the tune again, where the module starts over.
  score::Line(g, kLength - 3, score::kLead, kClarinet, "G4", 0, 56);
}

}  // namespace

xm::Module ComposeHumppa() {
  xm::Module m;
  m.name = "humppa";
  m.speed = 3;
  m.bpm = 180;
  m.instruments = band::Instruments();
  score::Grid grid(kLength);
  Compose(grid);
  grid.Split({kPictures, kJourney, kGestures, kGestures2, kGestures3, kCow, kMachine, kPlasma, kCredits,
              kShowEnd},
             48, kPictures, m, m.restart);
  return m;
}

bool WriteMusic(const std::string& dir) { return xm::Save(ComposeHumppa(), dir + "/humppa.xm"); }
