// The timelines the viewer's player shows: the show's and the reel's length and scene starts,
// in ticks with no key pressed (tests/platform/seek_test.cpp checks them against unbroken runs).
#pragma once
#include <vector>

#include "platform/player.h"

// The show: the tunnel, the loading picture, the seven scenes; the end credits close at 2511,
// where the music stops and the show waits for its two keys.
inline const std::vector<Player::Mark> kShowMarks = {
    {"Tunnel", 0},      {"Loading", 34},    {"Opening", 51},  {"Journey", 291}, {"Gestures", 541},
    {"Cow", 1061},      {"Machine", 1661},  {"Plasma", 2061}, {"End", 2361},
};
constexpr int kShowLength = 2511;

// The reel: its title card, the three parts with their cards, the end card; the music stops at
// 1121 and the reel ends.
inline const std::vector<Player::Mark> kReelMarks = {
    {"Title", 1},   {"Lamp", 65},     {"Pyramid", 353}, {"Dancer", 689}, {"End", 1025},
};
constexpr int kReelLength = 1121;

// The show's or the reel's timeline into the player.
inline void UseTimeline(bool reel) {
  if (reel)
    ThePlayer().SetTimeline(kReelLength, kReelMarks);
  else
    ThePlayer().SetTimeline(kShowLength, kShowMarks);
}
