// The deterministic page: the simulated clock's backend does the work, this one shows its
// screen, returns to the browser between its rounds and tells the page the trace as the
// headless runner writes it (present, text and mode lines with the same CRCs).
#include "platform/backend.h"
#include "platform/web/published.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/trace.h"
#include "platform/vga.h"
#include "platform/virtual/replay.h"
#include "platform/web/page.h"

namespace {

// A round's length on the page's clock: long enough that the rounds cost nothing, short enough
// that the browser draws and takes keys all along.
constexpr double kRoundMs = 15;

}  // namespace

PublishedBackend::PublishedBackend(LiveBackend& clock, double speed)
    : clock_(clock), speed_(speed), start_(PageNow()) {}

PublishedBackend::~PublishedBackend() = default;

void PublishedBackend::Play(const SequenceCalls& calls) {
  ListenToKeys();
  OnPause([this](bool paused) { Paused(paused); });
  show_ = PlayInRounds(*this, calls, [this](bool) { Round(); });
  start_ = PageNow();
}

double PublishedBackend::Due() const { return start_ + PageSpan(clock_.Clock()); }

double PublishedBackend::PageSpan(long clock) const { return clock * 1000.0 / 91 / (speed_ > 0 ? speed_ : 1); }

void PublishedBackend::Round() {
  const double begin = PageNow();
  for (;;) {
    // Held by a pause: the page sleeps until the viewer acts (a control wakes it). A seek
    // waiting is taken at once, not held back to the pace.
    const PlayerGate gate = PlayerGateNow();
    if (gate == PlayerGate::kHeld) break;
    if (gate == PlayerGate::kOpen) {
      const double now = PageNow();
      // Held back to `speed`: simulated time against the page's.
      if (speed_ > 0 && now < Due()) {
        NextRoundIn(static_cast<int>(std::ceil(Due() - now)));
        break;
      }
      if (now - begin >= kRoundMs) {
        NextRoundIn(0);
        break;
      }
    }
    // The show stepped; a pause holds it at its wait before its time passes (a seek's target stays).
    if (StepShow(*show_)) break;
    PassTime();
  }
  if (dirty_) ShowOnCanvas(machine);
  dirty_ = false;
}

void PublishedBackend::Paused(bool paused) {
  if (paused == (pausedAt_ >= 0)) return;
  if (paused) {
    pausedAt_ = PageNow();
  } else {
    start_ += PageNow() - pausedAt_;
    pausedAt_ = -1;
  }
  WakePage();
}

void PublishedBackend::Resume(const Handover& handover) {
  clock_.Resume(handover);
  // The pace goes on from the new moment; held by a pause, from the pause's beginning, as the
  // play that ends the pause moves the start by the whole of the pause.
  const double now = pausedAt_ >= 0 ? pausedAt_ : PageNow();
  start_ = now - PageSpan(clock_.Clock());
  char line[32];
  std::snprintf(line, sizeof line, "seek %d", handover.ticks);
  PublishLine(line);
  ShowOnCanvas(machine);
  dirty_ = false;
}

void PublishedBackend::Changed(ScreenChange what, int rows) {
  dirty_ = true;
  const std::string line = ScreenChangeLine(what, rows, clock_.Ticks());
  if (!line.empty()) PublishLine(line.c_str());
  clock_.Changed(what, rows);
}

void PublishedBackend::TraceLine(const char* line) {
  PublishLine(line);
  clock_.TraceLine(line);
}

int PublishedBackend::Finish(int status) {
  status = clock_.Finish(status);
  ShowOnCanvas(machine);
  char line[32];
  std::snprintf(line, sizeof line, "exit %d", status);
  PublishLine(line);
  PublishExit(status);
  return status;
}
