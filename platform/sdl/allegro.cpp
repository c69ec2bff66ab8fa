// Allegro's start-up: allegro_init and, only after it succeeded, install_timer.
#include "platform/sdl/allegro.h"

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <csignal>
#include <cstdlib>

namespace {

// Allegro's background thread, held while the program runs.
bool backgroundHeld = false;

void ReleaseBackground() {
  if (backgroundHeld && _unix_bg_man) _unix_bg_man->enable_interrupts();
  backgroundHeld = false;
}

}  // namespace

// Allegro's X11 system driver puts its own handlers on these signals (they shut the library
// down and re-raise); the show keeps its own, so they are saved and put back.
//
// The X11 driver also starts a background thread that wakes every few milliseconds to read
// X input for Allegro's windows and to sync with the X server: a round trip on every wake,
// for a program that opens no Allegro window and reads no Allegro input. Allegro's "disable
// interrupts" (its stand-in for cli on Unix) holds that thread off the handlers, so it waits
// without waking; the timer module keeps its own thread. The hold is released before
// allegro_exit runs at exit (this handler is registered after Allegro's, so it runs first),
// since the library's shutdown waits for that thread. The system driver that opens no display
// (SYSTEM_NONE) is no way out: it has no mutexes, and install_timer calls through one.
void StartAllegroLibrary() {
  const int signals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM, SIGINT, SIGQUIT, SIGHUP, SIGPIPE};
  struct sigaction saved[sizeof signals / sizeof signals[0]];
  for (unsigned i = 0; i < sizeof signals / sizeof signals[0]; i++) sigaction(signals[i], nullptr, &saved[i]);
  if (allegro_init() == 0) {
    install_timer();
    if (_unix_bg_man && !backgroundHeld) {
      _unix_bg_man->disable_interrupts();
      backgroundHeld = true;
      std::atexit(ReleaseBackground);
    }
  }
  for (unsigned i = 0; i < sizeof signals / sizeof signals[0]; i++) sigaction(signals[i], &saved[i], nullptr);
}
