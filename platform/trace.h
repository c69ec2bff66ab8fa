// The event trace of the headless runner: one line per event, words separated by spaces.
#pragma once
#include <string>

#include "platform/backend.h"

// Appends one line to the trace when a trace file is open (the virtual machine's runner);
// does nothing in the window. The show calls it where the runner's trace names an event.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The word a `mode` line names a video mode by: 13h, 80x50 or 3.
const char* TraceModeName(int mode);

// The trace line, without its newline, that a change of the screen gives at `tick` (`what` as
// in Backend::Changed): `present ROWS CRC TICK` for a frame copy, `text CRC TICK` for a text
// copy, `mode M TICK` for a mode change. Empty for the changes the trace does not name. Every
// backend that writes a trace or publishes one builds its lines here, so all give the same.
std::string ScreenChangeLine(ScreenChange what, int rows, int tick);

// The tick count the trace stamps events with: ticks since the tick was registered.
int TraceTick();
