// The console library of the DOS compiler: text output, the text screen, keyboard, clock, exit.
#pragma once
#include <cstdint>

// Clears the text screen and homes the cursor (clrscr).
void ClearScreen();

// printf to the text screen at the cursor (carriage return and line feed as on DOS), echoed
// to standard output in UTF-8 as far as it takes it without waiting. Text is code page 437:
// the byte 94h is an "ö".
void PrintText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies a whole screen of character-and-attribute cells (80 x rows of the current text mode,
// two bytes a cell) to the text screen (puttext over the whole screen), and waits for the next
// display refresh, as a copy timed to the retrace would: in the two halves a resumable routine
// takes it in (PUT_TEXT, platform/resume.h), the copy and the start of the wait for the
// refresh, then, once RefreshCame(), the screen's change.
void PutTextBegin(const std::uint8_t* cells);
bool RefreshCame();
void PutTextEnd();

// 1 when a key waits in the keyboard buffer; the key stays there (kbhit).
int KeyWaiting();

// Reads one character without echo, waiting for a key (getch): an extended key gives 0 and
// then, at the next call, its scan code.
int ReadChar();
// True when ReadChar would not wait; otherwise the machine waits for a key from here on.
bool CharReady();

// The BIOS keyboard read (interrupt 16h, function 00h): waits for a key and returns its word,
// character code in the low byte, scan code in the high byte.
std::uint16_t BiosReadKey();

// The C library clock: 91 ticks a second.
long ClockTicks();

// One pass of a busy wait: lets the machine go on (events, presentation, time) until
// something may have changed. Every waiting loop of the show calls it.
void Idle();
// What a resumable routine waits for, and the pass of time that wait takes: to the next event
// for a frame wait (Idle), to the next display refresh for a text copy, until a key for a key
// read. The player of the show calls it between two steps.
enum class Waiting : std::uint8_t { kTime, kRefresh, kKey };
void PassTime();

// Ends the program with `status`: music off, window closed, output flushed (Backend::Finish),
// then throws ProgramExit with the status the program ends with.
[[noreturn]] void ExitProgram(int status);
// The one way a run is abandoned from deep inside a step (Esc, a fatal stop, no backend): each
// program's main catches it and returns its status, a libretro core where it stepped the show.
// (The web page, built without exceptions, ends its program in ExitProgram instead.)
struct ProgramExit {
  int status;
};
// A program's main around its body: the body's status, or that of the ProgramExit it ended by.
template <typename Body>
int RunProgram(Body&& body) {
  try {
    return body();
  } catch (const ProgramExit& end) {
    return end.status;
  }
}
