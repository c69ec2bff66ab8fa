// The replay's music on a thread of its own: the frames owed are taken in shares and mixed into a
// scratch buffer; whoever needs the player waits until none is owed or in hand.
#include "platform/virtual/music_aside.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/player.h"

namespace {

// Frames mixed at a time: the share the serial mixer takes too.
constexpr std::int64_t kShare = 4096;

}  // namespace

MusicAside::~MusicAside() {
  Drop();
  {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void MusicAside::Mix(MusicPlayer* player, std::int64_t frames) {
  static thread_local std::vector<std::int16_t> scratch(kShare * 2);
  while (frames > 0) {
    const int n = static_cast<int>(std::min(frames, kShare));
    player->Render(scratch.data(), n);
    frames -= n;
  }
}

void MusicAside::Owe(MusicPlayer* player, std::int64_t frames) {
  if (!player || frames <= 0) return;
  if (!thread_.joinable() && !inline_) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    inline_ = true;  // a page built without threads
#else
    try {
      thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
      inline_ = true;
    }
#endif
  }
  if (inline_) {
    Mix(player, frames);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    player_ = player;
    owed_ += frames;
  }
  wake_.notify_one();
}

void MusicAside::Sync() {
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return owed_ == 0 && !busy_; });
}

void MusicAside::Drop() {
  std::unique_lock<std::mutex> hold(lock_);
  owed_ = 0;
  idle_.wait(hold, [this] { return !busy_; });
}

void MusicAside::Loop() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return owed_ > 0 || quit_; });
    if (quit_) return;
    // Everything owed so far in one go: the show's thread only adds to the count meanwhile.
    const std::int64_t frames = owed_;
    MusicPlayer* player = player_;
    owed_ = 0;
    busy_ = true;
    hold.unlock();
    Mix(player, frames);
    hold.lock();
    busy_ = false;
    if (owed_ == 0) idle_.notify_all();
  }
}
