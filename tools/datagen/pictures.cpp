// Placeholder until the picture generator lands: writes nothing.
#include "pictures.h"

bool WritePictures(const std::string&) { return true; }
