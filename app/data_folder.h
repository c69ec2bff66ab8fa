// Where the programs find the show's data, the same for the window and the runner.
#pragma once
#include <string>

// Enters the folder the show reads its files from: `given` (--data) when not empty, else the
// working directory when it holds the data, else the installed data folder beside the
// program (share/humppa/), else the data folder of the build the program came from. Before the show starts, every picture there must be a regular file (a FIFO or a
// device would block the loading or never end). When the folder cannot be entered, no data is
// found (the line says where it looked) or a picture is not a regular file: one line on
// standard error that starts with `program`, and status 2.
void EnterDataFolder(const std::string& given, const char* program);
