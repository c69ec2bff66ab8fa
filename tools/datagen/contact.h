// The contact sheet: every picture at twice its size on one PNG, the sheets with their cut
// rectangles outlined, for looking at the whole data set at once.
#pragma once
#include <string>

// Paints the pictures and writes the sheet to `png_path`. False (with a line on standard
// error) on failure.
bool WriteContactSheet(const std::string& png_path);
