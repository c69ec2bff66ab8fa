// A replay's music mixed on a thread of its own while the show runs on, the samples thrown
// away: the module player reaches the moment of the hand-over with the show instead of after it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class MusicPlayer;

class MusicAside {
public:
  MusicAside() = default;
  ~MusicAside();
  MusicAside(const MusicAside&) = delete;
  MusicAside& operator=(const MusicAside&) = delete;

  // `frames` more of `player` to mix, after those owed before (of the same player: the caller
  // syncs before it changes players). Where no thread can be made (a page without threads),
  // they are mixed at once.
  void Owe(MusicPlayer* player, std::int64_t frames);
  // Returns when every frame owed is mixed: the player stands at the caller's moment and is the
  // caller's again until the next Owe.
  void Sync();
  // Forgets the frames not mixed yet and returns once the player is no longer being mixed (it
  // is about to be stopped or freed).
  void Drop();

private:
  void Loop();
  static void Mix(MusicPlayer* player, std::int64_t frames);

  std::mutex lock_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  bool inline_ = false;  // no thread could be made
  MusicPlayer* player_ = nullptr;
  std::int64_t owed_ = 0;
  bool busy_ = false;    // the thread mixes a share it took
  bool quit_ = false;
};
