// Allegro's start-up, the two calls the show makes of the library.
#pragma once

// allegro_init, then install_timer when the init succeeded (the timer module crashes on an
// uninitialised library). Allegro's signal handlers are taken back afterwards, so that
// Ctrl-C, the window's close button and the exit status stay the program's own.
void StartAllegro();

// The library calls themselves, for the backend that wants them (the window's).
void StartAllegroLibrary();
