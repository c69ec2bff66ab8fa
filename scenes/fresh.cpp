// The scenes' globals back to their start values, for the show run again in one process.
#include "scenes/fresh.h"

#include <cstring>

#include "raster/lit.h"
#include "raster/raster.h"
#include "scenes/frame.h"
#include "scenes/tunnel.h"

void FreshScenes() {
  efk = efx = efy = eft = 0;
  popx = -1;
  popy = popsx = popsy = popz = 0;
  for (int i = 0; i < 4; i++) cornx[i] = corny[i] = cornsx[i] = cornsy[i] = 0;
  std::memset(UusiSine, 0, sizeof UusiSine);
  std::memset(texture, 0, sizeof texture);
  std::memset(eta, 0, sizeof eta);
  std::memset(kulma, 0, sizeof kulma);
  std::memset(uusipuku, 0, sizeof uusipuku);
  LEVX = 320;
  LEFTX = 0;
  RIGHTX = 319;
  UPY = 0;
  DOWNY = 199;
  antiuse = nullptr;
  std::memset(g_lights, 0, sizeof g_lights);
  g_lights_on = 0;
}
