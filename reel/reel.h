// The extra reel: a sequence of its own, after the show's manner, that turns jointed, lit
// objects of the 3D engine in front of the camera under the show's film filters.
#pragma once

namespace reel {
// Plays the reel once (title card, the lamp, the pyramid, the dancer, the end card) with the
// humppa playing; returns 0 at its end. Esc ends it as it ends the show, with an exit.
int main();
// Gives the reel the state of a program just started, as show::Reset does for the show (its
// objects and studio released as well), so that main() can run again in the same process.
void Reset();
}  // namespace reel
