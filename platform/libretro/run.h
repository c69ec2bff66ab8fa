// The show on the core's own thread, stepped one display refresh at a time by the frontend.
//
// The show keeps its own flow: it runs on a thread of its own on the virtual machine's simulated
// clock, and at every display refresh (70 a second) it stops and hands the turn back. A step
// gives it the turn for one refresh; what it drew by then and the sound mixed since the last
// refresh are that refresh's picture and sound. A run started at refresh N replays the show from
// its start, with the keys at their ticks and no output, up to N.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CoreBackend;

class CoreRun {
public:
  using Keys = std::vector<std::pair<int, std::uint16_t>>;
  // The keys a run keeps for its save states; a key beyond is refused.
  static constexpr std::size_t kMostKeys = 4096;

  // `run` is the show's (or the reel's) main, `reset` gives it the state of a fresh program;
  // `log` gets the lines a frontend should log (a fatal stop of the show).
  CoreRun(int (*run)(), void (*reset)(), std::function<void(const std::string&)> log);
  ~CoreRun();
  CoreRun(const CoreRun&) = delete;
  CoreRun& operator=(const CoreRun&) = delete;

  // Starts the show from its beginning and replays it, with `keys`, to refresh `at` (0: the
  // start); returns once it is there, or has ended on the way.
  void Start(std::int64_t at, const Keys& keys);
  // Abandons the running show (if any) at its wait and joins its thread.
  void Stop();
  // Lets the show run to its next display refresh.
  void Step();

  // A key for the show, put into the keyboard buffer at the next tick. False when the run has
  // kept as many keys as it may.
  bool GiveKey(std::uint16_t word);

  // The refreshes shown since the show's start.
  std::int64_t Refreshes() const { return refreshes_; }
  // The keys given so far with their ticks: with Refreshes(), the run's save state.
  const Keys& KeysGiven() const { return keys_; }
  // The show ended (its end, Esc, a fatal stop) and its status.
  bool Ended() const { return ended_; }
  int Status() const { return status_; }
  // The sound mixed during the last step: stereo frames, 48000 a second.
  const std::vector<std::int16_t>& Sound() const { return sound_; }
  // Whether the screen (frame, text, mode or DAC) may have changed since the last call: a
  // picture unchanged need not be taken again.
  bool TakeScreenChanged() {
    const bool changed = screenChanged_;
    screenChanged_ = false;
    return changed;
  }

private:
  friend class CoreBackend;
  // On the show's thread: hands the turn back at a refresh and waits for the next; throws when
  // the run is abandoned.
  void Refresh(std::int64_t refreshes);
  void HandBack();
  void WaitForTurn();
  void ShowThread();

  int (*run_)();
  void (*reset_)();
  std::function<void(const std::string&)> log_;
  std::unique_ptr<CoreBackend> backend_;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool showTurn_ = false;   // the show's thread runs; the frontend's waits
  bool abandon_ = false;
  std::int64_t target_ = 0; // the refresh a replay runs to, silent
  std::int64_t refreshes_ = 0;
  Keys keys_;
  Keys pending_;            // given during a step, for the next tick
  bool ended_ = false;
  int status_ = 0;
  std::vector<std::int16_t> sound_;
  bool screenChanged_ = true;
};
