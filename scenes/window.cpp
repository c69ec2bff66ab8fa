// The clip window the scenes draw their scratches and figures in.
#include "scenes/window.h"

#include "raster/raster.h"

void SetSceneWindow() {
  LEFTX = 0;
  RIGHTX = 319;
  UPY = 1;
  DOWNY = 159;
}
