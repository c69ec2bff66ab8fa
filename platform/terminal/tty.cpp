// Raw mode, the alternate screen and the held output, and their undoing from any exit path.
// Everything the undoing needs is kept in plain globals set up before the first signal
// handler, so a crash handler can call GiveBackTerminal with async-signal-safe calls only.
#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Enter: alternate screen, cursor hidden, no wrap at the last column.
const char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
// Leave: CAN ends any sequence a cut-short frame left open, then colours, wrap, cursor and
// the main screen come back.
const char kLeave[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

int outFd = -1;                 // the picture's descriptor: a copy of standard output
int outFlags = 0;               // its file status flags before the show
int inFlags = 0;                // standard input's (often the same open file)
bool tty = false;               // standard input is a terminal whose modes were saved
bool raw = false;
struct termios saved;           // standard input's terminal modes before the show
int heldFd = -1;                // the scratch file holding the show's output
int savedErr = -1;              // standard error before it was held, -1 when it was not
volatile std::sig_atomic_t given = 1;
// LeaveWith's bytes, their length taken when they are written: a pointer alone, so that a
// signal handler never finds a pointer and a length of different strings.
const char* leaveFirst = "";

// Writes to the non-blocking descriptor, waiting for room until `deadline` (no deadline when
// 0): a terminal that takes nothing for that long is not read any more.
void WriteAll(int fd, const char* data, std::size_t size, std::int64_t deadline = 0) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const std::int64_t left = deadline ? deadline - Millis() : -1;
      if (deadline && left <= 0) return;
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, static_cast<int>(left));
      continue;
    }
    return;
  }
}

int ScratchFile() {
  const char* dir = std::getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  char path[4096];
  std::snprintf(path, sizeof path, "%s/humppa-XXXXXX", dir);
  fd = mkostemp(path, O_CLOEXEC);
  if (fd >= 0) unlink(path);
  return fd;
}

void MakeRaw() {
  struct termios t = saved;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // TCSANOW keeps keys already typed: they are the show's.
  raw = tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
}

// Raw mode, and reads and writes that do not block: at the start, and again after a stop,
// since the shell may have changed either meanwhile.
void TakeModes() {
  if (tty) MakeRaw();
  fcntl(outFd, F_SETFL, fcntl(outFd, F_GETFL) | O_NONBLOCK);
  fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
}

void GiveModes() {
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  fcntl(STDIN_FILENO, F_SETFL, inFlags);
  fcntl(outFd, F_SETFL, outFlags);
}

// CAN first, so that a sequence cut short cannot swallow what follows; then LeaveWith's
// bytes and the rest of kLeave.
void Leave(std::int64_t deadline) {
  WriteAll(outFd, kLeave, 1, deadline);
  const char* first = leaveFirst;
  WriteAll(outFd, first, std::strlen(first), deadline);
  WriteAll(outFd, kLeave + 1, sizeof kLeave - 2, deadline);
}

void GiveBackAtExit() {
  std::fflush(stdout);
  GiveBackTerminal();
}

}  // namespace

int TakeTerminal() {
  std::fflush(stdout);
  outFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  heldFd = ScratchFile();
  if (outFd < 0 || heldFd < 0) {
    std::fprintf(stderr, "humppa: cannot take over the terminal: %s\n", std::strerror(errno));
    return -1;
  }
  outFlags = fcntl(outFd, F_GETFL);
  inFlags = fcntl(STDIN_FILENO, F_GETFL);
  tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  TakeModes();
  dup2(heldFd, STDOUT_FILENO);
  if (isatty(STDERR_FILENO) && isatty(outFd)) {
    savedErr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedErr >= 0) dup2(heldFd, STDERR_FILENO);
  }
  given = 0;
  std::atexit(GiveBackAtExit);
  WriteAll(outFd, kEnter, sizeof kEnter - 1);
  return outFd;
}

std::int64_t Millis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void LeaveWith(const char* bytes) { leaveFirst = bytes; }

void SuspendTerminal() {
  if (given) return;
  Leave(Millis() + 2000);
  GiveModes();
  kill(getpid(), SIGTSTP);
  RetakeTerminal();
}

void RetakeTerminal() {
  if (given) return;
  TakeModes();
  WriteAll(outFd, kEnter, sizeof kEnter - 1);
}

void GiveBackTerminal() {
  if (given) return;
  given = 1;
  const std::int64_t deadline = Millis() + 2000;
  Leave(deadline);
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  dup2(outFd, STDOUT_FILENO);
  if (savedErr >= 0) dup2(savedErr, STDERR_FILENO);
  // What the show printed, now that it can be read.
  char buffer[4096];
  ssize_t n;
  lseek(heldFd, 0, SEEK_SET);
  while ((n = read(heldFd, buffer, sizeof buffer)) > 0)
    WriteAll(STDOUT_FILENO, buffer, static_cast<std::size_t>(n), deadline);
  GiveModes();
}
