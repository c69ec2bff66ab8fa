// Placeholder until the music generator lands: writes nothing.
#include "music.h"

bool WriteMusic(const std::string&) { return true; }
