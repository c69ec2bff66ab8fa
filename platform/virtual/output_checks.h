// The checks a run's output files pass before the show starts: each can be made, and no two
// of them are one file.
#pragma once
#include <string>
#include <vector>

// One output of a run: how the messages call it ("the trace file") and its name.
struct OutputFile {
  std::string what;
  std::string path;
};

// Why the output cannot be made (its folder is missing or closed to us, the name is a folder,
// an existing file we may not write), or empty when it can. Nothing is created or changed.
std::string CannotMake(const OutputFile& output);

// The first two outputs that name the same file, under whatever spelling (a relative name,
// "./a", "x/../a", a symbolic link, a hard link), as one line for standard error; empty when
// they are all different. Character devices (/dev/null) may be shared.
std::string SharedOutput(const std::vector<OutputFile>& outputs);
