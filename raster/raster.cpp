// The rasterizer's globals: the row stride, the clip window and the usage counters.
#include "raster/raster.h"

int LEVX = 320;
int LEFTX = 0;
int RIGHTX = 319;
int UPY = 0;
int DOWNY = 199;
int* antiuse = nullptr;
