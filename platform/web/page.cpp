// The canvas, the keys, the waits and the page's notices, over emscripten's HTML5 interface
// and the functions of library.js.
#include "platform/backend.h"
#include "platform/web/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/render.h"
#include "platform/vga.h"
#include "platform/virtual/replay.h"

extern "C" {
// library.js
void humppa_page_present(const void* rgba, int width, int height);
void humppa_page_next_round(int ms, int refresh);
void humppa_page_wake();
void humppa_page_toggle_fullscreen();
void humppa_page_line(const char* line);
void humppa_page_exit(int status);
void humppa_page_timeline(const char* marks, int length);
}

namespace {

// 0xRRGGBB as the bytes R, G, B, 255 of the canvas's image data.
std::uint32_t Rgba(std::uint32_t c) { return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 | 0xFF000000u; }

std::vector<std::uint32_t> rendered(kScreenWidth * kScreenHeight), rgba(kScreenWidth * kScreenHeight);
std::function<void(bool)> pauseListener;
std::function<void(bool)> roundListener;
bool ended = false;
bool inRound = false;

// A key for the show at the tick it arrives, kept by the player for replays.
void GiveKey(std::uint16_t word) {
  static bool told = false;
  if (!ThePlayer().GiveKey(CurrentBackend().Ticks(), word) && !told) {
    told = true;
    std::fprintf(stderr, "humppa-web: too many keys to keep for seeking; later keys are not given\n");
  }
  WakePage();
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  const bool enter = std::strcmp(e->key, "Enter") == 0;
  // F11 and Alt+Enter belong to the page, never to the show.
  if (std::strcmp(e->key, "F11") == 0 || (enter && e->altKey)) {
    if (!e->repeat) humppa_page_toggle_fullscreen();
    return EM_TRUE;
  }
  const std::uint16_t word = KeyWordOfDomKey(e->key, e->code, e->shiftKey);
  if (!word) return EM_FALSE;
  GiveKey(word);
  // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W, ...); the show still gets the key.
  return !(e->ctrlKey || e->metaKey || e->altKey);
}

}  // namespace

void ShowOnCanvas(const Machine& m) {
  if (m.mode == MODE_13H) {
    std::uint32_t colours[256];
    DacColours(m, colours);
    for (auto& c : colours) c = Rgba(c);
    for (int i = 0; i < 64000; i++) rgba[i] = colours[m.frame[i]];
    humppa_page_present(rgba.data(), 320, 200);
  } else {
    RenderScreen(m, rendered.data());
    for (int i = 0; i < kScreenWidth * kScreenHeight; i++) rgba[i] = Rgba(rendered[i]);
    humppa_page_present(rgba.data(), kScreenWidth, kScreenHeight);
  }
}

void OnRound(std::function<void(bool refresh)> round) { roundListener = std::move(round); }

std::unique_ptr<ShowPlayer> PlayInRounds(LiveBackend& live, const SequenceCalls& calls,
                                         std::function<void(bool refresh)> round) {
  auto show = std::make_unique<ShowPlayer>(live, calls);
  OnRound(std::move(round));
  WakePage();
  return show;
}

bool StepShow(ShowPlayer& show) {
  if (const std::optional<int> end = show.Round()) ExitProgram(*end);
  return PlayerGateNow() == PlayerGate::kHeld;
}

void NextRoundAtRefresh() { humppa_page_next_round(0, 1); }

void NextRoundIn(int ms) { humppa_page_next_round(ms < 0 ? 0 : ms, 0); }

void WakePage() {
  if (!ended) humppa_page_wake();
}

void LeaveToBrowser() {
  // Throws to the browser's event loop (no C++ exception: the program's frames are simply gone).
  emscripten_exit_with_live_runtime();
  __builtin_unreachable();
}

double PageNow() { return emscripten_get_now(); }

std::uint16_t KeyWordOfDomKey(const char* key, const char* code, bool shift) {
  const std::size_t length = std::strlen(key);
  if (length == 1) {
    const char c = key[0];
    // The key's character as the layout and Shift or Caps Lock made it, as the window's
    // letters; digits unshifted, as the window's key codes are.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return KeyWordOfChar(c);
    if (c == ' ') return KeyWordOfName("space");
    if (shift && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
      return KeyWordOfChar(code[5]);
    return 0;
  }
  static const struct { const char* dom; const char* name; } named[] = {
      {"Escape", "esc"}, {"Enter", "enter"}, {"Tab", "tab"}, {"Backspace", "backspace"}, {"ArrowUp", "up"},
      {"ArrowDown", "down"}, {"ArrowLeft", "left"}, {"ArrowRight", "right"}, {"Home", "home"}, {"End", "end"},
      {"PageUp", "pageup"}, {"PageDown", "pagedown"}, {"Insert", "insert"}, {"Delete", "delete"},
      {"F1", "f1"}, {"F2", "f2"}, {"F3", "f3"}, {"F4", "f4"}, {"F5", "f5"}, {"F6", "f6"}, {"F7", "f7"},
      {"F8", "f8"}, {"F9", "f9"}, {"F10", "f10"}, {"F12", "f12"}};
  for (const auto& n : named)
    if (std::strcmp(key, n.dom) == 0) return KeyWordOfName(n.name);
  return 0;
}

void ListenToKeys() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
}

void OnPause(std::function<void(bool)> listener) { pauseListener = std::move(listener); }

void PublishTimeline() {
  std::string marks;
  for (const auto& mark : ThePlayer().Marks()) {
    if (!marks.empty()) marks += ',';
    marks += mark.name + ' ' + std::to_string(mark.tick);
  }
  humppa_page_timeline(marks.c_str(), ThePlayer().Length());
}

// index.html numbers the controls as the enum does.
static_assert(static_cast<int>(Control::kPause) == 1 && static_cast<int>(Control::kStep) == 7);

// The control bar's side of the player (index.html).
extern "C" {
EMSCRIPTEN_KEEPALIVE void humppa_player_pause(int on) {
  ThePlayer().SetPaused(on != 0);
  if (pauseListener) pauseListener(on != 0);
  WakePage();
}
EMSCRIPTEN_KEEPALIVE void humppa_player_seek(int tick) {
  ThePlayer().Seek(tick);
  WakePage();
}
// The control bar and its keys use the player's own controls, those of the window and the
// terminal, so that the three cannot disagree on where a seek goes. Applies control number
// `control` with the show where it is now; the player's pause after it.
EMSCRIPTEN_KEEPALIVE int humppa_player_control(int control) {
  if (control > 0 && control <= static_cast<int>(Control::kStep)) {
    if (ApplyControl(static_cast<Control>(control), CurrentBackend().Ticks()))
      humppa_player_pause(ThePlayer().Paused() ? 1 : 0);
    else
      WakePage();
  }
  return ThePlayer().Paused() ? 1 : 0;
}
// A tap on the picture: a key for the show (the space bar's word).
EMSCRIPTEN_KEEPALIVE void humppa_player_key(int word) { GiveKey(static_cast<std::uint16_t>(word)); }
EMSCRIPTEN_KEEPALIVE int humppa_player_tick() { return CurrentBackend().Ticks(); }
EMSCRIPTEN_KEEPALIVE int humppa_player_seeking() { return ThePlayer().SeekWaiting() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int humppa_player_keys() { return static_cast<int>(ThePlayer().Keys().size()); }
// The bytes the allocator has given out and not had back: what a leak would show, finer than
// the wasm memory, which only grows, in steps of 64 KB.
EMSCRIPTEN_KEEPALIVE int humppa_page_heap() { return static_cast<int>(mallinfo().uordblks); }
}

void PublishLine(const std::string& line) { humppa_page_line(line.c_str()); }
void PublishExit(int status) {
  ended = true;
  humppa_page_exit(status);
}

// The browser's call of a round (library.js). The program's end (exit) leaves a round by the
// runtime's own throw, which library.js takes as an end.
extern "C" EMSCRIPTEN_KEEPALIVE void humppa_page_round(int refresh) {
  if (ended || inRound || !roundListener) return;
  inRound = true;
  roundListener(refresh != 0);
  inRound = false;
}
