// A run on the virtual clock that keeps every line its trace would have, the screen's changes
// among them, in memory: what the tests of seeks and snapshots compare with an unbroken run.
#pragma once
#include <string>
#include <vector>

#include "platform/trace.h"
#include "platform/virtual/virtual.h"

// The machine with its own observer attached: a test uses it as the backend and reads `lines`.
class TraceRecorder : public VirtualBackend, protected VirtualBackend::Observer {
public:
  TraceRecorder() { Attach(*this); }
  std::vector<std::string> lines;

protected:
  void ScreenChanged(VirtualBackend&, ScreenChange what, int rows) override {
    const std::string line = ScreenChangeLine(what, rows, Ticks());
    if (!line.empty()) lines.push_back(line);
  }
  void Traced(VirtualBackend&, const char* line) override { lines.push_back(line); }
};
