// The terminal backend: the show in the terminal on standard output, as half-block
// characters in 24-bit colour (or the 256-colour palette where COLORTERM does not say
// truecolor or 24bit), keys from the terminal in raw mode, the music and the tick from the
// audio device as in the window (a steady clock without one).
//
// For tests, HUMPPA_TERMINAL_VIRTUAL runs it on the virtual machine's simulated clock with no
// sound; its value is a comma list of `hold=TICK` (stop simulated time at that tick, with the
// screen drawn, say "terminal: held at tick TICK" on standard error and wait for input; a
// resize meanwhile draws again and says "terminal: drawn COLSxROWS"), and `full` (draw every
// cell of every picture, to compare). At the end it says how many pictures and bytes it sent.
#pragma once

// Takes over the terminal and makes it the platform of the show. Ctrl-C, SIGINT, SIGTERM and
// SIGHUP end the program (130, 130, 143, 129); the terminal is given back on every way out.
void StartTerminalBackend();
