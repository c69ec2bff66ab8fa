// The terminal backend: the show in the terminal on standard output, mode 13h in pixels
// (kitty's graphics or sixel) where the terminal shows them, else as half-block characters
// in 24-bit colour (or the 256-colour palette where COLORTERM does not say truecolor or
// 24bit), keys from the terminal in raw mode, the music and the tick from the audio device
// as in the window (a steady clock without one).
//
#pragma once

#include "platform/backend.h"
#include "platform/terminal/graphics.h"

class LiveBackend;

// Takes over the terminal and makes it the platform of the show. Ctrl-C, SIGINT, SIGTERM and
// SIGHUP end the program (130, 130, 143, 129); the terminal is given back on every way out.
//
// For tests, `clock` is another backend whose time, tick and sound the terminal takes (the
// virtual machine's: no sound device, no real clock), and `test` a comma list of `hold=TICK`
// (time stands still at that tick, with the screen drawn, "terminal: held at tick TICK" on
// standard error, until input comes; a resize meanwhile draws again and says "terminal:
// drawn COLSxROWS") and `full` (every cell of every picture, to compare). With a clock, the
// end says on standard error how many pictures and bytes were sent.
// The viewer's controls act on the player (ThePlayer()): the program plays the show through
// PlayShow on the backend returned. With a clock, "terminal: paused at tick N", "terminal:
// playing at tick N" and "terminal: resumed at tick N" (a seek's picture drawn) go to
// standard error.
// `graphics` chooses how mode 13h is shown: by the terminal's answers at the start (kitty's
// protocol where it is answered, else sixel where the device attributes list it, else half
// blocks), or one of them for any terminal. With a clock, each fitting to the terminal's size
// says on standard error "terminal: " and TerminalGraphics::Describe.
LiveBackend& StartTerminalBackend(LiveBackend* clock = nullptr, const char* test = nullptr,
                                  GraphicsChoice graphics = GraphicsChoice::kAuto);
