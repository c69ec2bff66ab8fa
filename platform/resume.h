// Routines that return at their waits and go on from the same place at their next call.
//
// The show was written as loops that wait in place (a frame wait, a retrace, a key). Here a
// wait returns to the caller instead, so that whoever plays the show (a window, the headless
// runner, a libretro frontend, a web page) steps it and lets time pass between the steps. A
// routine keeps what it needs across a wait in a state struct of its own (its loop counters,
// its pictures), never in locals, and marks its place in that struct's `at`:
//
//   bool KoneEfu(KoneEfuState& s) {
//     RESUME(s);
//     for (s.n = 0; s.n < 400 && !KeyWaiting(); s.n++) {
//       { ...the frame... }
//       WAIT_ONE(s, 1);
//     }
//     RESUME_END(s);
//   }
//
// The call returns false while the routine waits and true once it is over. Each wait in a
// routine has its own number, 1, 2, ... kWaits, and `at` is 0 before the start, a wait's
// number while it waits, and -1 after the end. The numbers are the routine's places in a
// snapshot; `at` is checked against kWaits when one is read back. (The switch jumps into the
// loop to the wait's label; the frame before the wait sits in a block of its own, so that no
// local's start is jumped over.)
#pragma once

#include <optional>

#include "platform/backend.h"
#include "platform/console.h"

// `at` for a routine that has finished.
constexpr int kDone = -1;

#define RESUME(s)      \
  switch ((s).at) {    \
    case kDone:        \
      return true;     \
    default:           \
      break;           \
  }                    \
  switch ((s).at) {    \
    case 0:

// Returns false at wait `n` until `ready` holds; `ready` is tested again at every call.
#define YIELD_UNTIL(s, n, ready) \
  do {                           \
    (s).at = (n);                \
    [[fallthrough]];             \
    case (n):                    \
      if (!(ready)) return false; \
  } while (0)

// The text copy timed to the retrace, and the key read that waits for a key.
#define PUT_TEXT(s, n, cells)                   \
  do {                                          \
    PutTextBegin(cells);                        \
    YIELD_UNTIL(s, n, RefreshCame());           \
    PutTextEnd();                               \
  } while (0)
#define READ_CHAR(s, n)                         \
  do {                                          \
    YIELD_UNTIL(s, n, CharReady());             \
    ReadChar();                                 \
  } while (0)

#define RESUME_END(s) \
  }                   \
  (s).at = kDone;     \
  return true;

// Steps a resumable routine (a sequence's step) to its next wait. Returns the status the run
// ends with once it has: 0 at the routine's end, or the status the backend stopped the run with
// (Backend::Stopped), which wins; nothing while it goes on. Every loop that steps a sequence
// steps it here, so that a stopped run is noticed in one place.
template <typename Routine>
std::optional<int> StepToWait(Routine&& step) {
  if (const std::optional<int> stopped = CurrentBackend().Stopped()) return stopped;
  const bool ended = step();
  if (const std::optional<int> stopped = CurrentBackend().Stopped()) return stopped;
  if (ended) return 0;
  return std::nullopt;
}

// A resumable routine run to its end in one call: steps it and lets the backend's time pass
// between the steps as its wait asks (PassTime), as the waits of the original loops did.
// Returns the status the run ends with (StepToWait).
template <typename Routine>
int RunToEnd(Routine&& step) {
  for (;;) {
    if (const std::optional<int> end = StepToWait(step)) return *end;
    PassTime();
  }
}
