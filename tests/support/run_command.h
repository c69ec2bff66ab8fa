// A shell command's status and what it printed, and a file's bytes: for the tests that run the
// programs whole.
#pragma once
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// Every picture stored in a video's first video stream, decoded by ffmpeg to 24-bit RGB: its
// moment (its timestamp in seconds times `perSecond`, rounded) and its md5. `options` go to
// ffmpeg's framemd5 output.
inline std::vector<std::pair<std::int64_t, std::string>> DecodedPictures(const std::string& video, double perSecond,
                                                                         const std::string& options = "") {
  const CommandResult run = RunCommand("ffmpeg -v error -i '" + video + "' -map 0:v -fps_mode passthrough " + options +
                                       " -f framemd5 -pix_fmt rgb24 -");
  std::vector<std::pair<std::int64_t, std::string>> pictures;
  double base = 0;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    int num, den;
    if (std::sscanf(line.c_str(), "#tb 0: %d/%d", &num, &den) == 2) base = static_cast<double>(num) / den;
    if (line.empty() || line[0] == '#') continue;
    long stream, dts, pts;
    if (std::sscanf(line.c_str(), "%ld, %ld, %ld", &stream, &dts, &pts) != 3 || stream != 0) continue;
    pictures.emplace_back(std::llround(pts * base * perSecond), line.substr(line.rfind(' ') + 1));
  }
  return pictures;
}
