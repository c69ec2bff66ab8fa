// The show's pictures: every PCX file of the data set, painted from code.
#pragma once
#include <string>

// Writes all PCX pictures into `dir`. False (with a line on standard error) on failure.
bool WritePictures(const std::string& dir);
