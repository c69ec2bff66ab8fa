// The viewer's player as a started program has it, for the length of a scope.
#pragma once
#include "platform/player.h"

// Puts the one player (ThePlayer()) back to a fresh one when it is made and again when it
// goes, so that nothing of one run (a pause, a waiting seek, the keys, a timeline) reaches the
// next one in the same program: a test case, a run of a benchmark.
class FreshPlayer {
public:
  FreshPlayer() { ThePlayer() = Player(); }
  ~FreshPlayer() { ThePlayer() = Player(); }
  FreshPlayer(const FreshPlayer&) = delete;
  FreshPlayer& operator=(const FreshPlayer&) = delete;
};
