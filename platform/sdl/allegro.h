// The Allegro library calls of the show's start-up, for the window backend.
#pragma once

// allegro_init and, only after it succeeded, install_timer, with the program's own signal
// handlers kept.
void StartAllegroLibrary();
