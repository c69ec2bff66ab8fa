// A fresh start of the scenes' state, for a program that runs the show again in one process.
#pragma once

// Gives the scenes' globals (the decoration's motion, the thrown object, the tunnel's tables)
// and the rasterizer's clip window and lit ramp their values at the program's start.
void FreshScenes();
