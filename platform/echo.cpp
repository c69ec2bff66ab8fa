// The best-effort echo of the text screen: a queue and a writer thread for standard output.
#include "platform/echo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kLimit = 1 << 20;
// How long the exit waits for an echo that has stopped moving.
constexpr auto kStallAtExit = std::chrono::milliseconds(100);
using Clock = std::chrono::steady_clock;

struct EchoQueue {
  std::mutex mutex;
  std::condition_variable ready;  // text waits
  std::condition_variable moved;  // bytes went out, or the writer is idle or gone
  std::string pending;
  bool started = false;
  bool writing = false;
  bool broken = false;
  Clock::time_point lastMove;  // when bytes last went out or a write began
};

// Never destroyed: the writer may still be in a write while the program's statics go.
EchoQueue& Queue() {
  static EchoQueue* queue = new EchoQueue;
  return *queue;
}

void Writer() {
  EchoQueue& q = Queue();
  std::string out;
  for (;;) {
    {
      std::unique_lock lock(q.mutex);
      q.writing = false;
      q.moved.notify_all();
      q.ready.wait(lock, [&] { return !q.pending.empty(); });
      out.swap(q.pending);
      q.pending.clear();
      q.writing = true;
      q.lastMove = Clock::now();
    }
    for (std::size_t at = 0; at < out.size();) {
      const ssize_t n = write(STDOUT_FILENO, out.data() + at, std::min<std::size_t>(out.size() - at, 4096));
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard lock(q.mutex);
      if (n <= 0) {
        // A closed pipe or a failing file: the rest of the echo is dropped.
        q.broken = true;
        q.writing = false;
        q.pending.clear();
        q.moved.notify_all();
        return;
      }
      at += static_cast<std::size_t>(n);
      q.lastMove = Clock::now();
    }
    out.clear();
  }
}

// At exit: lets the writer finish while it makes progress. An echo stuck for a while already
// (a pipe nobody reads) holds up the exit not at all.
void Drain() {
  EchoQueue& q = Queue();
  std::unique_lock lock(q.mutex);
  while (!q.broken && (q.writing || !q.pending.empty())) {
    const auto giveUp = q.lastMove + kStallAtExit;
    if (Clock::now() >= giveUp) return;
    q.moved.wait_until(lock, giveUp);
  }
}

// Files and devices other than terminals take writes without waiting: they get the echo
// straight through the C library, in order with the rest of the program's output.
bool StandardOutputWaitsNever() {
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0) return false;
  return S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !isatty(STDOUT_FILENO));
}

void StartWriter() {
  // The writer takes no signals: SIGPIPE becomes an error of its write, and Ctrl-C and kills
  // go to the show's own threads.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread(Writer).detach();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  std::atexit(Drain);
}

[[maybe_unused]] const bool standardFilesOpen = (KeepStandardFilesOpen(), true);

}  // namespace

void Echo(const char* data, std::size_t size) {
  if (!size) return;
#ifdef __EMSCRIPTEN__
  // The page's standard output is the browser's console, which never waits.
  std::fwrite(data, 1, size, stdout);
  return;
#endif
  EchoQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  if (!q.writing && q.pending.empty() && StandardOutputWaitsNever()) {
    std::fwrite(data, 1, size, stdout);
    return;
  }
  if (q.broken || q.pending.size() + size > kLimit) return;
  if (!q.started) {
    q.started = true;
    StartWriter();
  }
  // Text for an idle writer starts its time to move: without it an exit right after the
  // first echo (a missing file's message) would find the writer not yet begun and drop it.
  if (!q.writing && q.pending.empty()) q.lastMove = Clock::now();
  q.pending.append(data, size);
  q.ready.notify_one();
}

void KeepStandardFilesOpen() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}
