// The extra reel: a sequence of its own, after the show's manner, that turns jointed, lit
// objects of the 3D engine in front of the camera under the show's film filters.
#pragma once

#include <cstdint>

#include "platform/sequence.h"
#include "reel/stage.h"

class Bitmap;

namespace reel {
// Where the reel stands: its place, the running part's (platform/resume.h), and its pictures
// (the cards grained from the generator at `cardSeed`).
struct Sequence {
  static constexpr int kWaits = 2;
  int at = 0;
  int part = 0;  // the part running, an index into kParts
  FilmPartState partState;
  std::uint32_t cardSeed = 0;
  Bitmap* cards[5] = {};
  Bitmap* workshop = nullptr;
  Bitmap* pavilion = nullptr;
  Bitmap* cloth = nullptr;
  Bitmap* pinecone = nullptr;
};
Sequence& State();

// The reel's parts in their order: a card held for its frames, or a filmed part with its start
// (the objects built, the camera placed), its motion, its drawing and its end. The sequence runs
// them, and a restore builds a filmed part's objects again from the same start and motion.
struct Part {
  const char* name;
  int frames;
  int card;  // the card's index into Sequence::cards, -1 for a filmed part
  void (*start)(const Sequence& s);
  void (*move)(int n);
  void (*draw)(int n);
  void (*end)();
};
constexpr int kPartCount = 8;
extern const Part kParts[kPartCount];
// The reel's pictures loaded as its start loads them, and released.
void LoadPictures(Sequence& s);
void FreePictures(Sequence& s);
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
