// Allegro's start-up: allegro_init and, only after it succeeded, install_timer.
#include "platform/sdl/allegro.h"

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <csignal>

// Allegro's X11 system driver puts its own handlers on these signals (they shut the library
// down and re-raise); the show keeps its own, so they are saved and put back.
void StartAllegroLibrary() {
  const int signals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM, SIGINT, SIGQUIT, SIGHUP, SIGPIPE};
  struct sigaction saved[sizeof signals / sizeof signals[0]];
  for (unsigned i = 0; i < sizeof signals / sizeof signals[0]; i++) sigaction(signals[i], nullptr, &saved[i]);
  if (allegro_init() == 0) install_timer();
  for (unsigned i = 0; i < sizeof signals / sizeof signals[0]; i++) sigaction(signals[i], &saved[i], nullptr);
}
