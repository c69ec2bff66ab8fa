// Allegro's start-up, which starts nothing: the only part of Allegro the show relied on, its
// timer, is the sound kit's tick, which every backend serves on its own clock.
#include "platform/allegro.h"

void StartAllegro() {}
