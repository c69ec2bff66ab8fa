// The event trace of the headless runner: one line per event, words separated by spaces.
#pragma once

// Appends one line to the trace when a trace file is open (the virtual machine's runner);
// does nothing in the window. The show calls it where the runner's trace names an event.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The word a `mode` line names a video mode by: 13h, 80x50 or 3.
const char* TraceModeName(int mode);

// The tick count the trace stamps events with: ticks since the tick was registered.
int TraceTick();
