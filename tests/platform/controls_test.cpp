// The viewer's controls on the player: the targets of seeks by time, by scene and by step,
// pause, the terminal's progress line and the window's progress bar.
#include <gtest/gtest.h>

#include <string>

#include "app/timeline.h"
#include "platform/controls.h"
#include "platform/player.h"
#include "platform/sdl/progress_bar.h"
#include "platform/terminal/progress_line.h"
#include "tests/support/player_test.h"

namespace {

using Controls = PlayerTest;

// The number of terminal cells of UTF-8 text (one a character: the line has no wide ones).
int Cells(const std::string& text) {
  int cells = 0;
  for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
  return cells;
}

TEST_F(Controls, SeeksGoWhereTheViewerMeans) {
  const struct {
    const char* name;
    bool paused;
    int tick;
    Control control;
    int target;  // -1: no seek
    bool pausedAfter;
  } cases[] = {
      {"five seconds back", false, 700, Control::kBack, 580, false},
      {"five seconds back from the start stays at the start", false, 30, Control::kBack, 0, false},
      {"five seconds on", false, 700, Control::kOn, 820, false},
      {"five seconds on near the end stops at the end", false, 2500, Control::kOn, kShowLength, false},
      {"to the start", false, 1500, Control::kStart, 0, false},
      {"this scene's start", false, 1200, Control::kPreviousScene, 1061, false},
      {"near a scene's start, the one before", false, 1070, Control::kPreviousScene, 541, false},
      {"in the tunnel, the start", false, 10, Control::kPreviousScene, 0, false},
      {"the next scene's start", false, 1200, Control::kNextScene, 1661, false},
      {"from a scene's very start, the next", false, 1061, Control::kNextScene, 1661, false},
      {"after the last scene, the end", false, 2400, Control::kNextScene, kShowLength, false},
      {"a step while paused", true, 1200, Control::kStep, 1201, true},
      {"a step while playing pauses", false, 1200, Control::kStep, -1, true},
      {"pause", false, 1200, Control::kPause, -1, true},
      {"play on", true, 1200, Control::kPause, -1, false},
      {"a seek while paused stays paused", true, 1200, Control::kOn, 1320, true},
  };
  for (const auto& c : cases) {
    ThePlayer().TakeSeek();
    UseTimeline(false);
    ThePlayer().SetPaused(c.paused);
    const bool changed = ApplyControl(c.control, c.tick);
    EXPECT_EQ(changed, c.paused != c.pausedAfter) << c.name;
    EXPECT_EQ(ThePlayer().Paused(), c.pausedAfter) << c.name;
    EXPECT_EQ(ThePlayer().WaitingSeek().value_or(-1), c.target) << c.name;
  }
}

// Every control is reachable by Ctrl and a letter (the terminal has no Ctrl with the full stop or,
// in some terminals, with the arrows), no two share one, and none takes a Ctrl+letter the live
// backends keep for themselves: Ctrl+C ends the run, Ctrl+L draws the terminal again, Ctrl+Z
// suspends it, and Ctrl+H, I, J, M are Backspace, Tab and the two Enters of a terminal.
TEST_F(Controls, EachHasALetterOfItsOwn) {
  const std::string kept = "chijlmz";
  std::string letters;
  for (char letter = 'a'; letter <= 'z'; letter++)
    if (ControlOfLetter(letter) != Control::kNone) {
      EXPECT_EQ(kept.find(letter), std::string::npos) << "Ctrl+" << letter << " is a backend's own";
      letters += letter;
    }
  for (int c = static_cast<int>(Control::kPause); c <= static_cast<int>(Control::kStep); c++) {
    int found = 0;
    for (char letter : letters) found += ControlOfLetter(letter) == static_cast<Control>(c);
    EXPECT_EQ(found, 1) << "control " << c;
  }
  EXPECT_EQ(ControlOfMoveKey(MoveKey::kNone), Control::kNone);
}

TEST_F(Controls, QuickPressesAddUp) {
  UseTimeline(false);
  // Pressed before the show got to the first seek: the second goes on from its target.
  ApplyControl(Control::kOn, 100);
  ApplyControl(Control::kOn, 100);
  EXPECT_EQ(ThePlayer().WaitingSeek().value_or(-1), 340);
  ApplyControl(Control::kNextScene, 100);
  EXPECT_EQ(ThePlayer().WaitingSeek().value_or(-1), 541);
}

TEST_F(Controls, TheProgressLineFillsItsRowExactly) {
  const struct {
    const char* name;
    int columns, tick;
    bool paused;
    const char* begins;
  } cases[] = {
      {"a wide terminal, paused", 120, 1100, true, " || 0:45 / 1:44  Cow  "},
      {"an ordinary one, playing", 80, 0, false, " >  0:00 / 1:44  Tunnel  "},
      {"at the end", 80, kShowLength, true, " || 1:44 / 1:44  End  "},
      {"too narrow for the timeline", 24, 600, true, " || 0:25 / 1:44  Gestur"},
      {"narrower than the words", 10, 600, true, " || 0:25 "},
  };
  for (const auto& c : cases) {
    const std::string line = ProgressLine(c.columns, c.tick, kShowLength, c.paused, kShowMarks);
    EXPECT_EQ(Cells(line), c.columns) << c.name;
    EXPECT_EQ(line.rfind(c.begins, 0), 0u) << c.name << ": " << line;
  }
  // The timeline's mark of now moves along it.
  const std::string early = ProgressLine(80, 100, kShowLength, true, kShowMarks);
  const std::string late = ProgressLine(80, 2000, kShowLength, true, kShowMarks);
  EXPECT_LT(early.find("\u25CF"), late.find("\u25CF"));
}

// Whatever the scene's name, the timeline starts in the same place: in the terminal's line
// (its first cell after the words) and in the window's bar (its first pixel of the track),
// for the show's and the reel's scenes.
TEST_F(Controls, TheTimelineKeepsItsPlace) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
  ASSERT_NE(surface, nullptr);
  const SDL_Rect view{0, 0, 640, 480};
  for (const bool reel : {false, true}) {
    const auto& marks = reel ? kReelMarks : kShowMarks;
    const int length = reel ? kReelLength : kShowLength;
    UseTimeline(reel);
    int cell = -1, pixel = -1;
    for (const auto& mark : marks) {
      SCOPED_TRACE(mark.name);
      // Within the scene, past its start: the knob of now is clear of the track's start.
      const int tick = mark.tick + 10;
      const std::string line = ProgressLine(100, tick, length, true, marks);
      std::size_t ascii = 0;
      while (ascii < line.size() && static_cast<unsigned char>(line[ascii]) < 0x80) ascii++;
      const int at = Cells(line.substr(0, ascii));
      if (cell < 0) cell = at;
      EXPECT_EQ(at, cell) << line;

      ProgressState state;
      state.tick = tick;
      state.length = length;
      state.paused = true;
      state.marks = marks;
      const SDL_Rect strip = DrawProgressBar(surface, view, state);
      // The timeline's first pixel along the strip's middle row: the track, a mark or the knob.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                (strip.y + strip.h / 2) * surface->pitch);
      int left = -1;
      for (int x = 0; x < 640 && left < 0; x++)
        if ((row[x] & 0xFFFFFF) == 0x606060 || (row[x] & 0xFFFFFF) == 0xE0A040 || (row[x] & 0xFFFFFF) == 0xB0B0B0 ||
            (row[x] & 0xFFFFFF) == 0xFFFFFF)
          left = x;
      ASSERT_GE(left, 0);
      if (pixel < 0) pixel = left;
      EXPECT_EQ(left, pixel);
    }
  }
  SDL_FreeSurface(surface);
}

}  // namespace
