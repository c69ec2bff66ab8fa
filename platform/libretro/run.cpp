// The show's thread and the turns it takes with the frontend's, one display refresh a turn.
#include "platform/libretro/run.h"

#include <exception>
#include <limits>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/virtual/virtual.h"

namespace {

// Thrown out of the show's wait when the frontend abandons the run (a reset, a state loaded, the
// core unloaded); caught where the thread started the show.
struct Abandoned {};
// Thrown by Finish, which must not return: ExitProgram would end the frontend's process.
struct ShowEnded {
  int status;
};

// The lines of the text screen that hold something: what a fatal stop printed.
std::string TextScreen() {
  std::string lines;
  for (int row = 0; row < machine.rows; row++) {
    std::string line;
    for (int col = 0; col < 80; col++) line += Cp437ToUtf8(machine.text[2 * (row * 80 + col)]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines += (lines.empty() ? "" : " / ") + line;
  }
  return lines;
}

}  // namespace

// The virtual machine that stops at every refresh for the frontend and ends without exiting.
class CoreBackend : public VirtualBackend {
public:
  CoreBackend(CoreRun& run, const CoreRun::Keys& keys) : run_(run) {
    Options options;
    options.keys = keys;
    // Someone is at the keyboard: a key read waits for them, however long.
    options.spaceWhenKeysRunOut = false;
    options.timeLimitUnits = std::numeric_limits<std::int64_t>::max() / 2;
    options.report = [this](Options::Report report) {
      if (report == Options::Report::kRefresh) run_.Refresh(Refreshes());
    };
    options.sound = [this](const std::int16_t* samples, int frames) {
      run_.sound_.insert(run_.sound_.end(), samples, samples + 2 * static_cast<std::ptrdiff_t>(frames));
    };
    Configure(options);
  }
  bool Echoes() override { return false; }
  void Changed(char what, int rows) override {
    VirtualBackend::Changed(what, rows);
    run_.screenChanged_ = true;
  }
  void Finish(int status) override {
    VirtualBackend::Finish(status);
    if (status != 0) {
      const std::string said = TextScreen();
      run_.log_("the show stopped with status " + std::to_string(status) + (said.empty() ? "" : ": " + said));
    }
    throw ShowEnded{status};
  }

private:
  CoreRun& run_;
};

CoreRun::CoreRun(int (*run)(), void (*reset)(), std::function<void(const std::string&)> log)
    : run_(run), reset_(reset), log_(std::move(log)) {}

CoreRun::~CoreRun() {
  Stop();
  // What the show holds (its pictures, the frame buffer, the module) is released before the
  // frontend unloads the library it lives in.
  if (backend_) {
    UseBackend(backend_.get());
    reset_();
  }
}

void CoreRun::Start(std::int64_t at, const Keys& keys) {
  Stop();
  keys_ = keys;
  if (keys_.size() > kMostKeys) keys_.resize(kMostKeys);
  pending_.clear();
  sound_.clear();
  ended_ = false;
  status_ = 0;
  refreshes_ = 0;
  screenChanged_ = true;
  target_ = at;
  abandon_ = false;
  backend_ = std::make_unique<CoreBackend>(*this, keys_);
  // From the start the show waits for the first step; a replay runs at once to its target.
  showTurn_ = at > 0;
  thread_ = std::thread(&CoreRun::ShowThread, this);
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return !showTurn_; });
}

void CoreRun::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    abandon_ = true;
    showTurn_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CoreRun::Step() {
  if (!thread_.joinable() || ended_) return;
  for (const auto& key : pending_) {
    // At the next tick, so that a replay of the same (tick, key) list is exact.
    const int tick = backend_->Ticks() + 1;
    backend_->AddKey(tick, key.second);
    keys_.emplace_back(tick, key.second);
  }
  pending_.clear();
  sound_.clear();
  {
    std::lock_guard<std::mutex> hold(lock_);
    showTurn_ = true;
  }
  changed_.notify_all();
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return !showTurn_; });
}

bool CoreRun::GiveKey(std::uint16_t word) {
  if (keys_.size() + pending_.size() >= kMostKeys) return false;
  pending_.emplace_back(0, word);
  return true;
}

void CoreRun::Refresh(std::int64_t refreshes) {
  refreshes_ = refreshes;
  if (refreshes <= target_) {
    // Replayed: its picture and sound went by before the state was saved.
    sound_.clear();
    if (refreshes < target_) return;
  }
  HandBack();
  WaitForTurn();
}

void CoreRun::HandBack() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    showTurn_ = false;
  }
  changed_.notify_all();
}

void CoreRun::WaitForTurn() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return showTurn_; });
  if (abandon_) throw Abandoned();
}

void CoreRun::ShowThread() {
  try {
    WaitForTurn();
    UseBackend(backend_.get());
    reset_();
    const int status = run_();
    // The normal end: as ExitProgram would, but the process goes on.
    backend_->Finish(status);
  } catch (const Abandoned&) {
  } catch (const ShowEnded& end) {
    ended_ = true;
    status_ = end.status;
  } catch (const std::exception& e) {
    log_(std::string("the show stopped: ") + e.what());
    ended_ = true;
    status_ = 1;
  } catch (...) {
    log_("the show stopped on an unknown error");
    ended_ = true;
    status_ = 1;
  }
  HandBack();
}
