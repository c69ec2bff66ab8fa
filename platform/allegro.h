// Allegro's start-up as the show calls it; the backend in use does it (the window backend
// calls the library, platform/sdl/allegro.h; the others have nothing to start).
#pragma once

// allegro_init, then install_timer when the init succeeded (the timer module crashes on an
// uninitialised library). Allegro's signal handlers are taken back afterwards, so that
// Ctrl-C, the window's close button and the exit status stay the program's own.
void StartAllegro();
