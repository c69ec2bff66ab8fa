// Whole runs of a sequence (the show, or the reel) on the headless runner, read back from the
// trace, and the checks that a key behaves alike in both: Esc ends the program, any other key
// ends only the running part.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace sequence {

// A scene of the show or a part of the reel, as its trace names it.
struct SceneSpan {
  const char* name;
  int frames;
  int start;  // the tick it starts at with no key pressed
};

using Line = std::vector<std::string>;

struct Outcome {
  int status = -1;
  std::string out;
  std::vector<Line> trace;

  std::vector<const Line*> All(const std::string& kind) const {
    std::vector<const Line*> r;
    for (const Line& l : trace)
      if (!l.empty() && l[0] == kind) r.push_back(&l);
    return r;
  }
  const Line* Find(const std::string& kind, const std::string& name) const {
    for (const Line& l : trace)
      if (l.size() > 1 && l[0] == kind && l[1] == name) return &l;
    return nullptr;
  }
  int Waits() const { return static_cast<int>(All("wait").size()); }
};

inline int Num(const std::string& s) { return std::stoi(s); }

// Runs the headless runner with `options` and reads back its trace and what it printed. A run
// that stops advancing is cut after 30 seconds (status 124 from timeout).
inline Outcome RunTraced(const std::string& options) {
  char dir[] = "/tmp/humppa-run-XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string trace = std::string(dir) + "/trace.txt";
  const std::string out = std::string(dir) + "/out.txt";
  const std::string command = "timeout 30 " + std::string(HUMPPA_RUNNER) + " --data " + HUMPPA_DATA_DIR +
                              " --trace " + trace + " " + options + " > " + out + " 2>&1";
  Outcome run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream t(trace);
  for (std::string text; std::getline(t, text);) {
    std::istringstream words(text);
    Line line;
    for (std::string w; words >> w;) line.push_back(w);
    run.trace.push_back(line);
  }
  std::ifstream o(out);
  run.out.assign(std::istreambuf_iterator<char>(o), {});
  std::remove(trace.c_str());
  std::remove(out.c_str());
  rmdir(dir);
  return run;
}

// Esc pressed at `tick`, 20 ticks into part `index`: that part ends there after 20 frames with
// "Coitus Interruptus...", and no later part begins.
inline void ExpectEscEnds(const Outcome& run, std::span<const SceneSpan> parts, std::size_t index, int tick) {
  const SceneSpan& p = parts[index];
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Coitus Interruptus..."), std::string::npos) << run.out;
  const Line* end = run.Find("end", p.name);
  ASSERT_TRUE(end) << p.name;
  EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 20) << "the frames before the key";
  EXPECT_EQ(Num((*end)[4]), tick);
  for (std::size_t i = index + 1; i < parts.size(); i++)
    EXPECT_FALSE(run.Find("scene", parts[i].name)) << parts[i].name << " after Esc";
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

// Another key pressed at `tick`, 20 ticks into part `index`: only that part ends; the next one
// starts at once and runs in full, on time.
inline void ExpectKeyEndsOnlyThePart(const Outcome& run, std::span<const SceneSpan> parts, std::size_t index,
                                     int tick) {
  const SceneSpan& p = parts[index];
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("Coitus"), std::string::npos);
  const Line* end = run.Find("end", p.name);
  ASSERT_TRUE(end) << p.name;
  EXPECT_EQ(Num((*end)[2]) + Num((*end)[3]), 20);
  EXPECT_EQ(Num((*end)[4]), tick);
  if (index + 1 < parts.size()) {
    const SceneSpan& next = parts[index + 1];
    const Line* begin = run.Find("scene", next.name);
    ASSERT_TRUE(begin) << next.name;
    EXPECT_EQ(Num((*begin)[2]), tick) << next.name << " starts at once";
    const Line* nextEnd = run.Find("end", next.name);
    ASSERT_TRUE(nextEnd);
    EXPECT_EQ(Num((*nextEnd)[2]), next.frames) << "the next part runs in full, on time";
  }
  EXPECT_EQ(run.trace.back(), (Line{"exit", "0"}));
}

}  // namespace sequence
