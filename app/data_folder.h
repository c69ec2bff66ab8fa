// Where the programs find the show's data, the same for the window and the runner.
#pragma once
#include <string>
#include <vector>

#include "platform/data_path.h"  // DataPictures, the lists this checks

// Enters the folder the show (or with `reel`, the reel) reads its files from: `given` (--data)
// when not empty, else the working directory when it holds any of the data, else the installed
// data folder beside the program (share/humppa/), else the data folder of the build the
// program came from. Before the show starts, every picture it opens must be there (the show
// would stop at the first one missing, in its own words, after playing up to it) and be a
// regular file (a FIFO or a device would block the loading or never end). When the folder
// cannot be entered, no data is found (the line says where it looked, or which pictures the
// folder lacks) or a picture is not a regular file: one line on standard error that starts
// with `program`, and ProgramExit{2} thrown for the program's main to end with.
void EnterDataFolder(const std::string& given, const char* program, bool reel = false);

