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

PublishedBackend::PublishedBackend(Backend& clock, double speed)
    : clock_(clock), speed_(speed), start_(PageNow()), lastYield_(start_) {
  ListenToKeys();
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

void PublishedBackend::Idle() {
  clock_.Idle();
  Pace();
}

void PublishedBackend::WaitRefresh() {
  clock_.WaitRefresh();
  Pace();
}

void PublishedBackend::WaitKey() {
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
