// The viewer's player: pause, seek and step on the show's tick, the same for every backend.
//
// The show's timeline is its tick. A seek to tick T restores the machine's state at the latest
// keyframe at or before T and runs it on from there on a simulated clock, without output, with
// the keys the viewer gave before T at their ticks, up to T, and hands it to the live backend
// there (platform/virtual/replay.h, platform/virtual/timeline.h): from T on, pictures and sound
// are those of an unbroken run. The show's code knows nothing of it; the player's keys never
// reach the show.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>


// The player's state, shared by the live backend (which feeds it keys and the viewer's
// commands) and PlayShow (which replays).
class Player {
public:
  // Keys kept for replays; a key beyond is refused (the backend says so once).
  static constexpr std::size_t kMostKeys = 4096;

  // A key the viewer gave the show: put into the keyboard buffer at `tick`. False, and the key
  // is not given, when the log is full.
  bool GiveKey(int tick, std::uint16_t word);
  const std::vector<std::pair<int, std::uint16_t>>& Keys() const { return keys_; }

  // Asks for a seek to `tick` (clamped to 0 ..  Length()); the player (ShowPlayer) takes it
  // between two steps of the show, and a live backend's wait returns early while SeekWaiting().
  void Seek(int tick);
  bool SeekWaiting() const { return target_.has_value(); }
  // The waiting seek's target, if one waits (controls add their steps to it).
  std::optional<int> WaitingSeek() const { return target_; }
  // Takes the waiting seek's target and forgets the keys from there on (they are the future of
  // the run left behind).
  std::optional<int> TakeSeek();

  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // A named moment of the timeline: where a scene starts.
  struct Mark {
    std::string name;
    int tick;
  };
  // The timeline's length in ticks (the last tick a seek may reach) and its scene marks, in
  // order; set by the program for what it plays.
  int Length() const { return length_; }
  const std::vector<Mark>& Marks() const { return marks_; }
  void SetTimeline(int length, std::vector<Mark> marks) {
    length_ = length;
    marks_ = std::move(marks);
  }

private:
  std::vector<std::pair<int, std::uint16_t>> keys_;
  std::optional<int> target_;
  bool paused_ = false;
  int length_ = 1 << 20;
  std::vector<Mark> marks_;
};

// The one player of the program.
Player& ThePlayer();

// What a live backend's wait does about the player, the same in every live backend: a seek
// that waits comes first (the wait returns at once, and the player takes it between two steps
// of the show), then a pause (the wait holds: the backend stays responsive and shows its
// picture, and none of the show's time passes), else the wait is the backend's own.
enum class PlayerGate {
  kOpen,  // wait as usual
  kSeek,  // return now
  kHeld,  // paused: hold
};
PlayerGate PlayerGateNow();

// The window's and the terminal's gate before a wait: while held, calls `stay` (the backend's
// own step: show what changed, sleep for an event and take it) until the player is unpaused or
// a seek waits. True when the wait goes on, false when it returns for a seek.
bool PassPlayerGate(const std::function<void()>& stay);
