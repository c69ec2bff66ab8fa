// The extra reel: a sequence of its own, after the show's manner, that turns jointed, lit
// objects of the 3D engine in front of the camera under the show's film filters.
#pragma once

#include <cstdint>

#include "platform/sequence.h"
#include "reel/stage.h"

class Bitmap;

namespace reel {
// Where the reel stands: its place, the running part's (platform/resume.h), and its pictures
// (the cards grained from the generator at `kortitSeed`).
struct Sequence {
  static constexpr int kWaits = 2;
  int at = 0;
  int osuus = 0;  // the part running, an index into kOsuudet
  OsaState osa;
  std::uint32_t kortitSeed = 0;
  Bitmap* kortit[5] = {};
  Bitmap* paja = nullptr;
  Bitmap* lava = nullptr;
  Bitmap* kangas = nullptr;
  Bitmap* kapy = nullptr;
};
Sequence& State();

// The reel's parts in their order: a card held for its frames, or a filmed part with its start
// (the objects built, the camera placed), its motion, its drawing and its end. The sequence runs
// them, and a restore builds a filmed part's objects again from the same start and motion.
struct Osuus {
  const char* nimi;
  int ruutuja;
  int kortti;  // the card's index into Sequence::kortit, -1 for a filmed part
  void (*alku)(const Sequence& s);
  void (*liike)(int n);
  void (*piirra)(int n);
  void (*loppu)();
};
constexpr int kOsuuksia = 8;
extern const Osuus kOsuudet[kOsuuksia];
// The reel's pictures loaded as its start loads them, and released.
void ReelKuvat(Sequence& s);
void ReelKuvatPois(Sequence& s);
// Runs the reel from where it stands to its next wait; true once it has ended normally.
bool Step();
// Plays the reel once (title card, the lamp, the pyramid, the dancer, the end card) with the
// humppa playing; returns 0 at its end. Esc ends it as it ends the show, with an exit.
int main();
// Gives the reel the state of a program just started, as show::Reset does for the show (its
// objects and studio released as well), so that main() can run again in the same process.
void Reset();
// The reel's state (platform/state.h), and the reel as a sequence for the platform's players.
void Keep(StateArchive& a);
extern const SequenceCalls kCalls;
}  // namespace reel
