// The progress line's words and timeline, cut to the terminal's width.
#include "platform/terminal/progress_line.h"

#include <algorithm>

#include "platform/controls.h"

std::string ProgressLine(int columns, int tick, int length, bool paused, const std::vector<Player::Mark>& marks) {
  // ASCII words: one byte a cell.
  std::string words = std::string(paused ? " || " : " >  ") + TimeOfTick(tick) + " / " + TimeOfTick(length) + "  " +
                      SceneLabel(tick, marks) + "  ";
  if (static_cast<int>(words.size()) > columns) words.resize(static_cast<std::size_t>(std::max(columns, 0)));
  const int width = columns - static_cast<int>(words.size()) - 1;
  std::string line = words;
  if (width < 8) return line + std::string(static_cast<std::size_t>(columns - static_cast<int>(words.size())), ' ');
  auto cell = [&](int t) { return static_cast<int>(static_cast<long long>(std::clamp(t, 0, length)) * (width - 1) / std::max(length, 1)); };
  std::vector<const char*> cells(static_cast<std::size_t>(width), "\u2500");  // ─ still to come
  const int at = cell(tick);
  for (int i = 0; i < at; i++) cells[i] = "\u2501";  // ━ played
  for (const auto& mark : marks) cells[cell(mark.tick)] = "\u2502";  // │ a scene's start
  cells[at] = "\u25CF";  // ● now
  for (const char* c : cells) line += c;
  return line + " ";
}
