// The show's sequence, called by the programs in app/ once they have chosen their backend.
#pragma once

namespace show {
// Runs the whole show once; returns 0 at the normal end. Every other end exits.
int main();
}
