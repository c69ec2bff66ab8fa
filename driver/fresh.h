// A fresh start of the driver's state, for a program that runs the show again in the same
// process (a seek of the viewer, a reset of the RetroArch core).
#pragma once

// Releases the shared pictures, the frame buffer and the module, and gives every global of the
// driver (and the picture layer's counters) its value at the program's start. The music must
// be stopped first: the module's player is freed. What a scene held in its own variables when
// its run was abandoned is not reached from here and stays allocated.
void FreshDriver();
