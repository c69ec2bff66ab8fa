// The terminal taken over for the show and given back on every way out. While the show plays
// the terminal is in raw mode, on its alternate screen, with no cursor and no line wrap; the
// show's own standard output (its text echo), and its standard error when that is the
// terminal too, go to a scratch file that is written out once the terminal is back, so that
// nothing but the picture reaches the screen. Used by the terminal backend.
#pragma once
#include <cstdint>

// Takes over the terminal on standard input (keys) and standard output (the picture). Returns
// the descriptor to write the picture to (non-blocking) or -1 with a message.
int TakeTerminal();
// The monotonic clock in milliseconds: the deadlines of the terminal's writes and waits; safe
// in a signal handler.
std::int64_t Millis();
// Bytes that go out first whenever the terminal is given back (to delete kitty's images);
// the string must stay as it is for the rest of the program.
void LeaveWith(const char* bytes);
// Puts back the terminal's modes and descriptors, leaves the alternate screen and writes out
// what the show printed meanwhile. Safe to call more than once and from a signal handler.
void GiveBackTerminal();
// Ctrl-Z: the terminal as it was, the program stopped until the shell continues it (then
// raw mode and the alternate screen again).
void SuspendTerminal();
// After a stop from outside (SIGCONT): raw mode and the alternate screen again.
void RetakeTerminal();
