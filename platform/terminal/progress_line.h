// The terminal's progress line: the player's time, scene and timeline in one row of cells.
// Pure; tests call it.
#pragma once
#include <string>
#include <vector>

#include "platform/player.h"

// The row's text in UTF-8, exactly `columns` cells wide: pause or play, the time of `tick` and
// of the whole `length`, the scene, and a timeline with the scene marks and where the show is.
std::string ProgressLine(int columns, int tick, int length, bool paused, const std::vector<Player::Mark>& marks);
