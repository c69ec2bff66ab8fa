// The sequence stepped to each display refresh on the frontend's thread, and its state as a snapshot.
#include "platform/libretro/run.h"

#include <exception>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/resume.h"
#include "platform/virtual/virtual.h"

namespace {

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

// Simulated time a run may last: someone may leave the end screen waiting for its key for
// weeks. It bounds the values a snapshot may hold, so it is the same for every run.
constexpr std::int64_t kLongestRun = std::int64_t{1000} * 3600 * kClockUnitsPerSecond;

}  // namespace

// The core's machine, and what the core hears of it: the screen's changes and the sound for the
// frontend, and the sequence's stops for its log.
class CoreMachine : public VirtualBackend::Observer {
public:
  explicit CoreMachine(CoreRun& run) : run_(run) {
    VirtualBackend::Options options;
    // Someone is at the keyboard: a key read waits for them, however long.
    options.spaceWhenKeysRunOut = false;
    options.echo = false;
    options.timeLimitUnits = kLongestRun;
    vm.Configure(options);
    vm.StopAtRefreshes(true);
    vm.Attach(*this);
  }
  void ScreenChanged(VirtualBackend&, ScreenChange, int) override { run_.screenChanged_ = true; }
  bool TakesSound() const override { return true; }
  void Mixed(VirtualBackend&, const std::int16_t* samples, int frames) override {
    run_.sound_.insert(run_.sound_.end(), samples, samples + 2 * static_cast<std::ptrdiff_t>(frames));
  }
  // Esc, a fatal stop, or a run past its time: the frontend's log says so.
  int Ended(VirtualBackend&, int status) override {
    if (status != 0) {
      const std::string said = TextScreen();
      run_.log_("the " + std::string(run_.calls_.name) + " stopped with status " + std::to_string(status) +
                (said.empty() ? "" : ": " + said));
    }
    return status;
  }

  VirtualBackend vm;

private:
  CoreRun& run_;
};

CoreRun::CoreRun(const SequenceCalls& calls, std::function<void(const std::string&)> log)
    : calls_(calls), log_(std::move(log)), timeline_(calls) {}

CoreRun::~CoreRun() {
  // What the sequence holds is released before the frontend unloads the library it lives in.
  if (backend_) {
    UseBackend(&backend_->vm);
    calls_.reset();
    UseBackend(nullptr);
  }
}

void CoreRun::Start() {
  // The new machine first: the reset frees the module the old one's sound was reading.
  auto fresh = std::make_unique<CoreMachine>(*this);
  UseBackend(&fresh->vm);
  calls_.reset();
  backend_ = std::move(fresh);
  ended_ = false;
  sound_.clear();
  screenChanged_ = true;
}

void CoreRun::Step() {
  sound_.clear();
  if (!backend_ || ended_) return;
  VirtualBackend& vm = backend_->vm;
  UseBackend(&vm);
  const std::int64_t before = vm.Refreshes();
  try {
    // The tick (and its keys) due at the last refresh's moment, if one was.
    vm.Work(0);
    for (;;) {
      if (const std::optional<int> end = StepToWait(calls_.step)) {
        // The sequence's end, or its time ran out: as ExitProgram would, but the frontend's
        // process goes on.
        ended_ = true;
        vm.Finish(*end);
        return;
      }
      PassTime();
      if (vm.Refreshes() != before) return;
    }
  } catch (const ProgramExit&) {
    ended_ = true;
  } catch (const std::exception& e) {
    log_(std::string("the ") + calls_.name + " stopped: " + e.what());
    ended_ = true;
  }
}

void CoreRun::GiveKey(std::uint16_t word) {
  // Between two steps the machine stands at a refresh, before the tick of that moment if one
  // falls on it: the key goes in at the next tick the sequence sees.
  if (backend_ && !ended_) backend_->vm.AddKey(backend_->vm.Ticks() + 1, word);
}

std::vector<std::uint8_t> CoreRun::Save() { return timeline_.Snapshot(backend_->vm); }

std::string CoreRun::Load(const std::uint8_t* bytes, std::size_t size) {
  if (!backend_) return "the core plays nothing";
  UseBackend(&backend_->vm);
  std::string why;
  try {
    why = timeline_.Restore(backend_->vm, bytes, size);
  } catch (const ProgramExit&) {
    // A picture the state needs cannot be read any more (its fatal stop is logged): the run
    // has ended, as it would have on its way there.
    ended_ = true;
    return "the data set cannot be read";
  }
  if (!why.empty()) return why;
  ended_ = false;
  sound_.clear();
  screenChanged_ = true;
  return "";
}
