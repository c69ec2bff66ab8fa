// A shell command's status and what it printed, and a file's bytes: for the tests that run the
// programs whole.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct CommandResult {
  int status;
  std::string out;
};

// Runs `command` with its standard error joined to its output; status -1 when it did not exit.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult run{-1, {}};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
