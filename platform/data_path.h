// Where the show's data files are read from: the working directory, or a folder a program names.
#pragma once
#include <string>
#include <vector>

// Every later data file is read from `folder` ("" : from the working directory, by its bare
// name). Called by a program before the show starts, never while it runs: the RetroArch core
// sets it, since it must not change the frontend's working directory.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// The path the data file `name` ("humppa.xm", "TULM.PCX") is opened by.
std::string DataPath(const char* name);

// The pictures the show (or with `reel`, the reel) opens, by name.
std::vector<std::string> DataPictures(bool reel);

// The files the show and the reel read, the module first: a folder lacking any of them cannot
// play both.
const std::vector<std::string>& DataFiles();

// The data files that `folder` lacks, each with why when it is there but cannot be read
// ("TULM.PCX (a FIFO, not a regular file)"); empty when it holds them all.
std::vector<std::string> MissingDataFiles(const std::string& folder);
