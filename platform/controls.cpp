// The viewer's controls: seeks by time and by scene, pause and step on the player.
#include "platform/controls.h"

#include <algorithm>
#include <cstdio>

#include "platform/player.h"

namespace {

// One row per control; both lookups below scan the table and take the first match, so a letter or
// a move key other than kNone must stand in one row only.
struct ControlKeys {
  Control control;
  char letter;  // with Ctrl
  MoveKey key;  // with Ctrl, where the move has a key of its own
};
constexpr ControlKeys kControlKeys[] = {
    {Control::kPause, 'p', MoveKey::kNone},
    {Control::kBack, 'b', MoveKey::kLeft},
    {Control::kOn, 'f', MoveKey::kRight},
    {Control::kStart, 'a', MoveKey::kHome},
    {Control::kPreviousScene, 'u', MoveKey::kPageUp},
    {Control::kNextScene, 'd', MoveKey::kPageDown},
    {Control::kStep, 'n', MoveKey::kPeriod},
};

}  // namespace

Control ControlOfLetter(char letter) {
  for (const ControlKeys& keys : kControlKeys)
    if (keys.letter == letter) return keys.control;
  return Control::kNone;
}

Control ControlOfMoveKey(MoveKey key) {
  // The pause row holds kNone as its key, so without this test "no key" would come back as kPause.
  if (key == MoveKey::kNone) return Control::kNone;
  for (const ControlKeys& keys : kControlKeys)
    if (keys.key == key) return keys.control;
  return Control::kNone;
}

bool ApplyControl(Control control, int tick) {
  Player& player = ThePlayer();
  // With 24 ticks a second, two quick kOn presses at tick 240 seek to 360 and then, while that
  // seek still waits, to 480.
  const int from = player.WaitingSeek().value_or(tick);
  const auto& marks = player.Marks();
  switch (control) {
    case Control::kNone: return false;
    case Control::kPause: player.SetPaused(!player.Paused()); return true;
    case Control::kBack: player.Seek(from - 5 * kTicksPerSecond); return false;
    case Control::kOn: player.Seek(from + 5 * kTicksPerSecond); return false;
    case Control::kStart: player.Seek(0); return false;
    case Control::kPreviousScene: {
      // Within a second of a scene's start, to the one before, as a player's "previous" does.
      int target = 0;
      // The last match wins, which needs marks in ascending tick order. With marks at 0, 240 and
      // 480, tick 490 goes to 240 (480 is not below 466), and tick 510 goes to 480.
      for (const auto& mark : marks)
        if (mark.tick < from - kTicksPerSecond) target = mark.tick;
      player.Seek(target);
      return false;
    }
    case Control::kNextScene: {
      int target = player.Length();
      // Walking backwards leaves the earliest mark after `from`; a mark exactly at `from` is
      // passed over, and with none later the target stays Length().
      for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (it->tick > from) target = it->tick;
      player.Seek(target);
      return false;
    }
    case Control::kStep:
      if (!player.Paused()) {
        player.SetPaused(true);
        return true;
      }
      player.Seek(from + 1);
      return false;
  }
  return false;
}

std::string TimeOfTick(int tick) {
  // Part seconds are cut off: tick 1500 is 62 seconds, "1:02".
  const int seconds = tick / kTicksPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string SceneLabel(int tick, const std::vector<Player::Mark>& marks) {
  std::string scene;
  std::size_t longest = 0;
  // No early exit once the scene is found: `longest` needs the names of later marks too.
  for (const auto& mark : marks) {
    if (mark.tick <= tick) scene = mark.name;
    longest = std::max(longest, mark.name.size());
  }
  // Widths count bytes. Before the first mark the name is empty, so the result is all spaces.
  if (scene.size() < longest) scene.resize(longest, ' ');
  return scene;
}
