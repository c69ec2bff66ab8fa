// Reading a moment of the show: ticks, seconds or m:ss, rounded exactly to a tick.
#include "app/moment.h"

#include <cstdio>

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Reads digits from `text` at `at` into `value` (at most `most` of them); how many were read.
int Digits(std::string_view text, std::size_t& at, long long& value, int most) {
  int n = 0;
  while (at < text.size() && Digit(text[at])) {
    if (++n > most) return -1;
    value = value * 10 + (text[at++] - '0');
  }
  return n;
}

}  // namespace

const char kMomentForms[] = "a tick (1500), seconds (62.5s) or m:ss (1:02.5)";

std::optional<int> ParseMoment(std::string_view text) {
  // Eleven digits hold any tick or second below the limit, so nothing below overflows.
  constexpr int kMostDigits = 11, kMostFraction = 9;
  std::size_t at = 0;
  long long whole = 0;
  if (Digits(text, at, whole, kMostDigits) <= 0) return std::nullopt;
  if (at == text.size()) {
    if (whole > kLatestMomentTick) return std::nullopt;
    return static_cast<int>(whole);
  }
  long long seconds = whole;
  if (text[at] == ':') {
    at++;
    long long ss = 0;
    if (Digits(text, at, ss, 2) != 2 || ss >= 60) return std::nullopt;
    seconds = whole * 60 + ss;
  }
  // The fraction as numerator / 10^places.
  long long fraction = 0, scale = 1;
  if (at < text.size() && text[at] == '.') {
    at++;
    const int places = Digits(text, at, fraction, kMostFraction);
    if (places <= 0) return std::nullopt;
    for (int i = 0; i < places; i++) scale *= 10;
  }
  // Seconds alone end in 's'; m:ss ends where its digits do.
  const bool minutes = text.find(':') != std::string_view::npos;
  if (!minutes) {
    if (at >= text.size() || text[at] != 's') return std::nullopt;
    at++;
  }
  if (at != text.size()) return std::nullopt;
  if (seconds > kLatestMomentTick / kMomentTicksPerSecond + 1) return std::nullopt;
  // floor((seconds + fraction / scale) * 24 + 1/2), in integers.
  const long long twice = 2 * kMomentTicksPerSecond * (seconds * scale + fraction) + scale;
  const long long tick = twice / (2 * scale);
  if (tick > kLatestMomentTick) return std::nullopt;
  return static_cast<int>(tick);
}

bool SplitMoment(std::string_view item, int& tick, std::string& value) {
  for (std::size_t colon = item.rfind(':'); colon != std::string_view::npos && colon > 0;
       colon = item.rfind(':', colon - 1)) {
    if (const auto moment = ParseMoment(item.substr(0, colon))) {
      value = std::string(item.substr(colon + 1));
      if (value.empty()) return false;
      tick = *moment;
      return true;
    }
  }
  return false;
}

std::string SecondsOfTick(int tick) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(tick) / kMomentTicksPerSecond);
  return text;
}
