// The show's sequence, called by the programs in app/ once they have chosen their backend.
#pragma once

namespace show {
// Runs the whole show once; returns 0 at the normal end. Every other end exits.
int main();
// Gives the show the state of a program just started (its pictures released, every global
// back to its start value, the machine and the random generator new), so that main() can run
// again in the same process. The music must be stopped first.
void Reset();
}
