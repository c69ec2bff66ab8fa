// The show's music: "humppa.xm", composed and synthesized from code.
#pragma once
#include <string>

// Writes humppa.xm into `dir`. False (with a line on standard error) on failure.
bool WriteMusic(const std::string& dir);
