// A run on the virtual clock that keeps every line its trace would have, the screen's changes
// among them, in memory: what the tests of seeks and snapshots compare with an unbroken run.
#pragma once
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/virtual/virtual.h"

class TraceRecorder : public VirtualBackend {
public:
  void Changed(ScreenChange what, int rows) override {
    const std::string line = ScreenChangeLine(what, rows, Ticks());
    if (!line.empty()) lines.push_back(line);
    VirtualBackend::Changed(what, rows);
  }
  void TraceLine(const char* line) override {
    lines.push_back(line);
    VirtualBackend::TraceLine(line);
  }
  std::vector<std::string> lines;
};
