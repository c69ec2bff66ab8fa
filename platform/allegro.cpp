// Allegro's start-up, handed to the backend in use.
#include "platform/allegro.h"

#include "platform/backend.h"
#include "platform/machine.h"

void StartAllegro() { CurrentBackend().StartAllegro(); }
