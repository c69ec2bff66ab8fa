// The terminal backend: presents the machine's screen as terminal cells at most once a tick,
// reads keys from the raw terminal, and sleeps in poll until the next tick, key or signal.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/controls.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/audio/audio_clock.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/input.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/progress_line.h"
#include "platform/terminal/tty.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kPresentPeriod = 1000000 / 24;  // microseconds: one tick
constexpr std::int64_t kRefreshPeriod = 1000000 / 70;  // the VGA's refresh
constexpr std::int64_t kEscWait = 100000;              // a lone Esc is a key after 0.1 s

// Set from signal handlers and the audio thread, read by the main flow.
volatile std::sig_atomic_t quitStatus = -1;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
int wakeRead = -1, wakeWrite = -1;  // a byte in this pipe ends the main flow's sleep

void Wake() {
  if (wakeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
  }
}

void OnQuit(int signal) {
  if (quitStatus < 0) quitStatus = signal == SIGINT ? 130 : 128 + signal;
  Wake();
}

void OnResize(int) {
  resized = 1;
  Wake();
}

void OnContinue(int) {
  continued = 1;
  Wake();
}

// A crash: the terminal comes back, then the signal does what it would have done.
void OnCrash(int signal) {
  GiveBackTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Handle(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;  // no SA_RESTART: a blocked write or poll returns to check the quit
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

class TerminalBackend : public LiveBackend {
public:
  bool Open(LiveBackend* clock, const char* test, GraphicsChoice graphics);

  void Poll() override { Service(0); }
  void Idle() override;
  void Changed(ScreenChange what, int rows) override;
  bool WaitRefresh() override;
  void WaitKey() override;
  long Clock() override;
  int Ticks() override { return clock_ ? clock_->Ticks() : audio_.Ticks(); }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(Music* music) override;
  void StopSound() override;
  // Allegro's start-up wants a display; the terminal needs nothing of it.
  void StartAllegro() override {}
  int Finish(int status) override;
  void Suspend() override;
  void Resume(const Handover& handover) override;

private:
  void Command(Control control);
  bool PassGate();
  void StayPaused();
  void GiveKeys(const std::vector<std::uint16_t>& keys);
  std::int64_t Now() const;
  bool Due();
  void Present();
  void Flush();
  void FlushAll();
  void Service(std::int64_t timeout);
  void ReadKeys();
  void TakeKeys(std::string_view bytes);
  void Fit();
  void CheckQuit();
  void CheckHold();

  int out_ = -1;
  bool readKeys_ = true;
  TerminalColours colours_ = TerminalColours::kTrue;
  TerminalPicture picture_;
  TerminalGraphics graphics_;  // sixel or kitty pixels where the terminal takes them
  std::string early_;          // keys typed while the terminal answered its questions
  TerminalInput input_;
  int reportedColumns_ = 0, reportedRows_ = 0;  // the last size said to be larger than used
  std::int64_t escDeadline_ = 0;
  bool gotInput_ = false;
  std::string pending_;  // bytes of the last picture not yet taken by the terminal
  std::size_t pendingAt_ = 0;
  bool dirty_ = true;
  std::int64_t lastPresent_ = -kPresentPeriod;
  int lastTicks_ = -1;
  std::int64_t refreshDue_ = 0;
  Clock::time_point start_ = Clock::now();
  AudioClock audio_;
  // The test mode: another backend's time, holds, full pictures, the sums said at the end.
  LiveBackend* clock_ = nullptr;
  std::vector<int> holds_;
  std::size_t nextHold_ = 0;
  bool full_ = false;
  long long pictures_ = 0, bytes_ = 0;
  bool lineShown_ = false;  // the progress line in the last row: paused or seeking
};

bool TerminalBackend::Open(LiveBackend* clock, const char* test, GraphicsChoice graphics) {
  clock_ = clock;
  if (test) {
    std::string list = test;
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t comma = std::min(list.find(',', at), list.size());
      const std::string item = list.substr(at, comma - at);
      if (item.rfind("hold=", 0) == 0) holds_.push_back(std::atoi(item.c_str() + 5));
      else if (item == "full") full_ = true;
      at = comma + 1;
    }
  }
  int pipe[2];
  if (pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::fprintf(stderr, "humppa: cannot set up the terminal: %s\n", std::strerror(errno));
    return false;
  }
  wakeRead = pipe[0];
  wakeWrite = pipe[1];
  // The sound device first: what it says stays on the screen after the show.
  if (!clock_) audio_.Open(Wake);
  if (!clock_) audio_.Pause(ThePlayer().Paused());  // a program that starts paused
  const char* colourterm = std::getenv("COLORTERM");
  const bool truecolour = colourterm && (std::strstr(colourterm, "truecolor") || std::strstr(colourterm, "24bit"));
  colours_ = truecolour ? TerminalColours::kTrue : TerminalColours::k256;
  out_ = TakeTerminal();
  if (out_ < 0) return false;
  Handle(SIGINT, OnQuit);
  Handle(SIGTERM, OnQuit);
  Handle(SIGHUP, OnQuit);
  Handle(SIGWINCH, OnResize);
  Handle(SIGCONT, OnContinue);
  Handle(SIGPIPE, SIG_IGN);
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) Handle(crash, OnCrash, SA_NODEFER);
  // The terminal's answers, once a signal finds the terminal given back.
  graphics_.Start(graphics, out_, wakeRead, early_);
  LeaveWith(graphics_.Leave());
  Fit();
  return true;
}

// The terminal's size from the terminal, else from COLUMNS and LINES, else 80 x 24.
void TerminalBackend::Fit() {
  int columns = 0, rows = 0;
  double aspect = 2.0;
  struct winsize size {};
  const bool told = ioctl(out_, TIOCGWINSZ, &size) == 0;
  if (told && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0)
      aspect = (static_cast<double>(size.ws_ypixel) / rows) / (static_cast<double>(size.ws_xpixel) / columns);
  } else {
    const char* c = std::getenv("COLUMNS");
    const char* l = std::getenv("LINES");
    columns = c ? std::atoi(c) : 0;
    rows = l ? std::atoi(l) : 0;
  }
  if (columns <= 0 || rows <= 0) {
    columns = 80;
    rows = 24;
  }
  picture_.Resize(columns, rows, colours_, aspect);
  graphics_.Resize(columns, rows, told ? size.ws_xpixel : 0, told ? size.ws_ypixel : 0);
  dirty_ = true;
  if (clock_) std::fprintf(stderr, "terminal: %s\n", graphics_.Describe().c_str());
  // A terminal larger than the picture can fill: say once per size what it uses of it.
  const TerminalPicture::Box used = picture_.Used();
  if (!graphics_.Layout().fits && (used.w < columns || used.h < rows) && (columns != reportedColumns_ || rows != reportedRows_)) {
    reportedColumns_ = columns;
    reportedRows_ = rows;
    std::fprintf(stderr, "humppa: the terminal has %d x %d characters; the picture uses %d x %d of them\n", columns,
                 rows, used.w, used.h);
  }
}

std::int64_t TerminalBackend::Now() const {
  if (clock_) return static_cast<std::int64_t>(clock_->Clock()) * 1000000 / 91;
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
}

// A picture goes out at most once a tick, and only when the last one has been taken.
bool TerminalBackend::Due() {
  if (pendingAt_ < pending_.size()) return false;
  const std::int64_t since = Now() - lastPresent_;
  return since >= kPresentPeriod || (Ticks() != lastTicks_ && since >= kPresentPeriod / 2);
}

void TerminalBackend::Present() {
  if (full_) {
    picture_.Invalidate();
    graphics_.Invalidate();
  }
  if (pendingAt_ >= pending_.size()) {
    pending_.clear();
    pendingAt_ = 0;
  }
  const std::size_t before = pending_.size();
  graphics_.Draw(machine, picture_, pending_);
  lineShown_ = ThePlayer().Paused() || ThePlayer().SeekWaiting();
  if (lineShown_) {
    const int row = picture_.Rows();
    pending_ += "\x1b[" + std::to_string(row) + ";1H\x1b[0;7m" +
                ProgressLine(picture_.Columns(), Ticks(), ThePlayer().Length(), ThePlayer().Paused(), ThePlayer().Marks()) +
                "\x1b[0m";
    picture_.Overwritten(row - 1);
    graphics_.Overwritten(row - 1);
  }
  pictures_++;
  bytes_ += static_cast<long long>(pending_.size() - before);
  dirty_ = false;
  lastPresent_ = Now();
  lastTicks_ = Ticks();
  if (clock_)
    FlushAll();
  else
    Flush();
}

// Writes what the terminal takes now; the rest waits for the next Service.
void TerminalBackend::Flush() {
  while (pendingAt_ < pending_.size()) {
    const ssize_t n = write(out_, pending_.data() + pendingAt_, pending_.size() - pendingAt_);
    if (n > 0) {
      pendingAt_ += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      CheckQuit();
    } else if (n < 0 && errno == EAGAIN) {
      return;
    } else {
      if (quitStatus < 0) {
        std::fprintf(stderr, "humppa: cannot write to the terminal: %s\n", std::strerror(errno));
        quitStatus = 1;
      }
      pending_.clear();
      pendingAt_ = 0;
      CheckQuit();
    }
  }
}

void TerminalBackend::FlushAll() {
  Flush();
  while (pendingAt_ < pending_.size()) {
    pollfd out{out_, POLLOUT, 0};
    poll(&out, 1, -1);
    CheckQuit();
    Flush();
  }
}

void TerminalBackend::CheckQuit() {
  if (quitStatus >= 0) ExitProgram(quitStatus);
}

// One read of what poll found waiting, so that it cannot block even where a shell has
// made the terminal blocking again.
void TerminalBackend::ReadKeys() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    readKeys_ = false;  // the end of the input, or a terminal gone: no more keys
    return;
  }
  TakeKeys(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void TerminalBackend::TakeKeys(std::string_view bytes) {
  gotInput_ = true;
  TerminalEvents events;
  input_.Feed(bytes, events);
  if (input_.Waiting()) escDeadline_ = Now() + kEscWait;
  GiveKeys(events.keys);
  for (Control control : events.controls) Command(control);
  if (events.interrupt && quitStatus < 0) quitStatus = 130;
  if (events.suspend) {
    SuspendTerminal();
    continued = 0;
  }
  if (events.redraw || events.suspend) {
    picture_.Invalidate();
    graphics_.Invalidate();
    dirty_ = true;
  }
}

// Sleeps up to `timeout` microseconds (-1: until something happens) for a key, a tick, a
// signal or room in the terminal, and takes what came.
void TerminalBackend::Service(std::int64_t timeout) {
  if (!early_.empty()) TakeKeys(std::exchange(early_, std::string()));
  const bool waiting = pendingAt_ < pending_.size();
  if (input_.Waiting() && !clock_) {
    const std::int64_t left = std::max<std::int64_t>(escDeadline_ - Now(), 0);
    if (timeout < 0 || left < timeout) timeout = left;
  }
  pollfd fds[3] = {{wakeRead, POLLIN, 0}, {readKeys_ ? STDIN_FILENO : -1, POLLIN, 0}, {waiting ? out_ : -1, POLLOUT, 0}};
  timespec span{static_cast<time_t>(timeout / 1000000), static_cast<long>(timeout % 1000000 * 1000)};
  ppoll(fds, 3, timeout < 0 ? nullptr : &span, nullptr);
  if (fds[0].revents) {
    char drain[64];
    while (read(wakeRead, drain, sizeof drain) > 0) {
    }
  }
  if (fds[1].revents) ReadKeys();
  if (input_.Waiting() && (clock_ ? !(fds[1].revents & POLLIN) : Now() >= escDeadline_)) {
    TerminalEvents events;
    input_.Expire(events);
    GiveKeys(events.keys);
  }
  if (fds[2].revents) Flush();
  if (continued) {
    continued = 0;
    RetakeTerminal();
    picture_.Invalidate();
    graphics_.Invalidate();
    dirty_ = true;
  }
  if (resized) {
    resized = 0;
    Fit();
  }
  CheckQuit();
}

// The show's keys go through the player, which keeps them for the replays of a seek.
void TerminalBackend::GiveKeys(const std::vector<std::uint16_t>& keys) {
  for (std::uint16_t key : keys)
    if (!ThePlayer().GiveKey(Ticks(), key)) {
      static bool said = false;
      if (!said) std::fprintf(stderr, "humppa: too many keys for the player to keep; this one is lost\n");
      said = true;
    }
}

void TerminalBackend::Command(Control control) {
  const bool wasPaused = ThePlayer().Paused();
  if (ApplyControl(control, Ticks())) {
    if (!clock_) audio_.Pause(ThePlayer().Paused());
    if (clock_) std::fprintf(stderr, "terminal: %s at tick %d\n", ThePlayer().Paused() ? "paused" : "playing", Ticks());
  }
  // The progress line comes or goes at once.
  if (wasPaused != ThePlayer().Paused() || ThePlayer().SeekWaiting() != lineShown_) dirty_ = true;
}

// A wait gives way to the player (a seek, a pause): false when it returns for a seek, with
// the picture out whole (the progress line with it) before the seek's run.
bool TerminalBackend::PassGate() {
  if (PassPlayerGate([this] { StayPaused(); })) return true;
  if (dirty_) Present();
  FlushAll();
  return false;
}

// Paused: no picture and no time pass; the terminal sleeps until a key or a signal.
void TerminalBackend::StayPaused() {
  if (dirty_) Present();
  Service(pendingAt_ < pending_.size() || input_.Waiting() ? kEscWait : -1);
}

void TerminalBackend::Suspend() {
  if (clock_)
    clock_->Suspend();
  else
    audio_.Suspend();
}

void TerminalBackend::Resume(const Handover& h) {
  if (clock_) {
    clock_->Resume(h);
  } else {
    audio_.Resume(h);
    start_ = Clock::now() - std::chrono::microseconds(h.at * 1000000 / kClockUnitsPerSecond);
    refreshDue_ = Now();
  }
  Present();
  if (clock_) {
    FlushAll();
    std::fprintf(stderr, "terminal: resumed at tick %d\n", Ticks());
  }
}

void TerminalBackend::Idle() {
  Service(0);
  if (!PassGate()) return;
  if (dirty_ && Due()) Present();
  if (clock_) {
    clock_->Idle();
    CheckHold();
    return;
  }
  // Until the next tick (its wake-up), a key, or the moment the changed screen is due.
  std::int64_t timeout = 50000;
  if (dirty_ && pendingAt_ >= pending_.size()) timeout = std::clamp(lastPresent_ + kPresentPeriod - Now(), std::int64_t{0}, timeout);
  Service(timeout);
}

bool TerminalBackend::WaitRefresh() {
  Service(0);
  if (!PassGate()) return false;
  if (clock_) {
    Service(0);
    const bool came = clock_->WaitRefresh();
    CheckHold();
    if (!came) return false;
  } else {
    // The display's next refresh, paced at the VGA's 70 Hz.
    std::int64_t due = std::max(refreshDue_ + kRefreshPeriod, Now());
    for (std::int64_t now = Now(); now < due; now = Now()) Service(due - now);
    refreshDue_ = due;
  }
  dirty_ = true;
  if (Due()) Present();
  return true;
}

void TerminalBackend::WaitKey() {
  if (!clock_) return Idle();
  Service(0);
  if (!PassGate()) return;
  if (dirty_ && Due()) Present();
  clock_->WaitKey();
  CheckHold();
}

void TerminalBackend::Changed(ScreenChange what, int rows) {
  if (clock_) clock_->Changed(what, rows);
  dirty_ = true;
  if (what == ScreenChange::kPrinted) {
    // Printing does not wait: the screen follows at most once a tick.
    CheckQuit();
    if (Due()) {
      Service(0);
      Present();
    }
  } else if (what == ScreenChange::kFrame) {
    Service(0);
  }
}

// The test mode's hold: simulated time stands still at the tick until input comes.
void TerminalBackend::CheckHold() {
  if (nextHold_ >= holds_.size() || Ticks() < holds_[nextHold_]) return;
  const int tick = holds_[nextHold_++];
  if (dirty_) Present();
  FlushAll();
  std::fprintf(stderr, "terminal: held at tick %d\n", tick);
  gotInput_ = false;
  while (!gotInput_ || input_.Waiting()) {
    Service(input_.Waiting() ? kEscWait : -1);
    if (dirty_) {
      Present();
      std::fprintf(stderr, "terminal: drawn %dx%d\n", picture_.Columns(), picture_.Rows());
    }
  }
}

long TerminalBackend::Clock() {
  if (clock_) return clock_->Clock();
  return static_cast<long>(Now() * 91 / 1000000);
}

void TerminalBackend::StartTick(unsigned millihertz, void (*callback)()) {
  if (clock_)
    clock_->StartTick(millihertz, callback);
  else
    audio_.StartTick(millihertz, callback);
}

void TerminalBackend::StartSound(Music* music) {
  if (clock_)
    clock_->StartSound(music);
  else
    audio_.StartSound(music);
}

void TerminalBackend::StopSound() {
  if (clock_)
    clock_->StopSound();
  else
    audio_.StopSound();
}

int TerminalBackend::Finish(int status) {
  if (clock_)
    status = clock_->Finish(status);
  else
    audio_.Close();
  GiveBackTerminal();
  if (clock_) std::fprintf(stderr, "terminal: %lld pictures, %lld bytes\n", pictures_, bytes_);
  return status;
}

}  // namespace

LiveBackend& StartTerminalBackend(LiveBackend* clock, const char* test, GraphicsChoice graphics) {
  static TerminalBackend backend;
  if (!backend.Open(clock, test, graphics)) std::exit(1);
  UseBackend(&backend);
  return backend;
}
