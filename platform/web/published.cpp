// The deterministic page: the simulated clock's backend does the work, this one shows its
// screen, yields to the browser between its events and tells the page the trace as the
// headless runner writes it (present, text and mode lines with the same CRCs).
#include "platform/web/published.h"


#include <cstdio>

#include "platform/trace.h"
#include "platform/vga.h"
#include "platform/web/page.h"

namespace {

constexpr double kYieldEveryMs = 15;

}  // namespace

PublishedBackend::PublishedBackend(LiveBackend& clock, double speed)
    : clock_(clock), speed_(speed), start_(PageNow()), lastYield_(start_) {
  ListenToKeys();
  OnPause([this](bool paused) { Paused(paused); });
}

void PublishedBackend::Pace() {
  if (speed_ > 0) {
    // Simulated time (the 91 Hz clock) against the page's.
    const double due = start_ + clock_.Clock() * 1000.0 / 91 / speed_;
    const double now = PageNow();
    if (now >= due && now - lastYield_ < kYieldEveryMs) return;
    if (dirty_) ShowOnCanvas(machine);
    dirty_ = false;
    WaitInPage(now < due ? static_cast<int>(due - now) : 0);
    lastYield_ = PageNow();
    return;
  }
  if (PageNow() - lastYield_ < kYieldEveryMs) return;
  if (dirty_) ShowOnCanvas(machine);
  dirty_ = false;
  WaitInPage(0);
  lastYield_ = PageNow();
}

void PublishedBackend::Hold() {
  const bool held = HoldForPlayer([this] {
    if (dirty_) ShowOnCanvas(machine);
    dirty_ = false;
  });
  if (held) lastYield_ = PageNow();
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
  // The pace goes on from the new moment.
  start_ = PageNow() - clock_.Clock() * 1000.0 / 91 / (speed_ > 0 ? speed_ : 1);
  char line[32];
  std::snprintf(line, sizeof line, "seek %d", handover.ticks);
  PublishLine(line);
  ShowOnCanvas(machine);
  dirty_ = false;
}

void PublishedBackend::Idle() {
  Hold();
  clock_.Idle();
  Pace();
}

bool PublishedBackend::WaitRefresh() {
  Hold();
  const bool came = clock_.WaitRefresh();
  Pace();
  return came;
}

void PublishedBackend::WaitKey() {
  Hold();
  clock_.WaitKey();
  Pace();
}

void PublishedBackend::Changed(char what, int rows) {
  dirty_ = true;
  const std::string line = ScreenChangeLine(what, rows, clock_.Ticks());
  if (!line.empty()) PublishLine(line.c_str());
  clock_.Changed(what, rows);
}

void PublishedBackend::TraceLine(const char* line) {
  PublishLine(line);
  clock_.TraceLine(line);
}

void PublishedBackend::Finish(int status) {
  clock_.Finish(status);
  ShowOnCanvas(machine);
  char line[32];
  std::snprintf(line, sizeof line, "exit %d", status);
  PublishLine(line);
  PublishExit(status);
}
