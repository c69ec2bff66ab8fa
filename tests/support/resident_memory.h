// The resident memory of the test's own process, which the tests of repeated work compare.
#pragma once
#include <fstream>
#include <string>

// In kilobytes, as the kernel counts it now; -1 where it cannot be read.
inline long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
