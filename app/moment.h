// A moment of the show on the command line: a tick count, seconds or minutes and seconds,
// read the same by every program.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The show's ticks, 24 a second.
constexpr int kMomentTicksPerSecond = 24;
// The latest tick a moment may name (some eleven weeks of ticks).
constexpr long long kLatestMomentTick = 100000000;

// "1500" is tick 1500 as it stands; "62.5s" is 62.5 seconds and "1:02.5" one minute and 2.5
// seconds (the seconds two digits below 60, a fraction allowed). Seconds become the nearest
// tick, a half tick up: tick = floor(seconds * 24 + 1/2), computed exactly on the decimal
// digits (at most nine after the point), so 62.5s is tick 1500, 0.02s tick 0 and 0.0209s tick
// 1. Empty when the text is none of these, negative or later than kLatestMomentTick.
std::optional<int> ParseMoment(std::string_view text);

// "MOMENT:VALUE" (a --png entry): the moment is the longest part before a colon that reads as
// one, so that "1:02.5:shot.png" is 1:02.5 and "48:shot.png" tick 48. False when no part
// before a colon is a moment or nothing follows it.
bool SplitMoment(std::string_view item, int& tick, std::string& value);

// What a moment may be, for the lines that refuse one: "a tick (1500), seconds (62.5s) or
// m:ss (1:02.5)".
extern const char kMomentForms[];

// A tick as the player counts it, in seconds to a tenth: "104.6 s".
std::string SecondsOfTick(int tick);
