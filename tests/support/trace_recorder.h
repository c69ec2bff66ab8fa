// A run on the virtual clock that keeps every line its trace would have, the screen's changes
// among them, and the sound it mixed, in memory: what the tests of seeks and snapshots compare
// with an unbroken run.
#pragma once
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/virtual/virtual.h"

// The machine with its own observer attached: a test uses it as the backend and reads `lines`
// and `sound`.
class TraceRecorder : public VirtualBackend, protected VirtualBackend::Observer {
public:
  TraceRecorder() { Attach(*this); }
  std::vector<std::string> lines;
  std::vector<std::int16_t> sound;  // interleaved stereo, as a sound file of the run holds it

protected:
  void ScreenChanged(VirtualBackend&, ScreenChange what, int rows) override {
    const std::string line = ScreenChangeLine(what, rows, Ticks());
    if (!line.empty()) lines.push_back(line);
  }
  void Traced(VirtualBackend&, const char* line) override { lines.push_back(line); }
  bool TakesSound() const override { return true; }
  void Mixed(VirtualBackend&, const std::int16_t* samples, int frames) override {
    sound.insert(sound.end(), samples, samples + 2 * frames);
  }
};

// Where two traces part: the line number and both lines ("(end)" past the end of the shorter),
// empty when they are the same.
inline std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); i++) {
    const std::string g = i < got.size() ? got[i] : "(end)", w = i < want.size() ? want[i] : "(end)";
    if (g != w) {
      std::ostringstream where;
      where << "line " << i << ": \"" << g << "\" where an unbroken run has \"" << w << "\"";
      return where.str();
    }
  }
  return "";
}
