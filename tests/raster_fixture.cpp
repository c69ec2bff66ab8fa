// Stand-ins for the picture's constructor and destructor, so the rasterizer tests link before
// the picture unit defines them; they are weak, and the picture unit's own ones win once there.
#include "bitmap/bitmap.h"

__attribute__((weak)) Bitmap::Bitmap() {}
__attribute__((weak)) Bitmap::~Bitmap() {}
