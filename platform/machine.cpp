// The platform calls of the show (video, text screen, keyboard, clock, exit, trace), kept in
// one simulated machine and handed to the backend for time, display and sound.
#include "platform/backend.h"
#include "platform/machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

#include "platform/console.h"
#include "platform/echo.h"
#include "platform/random.h"
#include "platform/state.h"
#include "platform/render.h"
#include "platform/trace.h"
#include "platform/vga.h"

// Changes the global machine first and tells the current backend afterwards, since the backend
// reads the machine to show it. Keys go in through PushKey and come out through TakeKey, which
// serves both ReadChar and BiosReadKey. Waits are split: CharReady or PutTextBegin records what is
// awaited, and PassTime turns that into one backend wait. UseBackend must come before the calls
// that reach a backend.
Machine machine;

Machine::Machine() { ClearText(); }

void Machine::ClearText() {
  // Fills all 50 rows whatever `rows` says, as `text` has no initializer of its own.
  for (int i = 0; i < 80 * 50; i++) {
    text[2 * i] = ' ';
    text[2 * i + 1] = 0x07;
  }
  cursorx = cursory = 0;
}

void Machine::PushKey(std::uint16_t word) {
  if (keys.size() < 15) keys.push_back(word);
}

// One pass serves saving and loading, so the order of the calls is the snapshot's layout. Values
// that need more than a range check go through a local and reach the machine only if loading has
// not failed.
void KeepMachine(StateArchive& a) {
  Machine& m = machine;
  int mode = m.mode;
  a.Field(mode, 0, 0xFF, "video mode");
  if (a.Loading() && !a.Failed() && mode != MODE_TEXT && mode != MODE_13H && mode != MODE_TEXT50)
    a.Fail("the snapshot's video mode is none of the show's");
  if (a.Loading() && !a.Failed()) m.mode = mode;
  a.Array(m.frame);
  a.Range(m.dac, std::uint8_t{0}, std::uint8_t{63}, "DAC");
  a.Array(m.text);
  int rows = m.rows;
  a.Field(rows, 25, 50, "text rows");
  if (a.Loading() && !a.Failed() && rows != 25 && rows != 50) a.Fail("the snapshot's text rows are neither 25 nor 50");
  // Set before the cursor row is read, whose upper bound depends on it: 24 or 49.
  if (a.Loading() && !a.Failed()) m.rows = rows;
  a.Field(m.cursorx, 0, 79, "cursor column");
  a.Field(m.cursory, 0, m.rows - 1, "cursor row");
  std::uint8_t keys = static_cast<std::uint8_t>(m.keys.size());
  a.Field(keys, std::uint8_t{0}, std::uint8_t{15}, "keyboard buffer");
  // The array has 15 words however many keys wait, the unused ones zero; `keys` says how many
  // count.
  std::uint16_t words[15] = {};
  for (std::size_t i = 0; i < m.keys.size() && i < 15; i++) words[i] = m.keys[i];
  a.Array(words);
  if (a.Loading() && !a.Failed()) m.keys.assign(words, words + keys);
  a.Field(m.pendingScan, -1, 0xFF, "pending scan code");
  std::uint8_t waiting = static_cast<std::uint8_t>(m.waiting);
  a.Field(waiting, std::uint8_t{0}, std::uint8_t{2}, "wait");
  if (a.Loading() && !a.Failed()) m.waiting = static_cast<Waiting>(waiting);
  a.Flag(m.refreshed, "refresh");
  std::uint32_t random = RandomState();
  a.Field(random);
  if (a.Loading() && !a.Failed() && !SetRandomState(random)) a.Fail("the snapshot's generator state is no state of it");
}

static Backend* backend = nullptr;

Backend& CurrentBackend() {
  if (!backend) {
    // A program that forgot UseBackend: say so rather than follow a null pointer.
    std::fputs("no platform backend chosen: the program must call UseBackend first\n", stderr);
    throw ProgramExit{2};
  }
  return *backend;
}

void UseBackend(Backend* b) { backend = b; }

// ---- video ----

void SetVideoMode(int mode) {
  machine.mode = mode;
  if (mode == MODE_13H) {
    std::memset(machine.frame, 0, sizeof machine.frame);
  } else {
    machine.rows = mode == MODE_TEXT50 ? 50 : 25;
    machine.ClearText();
  }
  CurrentBackend().Changed(ScreenChange::kMode, 0);
}

void CopyToVideo(const std::uint8_t* frame, int bytes) {
  // `bytes` must be at most 64000, the size of the frame. At 320 a row, 32000 bytes report 100
  // rows.
  std::memcpy(machine.frame, frame, static_cast<std::size_t>(bytes));
  CurrentBackend().Changed(ScreenChange::kFrame, bytes / 320);
}

void SetDac(const std::uint8_t* components) {
  // The mask keeps 6 bits, so 64 becomes 0 and 255 becomes 63; KeepMachine accepts nothing above
  // 63 here.
  for (int i = 0; i < 768; i++) machine.dac[i] = components[i] & 63;
  CurrentBackend().Changed(ScreenChange::kDac, 0);
}

// ---- text screen ----

static void Scroll() {
  // A row is 160 bytes: with 25 rows, 3840 bytes move up and the blank row starts at 3840. Source
  // and target overlap, hence memmove.
  std::memmove(machine.text, machine.text + 160, static_cast<std::size_t>(160 * (machine.rows - 1)));
  for (int i = 0; i < 80; i++) {
    machine.text[160 * (machine.rows - 1) + 2 * i] = ' ';
    machine.text[160 * (machine.rows - 1) + 2 * i + 1] = 0x07;
  }
  machine.cursory = machine.rows - 1;
}

void ClearScreen() {
  machine.ClearText();
  CurrentBackend().Changed(ScreenChange::kPrinted, 0);
}

void PrintText(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the full length even when it cut the text: 1500 becomes 1023, the characters
  // really there.
  if (n >= static_cast<int>(sizeof text)) n = sizeof text - 1;
  std::string echo;
  for (int i = 0; i < n; i++) {
    auto c = static_cast<std::uint8_t>(text[i]);
    if (c == '\r') {
      machine.cursorx = 0;
      echo += '\r';
    } else if (c == '\n') {
      // A line feed keeps the column, so a new line at the left edge needs '\r' too.
      if (++machine.cursory >= machine.rows) Scroll();
      echo += '\n';
    } else {
      // In mode 13h no cell is written, but the cursor still moves and the character still joins
      // the echo.
      if (machine.mode != MODE_13H) {
        int at = 2 * (machine.cursory * 80 + machine.cursorx);
        machine.text[at] = c;
        machine.text[at + 1] = 0x07;
      }
      if (++machine.cursorx >= 80) {
        machine.cursorx = 0;
        if (++machine.cursory >= machine.rows) Scroll();
      }
      echo += Cp437ToUtf8(c);
    }
  }
  if (CurrentBackend().Echoes()) Echo(echo.data(), echo.size());
  if (machine.mode != MODE_13H) CurrentBackend().Changed(ScreenChange::kPrinted, 0);
}

// First half of a text copy: PassTime is then called until RefreshCame is true, and PutTextEnd
// reports the copy. `cells` must hold `rows` * 160 bytes, 4000 for 25 rows.
void PutTextBegin(const std::uint8_t* cells) {
  std::memcpy(machine.text, cells, static_cast<std::size_t>(machine.rows * 160));
  machine.waiting = Waiting::kRefresh;
  machine.refreshed = false;
}

bool RefreshCame() { return machine.refreshed; }

void PutTextEnd() {
  machine.waiting = Waiting::kTime;
  CurrentBackend().Changed(ScreenChange::kText, machine.rows);
}

void PassTime() {
  switch (machine.waiting) {
    case Waiting::kRefresh:
      // A wait that returns false, as when a seek cuts it short, leaves `refreshed` false, so the
      // caller can wait again.
      if (CurrentBackend().WaitRefresh()) machine.refreshed = true;
      break;
    case Waiting::kKey:
      CurrentBackend().WaitKey();
      break;
    default:
      CurrentBackend().Idle();
  }
}

// ---- keyboard ----

int KeyWaiting() {
  CurrentBackend().Poll();
  return machine.pendingScan >= 0 || !machine.keys.empty();
}

// Unlike KeyWaiting it does not poll; it chooses what the next PassTime waits for: a key when
// there is none, else time.
bool CharReady() {
  if (machine.pendingScan >= 0 || !machine.keys.empty()) {
    machine.waiting = Waiting::kTime;
    return true;
  }
  machine.waiting = Waiting::kKey;
  return false;
}

static std::uint16_t TakeKey() {
  while (machine.keys.empty()) CurrentBackend().WaitKey();
  std::uint16_t key = machine.keys.front();
  machine.keys.pop_front();
  Trace("key %04X %d", key, TraceTick());
  return key;
}

int ReadChar() {
  if (machine.pendingScan >= 0) {
    int scan = machine.pendingScan;
    machine.pendingScan = -1;
    return scan;
  }
  std::uint16_t key = TakeKey();
  int ch = key & 0xFF;
  // A zero low byte marks an extended key, given in two reads: 0x3B00 yields 0 now and 0x3B next
  // time. For 0x1C0D the 13 is returned and the high byte dropped.
  if (ch == 0) machine.pendingScan = key >> 8;
  return ch;
}

std::uint16_t BiosReadKey() { return TakeKey(); }

long ClockTicks() { return CurrentBackend().Clock(); }

void Idle() { CurrentBackend().Idle(); }

void ExitProgram(int status) {
  std::fflush(stdout);
  const int end = CurrentBackend().Finish(status);
#ifdef __EMSCRIPTEN__
  // The page is built without exceptions, and its program has no main below which to return:
  // the browser calls its rounds back. It ends here, as a program ends.
  std::exit(end);
#else
  throw ProgramExit{end};
#endif
}

// ---- trace ----

void Trace(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  CurrentBackend().TraceLine(line);
}

int TraceTick() { return CurrentBackend().Ticks(); }

std::string ScreenChangeLine(ScreenChange what, int rows, int tick) {
  // Stays empty for kDac and kPrinted. The frame's checksum covers all 64000 bytes even when fewer
  // rows were copied, the text's only the rows in use.
  char line[64] = "";
  if (what == ScreenChange::kFrame)
    std::snprintf(line, sizeof line, "present %d %08lX %d", rows,
                  static_cast<unsigned long>(crc32(0, machine.frame, sizeof machine.frame)), tick);
  else if (what == ScreenChange::kText)
    std::snprintf(line, sizeof line, "text %08lX %d",
                  static_cast<unsigned long>(crc32(0, machine.text, static_cast<unsigned>(machine.rows * 160))), tick);
  else if (what == ScreenChange::kMode)
    std::snprintf(line, sizeof line, "mode %s %d", TraceModeName(machine.mode), tick);
  return line;
}

const char* TraceModeName(int mode) {
  switch (mode) {
    case MODE_13H: return "13h";
    case MODE_TEXT50: return "80x50";
    default: return "3";
  }
}
