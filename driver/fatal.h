// The show's two fatal stops: one line, then exit status 1.
#pragma once

// A pixel array could not be allocated: "Musti kusee!\n" in whatever mode is on.
[[noreturn]] void StopOutOfMemory();

// A picture file could not be opened: text mode 3, the missing-file message, status 1.
[[noreturn]] void StopMissingFile(const char* tiedosto);

// Points the picture layer's failure reports (bitmap/bitmap.h) at the two stops above, and its
// files at the platform's data folder (platform/data_path.h); the first step of show::main,
// and of every program that runs parts of the show.
void UseFatalStops();
