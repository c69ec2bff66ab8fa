// Allegro's start-up as the show calls it. No backend starts a library for it: the only part of
// Allegro the show relied on, its timer, is the sound kit's tick, which every backend serves on
// its own clock.
#pragma once

// allegro_init and install_timer, where the show calls them.
void StartAllegro();
