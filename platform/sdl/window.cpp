// The window backend: the show's screen in an SDL2 window, its keys from SDL's keyboard, its
// music on the audio device, and its tick counted from the audio device's sample clock.
#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/music.h"
#include "platform/render.h"
#include "platform/audio/audio_clock.h"
#include "platform/sdl/present.h"
#include "platform/sdl/progress_bar.h"
#include "platform/trace.h"
#include "platform/vga.h"

namespace {

std::atomic<int> quitStatus{-1};  // set by Ctrl-C (130), a kill (143) or the close button (0)
Uint32 tickEvent = 0;  // an event of our own that wakes the main flow at every tick
// On X11 the main flow sleeps in poll on the X connection and this counter instead, and the
// tick wakes it with one write: an SDL event pushed from the audio thread to a sleeping main
// flow goes out to the X server and back (a client message) every tick.
int wakeFd = -1;
int displayFd = -1;

void WakeMainFlow() {
  if (wakeFd >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    return;
  }
  if (!tickEvent) return;
  SDL_Event e{};
  e.type = tickEvent;
  SDL_PushEvent(&e);
}

void OnInterrupt(int signal) { quitStatus = 128 + signal; }

using Clock = std::chrono::steady_clock;

// How long the progress bar stays after a seek or the end of a pause.
constexpr auto kBarLinger = std::chrono::seconds(2);
// How long the show's last screen stays when the show has ended by itself.
constexpr auto kEndHold = std::chrono::seconds(5);

// The player's control a key stands for: keys the show never receives.
Control ControlOfKey(SDL_Keycode sym, Uint16 mod) {
  if (sym == SDLK_PAUSE) return Control::kPause;
  if (!(mod & KMOD_CTRL) || (mod & (KMOD_ALT | KMOD_GUI))) return Control::kNone;
  if (sym >= SDLK_a && sym <= SDLK_z) return ControlOfLetter(static_cast<char>('a' + (sym - SDLK_a)));
  switch (sym) {
    case SDLK_LEFT: return ControlOfMoveKey(MoveKey::kLeft);
    case SDLK_RIGHT: return ControlOfMoveKey(MoveKey::kRight);
    case SDLK_HOME: return ControlOfMoveKey(MoveKey::kHome);
    case SDLK_PAGEUP: return ControlOfMoveKey(MoveKey::kPageUp);
    case SDLK_PAGEDOWN: return ControlOfMoveKey(MoveKey::kPageDown);
    case SDLK_PERIOD: return ControlOfMoveKey(MoveKey::kPeriod);
    default: return Control::kNone;
  }
}

class WindowBackend : public LiveBackend {
public:
  bool Open(const WindowOptions& options);

  void Poll() override;
  void Idle() override;
  void Changed(ScreenChange what, int rows) override;
  bool WaitRefresh() override;
  void WaitKey() override { Idle(); }
  void Suspend() override;
  void Resume(const Handover& handover) override;
  long Clock() override;
  int Ticks() override { return audio_.Ticks(); }
  void StartTick(unsigned millihertz, void (*callback)()) override;
  void StartSound(Music* music) override;
  void StopSound() override;
  // The show's timer is the sound kit's tick, served by the audio clock: no timer library.
  void StartAllegro() override {}
  int Finish(int status) override;
  void TraceLine(const char* line) override { WriteTrace("%s\n", line); }

private:
  void Present();
  void ToggleFullscreen();
  void Command(Control control);
  void ShowBar(bool shown);
  void CheckBar();
  bool PassGate();
  void StayPaused();
  void HoldEnd();
  void PumpEvents();
  void CheckQuit();
  void SleepUntilNextTick();
  // Sleeps up to `ms` milliseconds for an event (a key, the window, a tick).
  static void WaitForEvent(int ms);
  void KeyDown(const SDL_KeyboardEvent& key);
  void Screenshot();
  void WriteTrace(const char* format, ...) __attribute__((format(printf, 2, 3)));

  SDL_Window* window_ = nullptr;
  ScreenPresenter presenter_;
  AudioClock audio_;  // the music, and the tick counted from it
  bool dirty_ = true;
  std::chrono::microseconds refresh_{1000000 / 60};  // one refresh of the display
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastRefresh_ = Clock::now();
  Clock::time_point refreshDue_ = Clock::now();  // when the last paced refresh was due
  bool barShown_ = false;
  Clock::time_point barUntil_{};  // playing, the bar goes at this moment
  int barTick_ = -1;              // the tick and pause the bar shows
  bool barPaused_ = false;
  SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};  // before full screen

  // An exit that bypasses Finish (Xlib ends the program when the X server goes away) still
  // ends the trace with its status.
  static void TraceExit(int status, void* backend);
  // The window did not open: a trace this run made is removed, not left empty.
  void DropTrace();

  std::FILE* trace_ = nullptr;
  std::string tracePath_;
  bool traceMade_ = false;  // the trace file did not exist before this run
};

void WindowBackend::TraceExit(int status, void* backend) {
  auto* self = static_cast<WindowBackend*>(backend);
  if (!self->trace_) return;
  std::fprintf(self->trace_, "exit %d\n", status);
  std::fclose(self->trace_);
  self->trace_ = nullptr;
}

void WindowBackend::DropTrace() {
  if (!trace_) return;
  std::fclose(trace_);
  trace_ = nullptr;
  if (traceMade_) std::remove(tracePath_.c_str());
}

bool WindowBackend::Open(const WindowOptions& options) {
  if (!options.tracePath.empty()) {
    tracePath_ = options.tracePath;
    traceMade_ = access(tracePath_.c_str(), F_OK) != 0;
    trace_ = std::fopen(tracePath_.c_str(), "w");
    if (!trace_) {
      std::fprintf(stderr, "humppa: cannot write the trace file %s: %s\n", tracePath_.c_str(), std::strerror(errno));
      return false;
    }
    // A line at a time, so that a full disk shows at the first line and the trace can be
    // followed while the show plays.
    std::setvbuf(trace_, nullptr, _IOLBF, 0);
    on_exit(TraceExit, this);
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface straight on the display (XShm), not through an OpenGL texture: with
  // no graphics card, as under Xvfb, that path runs a shader compiler and many threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "humppa: cannot open a window: %s\n", SDL_GetError());
    DropTrace();
    return false;
  }
  // Twice 320 x 240, the 4:3 picture of mode 13h. Every pixel of the window is drawn and
  // sent for each new frame, so the size is the cost: 960 x 720 took half a per cent of a
  // core more over the show. The window can be resized or made full screen.
  window_ = SDL_CreateWindow("humppa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                             SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  tickEvent = SDL_RegisterEvents(1);
  if (tickEvent == static_cast<Uint32>(-1)) tickEvent = 0;
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    std::fprintf(stderr, "humppa: cannot open a window: %s\n", SDL_GetError());
    DropTrace();
    return false;
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    refresh_ = std::chrono::microseconds(1000000 / mode.refresh_rate);
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11 &&
      (wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) >= 0)
    displayFd = ConnectionNumber(info.info.x11.display);
#endif

  audio_.Open(WakeMainFlow);
  audio_.Pause(ThePlayer().Paused());  // a program that starts paused
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  Present();
  return true;
}

void WindowBackend::StartTick(unsigned millihertz, void (*callback)()) { audio_.StartTick(millihertz, callback); }

void WindowBackend::StartSound(Music* music) { audio_.StartSound(music); }

void WindowBackend::StopSound() { audio_.StopSound(); }

// Shows what changed of the screen: only those rows are drawn into the window's surface and
// sent to the display, so an unchanged screen costs a comparison.
void WindowBackend::Present() {
  dirty_ = false;
  lastRefresh_ = Clock::now();
  CheckBar();
  presenter_.Present(window_, machine);
}

// The bar shows while paused or seeking and for a moment after; its time follows the tick.
void WindowBackend::CheckBar() {
  if (!barShown_) return;
  if (!ThePlayer().Paused() && !ThePlayer().SeekWaiting() && Clock::now() >= barUntil_) {
    ShowBar(false);
    return;
  }
  const int tick = Ticks();
  // Playing, the time changes each second; paused, a step moves the mark by a tick.
  const bool moved = ThePlayer().Paused() ? tick != barTick_ : tick / kTicksPerSecond != barTick_ / kTicksPerSecond;
  if (moved || barPaused_ != ThePlayer().Paused()) {
    barTick_ = tick;
    barPaused_ = ThePlayer().Paused();
    presenter_.RedrawOverlay();
  }
}

void WindowBackend::ShowBar(bool shown) {
  barUntil_ = Clock::now() + kBarLinger;
  if (shown == barShown_) {
    if (shown) presenter_.RedrawOverlay();
    return;
  }
  barShown_ = shown;
  barTick_ = Ticks();
  barPaused_ = ThePlayer().Paused();
  if (!shown) {
    presenter_.SetOverlay(nullptr);
  } else {
    presenter_.SetOverlay([this](SDL_Surface* surface, const SDL_Rect& view) {
      ProgressState state;
      state.tick = barTick_;
      state.length = ThePlayer().Length();
      state.paused = barPaused_;
      state.marks = ThePlayer().Marks();
      return DrawProgressBar(surface, view, state);
    });
  }
  dirty_ = true;
}

void WindowBackend::Command(Control control) {
  if (ApplyControl(control, Ticks())) audio_.Pause(ThePlayer().Paused());
  ShowBar(true);
  Present();
}

void WindowBackend::Suspend() {
  audio_.Suspend();
  ShowBar(true);
}

void WindowBackend::Resume(const Handover& h) {
  audio_.Resume(h);
  // The show's 91 Hz clock goes on from the replay's moment.
  start_ = Clock::now() - std::chrono::microseconds(h.at * 1000000 / kClockUnitsPerSecond);
  refreshDue_ = Clock::now();
  ShowBar(true);
  Present();
}

// A wait gives way to the player (a seek, a pause): false when it returns for a seek.
bool WindowBackend::PassGate() {
  return PassPlayerGate([this] { StayPaused(); });
}

// Paused: nothing is drawn again until an event comes (a key, the window uncovered).
void WindowBackend::StayPaused() {
  if (dirty_) Present();
  WaitForEvent(500);  // the signals' quit is seen within half a second
  PumpEvents();
}

// Full screen and back; back in a window, its size and place as before, the picture whole.
void WindowBackend::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!full) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager nothing puts the window back: it stays the screen's size.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  presenter_.Invalidate();
  dirty_ = true;
}

void WindowBackend::KeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  // Alt+Enter and F11 belong to the window, never to the show.
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    if (!key.repeat) ToggleFullscreen();
    return;
  }
  // The player's controls, also never the show's.
  if (const Control control = ControlOfKey(sym, mod); control != Control::kNone) {
    if (!key.repeat || control != Control::kPause) Command(control);
    return;
  }
  // F12, or Ctrl+F5 as in the DOS emulators, takes a screenshot; the show never sees it.
  if (sym == SDLK_F12 || (sym == SDLK_F5 && (mod & KMOD_CTRL))) {
    if (!key.repeat) Screenshot();
    return;
  }
  std::uint16_t word = 0;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    word = KeyWordOfChar(static_cast<char>(upper ? sym - SDLK_a + 'A' : sym));
  } else if (sym >= SDLK_0 && sym <= SDLK_9) {
    word = KeyWordOfChar(static_cast<char>(sym));
  } else {
    static const struct { SDL_Keycode sym; const char* name; } named[] = {
        {SDLK_ESCAPE, "esc"},    {SDLK_SPACE, "space"},   {SDLK_RETURN, "enter"},  {SDLK_KP_ENTER, "enter"},
        {SDLK_TAB, "tab"},       {SDLK_BACKSPACE, "backspace"}, {SDLK_UP, "up"},   {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"},   {SDLK_HOME, "home"},     {SDLK_END, "end"},
        {SDLK_PAGEUP, "pageup"}, {SDLK_PAGEDOWN, "pagedown"}, {SDLK_INSERT, "insert"}, {SDLK_DELETE, "delete"},
        {SDLK_F1, "f1"},   {SDLK_F2, "f2"},   {SDLK_F3, "f3"}, {SDLK_F4, "f4"}, {SDLK_F5, "f5"}, {SDLK_F6, "f6"},
        {SDLK_F7, "f7"},   {SDLK_F8, "f8"},   {SDLK_F9, "f9"}, {SDLK_F10, "f10"}};
    for (const auto& n : named)
      if (n.sym == sym) word = KeyWordOfName(n.name);
  }
  // Through the player, which keeps it for the replays of a seek.
  if (word && !ThePlayer().GiveKey(Ticks(), word)) {
    static bool said = false;
    if (!said) std::fprintf(stderr, "humppa: too many keys for the player to keep; this one is lost\n");
    said = true;
  }
}

// Writes the screen beside the program as humppa-NNNN.png, never over an earlier one: mode 13h
// as its 320 x 200 pixels, the text modes as the window shows them at 4:3.
void WindowBackend::Screenshot() {
  char* base = SDL_GetBasePath();
  const std::string folder = base ? base : "./";
  SDL_free(base);
  std::string path;
  int fd = -1;
  for (int n = 1; n <= 9999 && fd < 0; n++) {
    char name[32];
    std::snprintf(name, sizeof name, "humppa-%04d.png", n);
    path = folder + name;
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    std::fprintf(stderr, "humppa: cannot write a screenshot in %s: %s\n", folder.c_str(),
                 errno == EEXIST ? "no free number left" : std::strerror(errno));
    return;
  }
  close(fd);
  bool written;
  if (machine.mode == MODE_13H) {
    std::uint32_t colours[256];
    DacColours(machine, colours);
    std::vector<std::uint32_t> pixels(320 * 200);
    for (int i = 0; i < 320 * 200; i++) pixels[i] = colours[machine.frame[i]];
    written = WritePng(path, 320, 200, pixels.data());
  } else {
    std::vector<std::uint32_t> pixels(kScreenWidth * kScreenHeight);
    RenderScreen(machine, pixels.data());
    written = WritePng(path, 640, 480, ScaleNearest(pixels.data(), 640, 480).data());
  }
  if (written) {
    std::fprintf(stderr, "humppa: screenshot written to %s\n", path.c_str());
  } else {
    std::remove(path.c_str());
    std::fprintf(stderr, "humppa: cannot write the screenshot %s\n", path.c_str());
  }
}

// A trace line; a trace that cannot be written ends the program rather than go missing.
void WindowBackend::WriteTrace(const char* format, ...) {
  if (!trace_) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(trace_, format, args);
  va_end(args);
  if (!std::ferror(trace_)) return;
  std::fprintf(stderr, "humppa: cannot write the trace file %s\n", tracePath_.c_str());
  std::fclose(trace_);
  trace_ = nullptr;
  ExitProgram(1);
}

void WindowBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      if (quitStatus < 0) quitStatus = 0;
    } else if (e.type == SDL_KEYDOWN) {
      KeyDown(e.key);
    } else if (e.type == SDL_WINDOWEVENT) {
      dirty_ = true;
    }
  }
  CheckQuit();
}

void WindowBackend::CheckQuit() {
  if (quitStatus >= 0) ExitProgram(quitStatus);
}

void WindowBackend::Poll() { PumpEvents(); }

void WindowBackend::SleepUntilNextTick() {
  // Every tick posts an event, so the main flow sleeps until the tick, a key, the close
  // button, or the next refresh when the screen has changed.
  int timeout = 50;
  if (dirty_ || barShown_) {
    const auto due = lastRefresh_ + refresh_;
    // Rounded up: a wait cut short of the refresh would come back to wait again at once.
    timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count());
    timeout = std::clamp(timeout, 0, 50);
  }
  WaitForEvent(timeout);
}

void WindowBackend::WaitForEvent(int ms) {
  if (wakeFd < 0) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  // On X11 every wait is a poll: SDL's own timed wait would have other threads wake it by
  // a message to the window from a second connection, which can arrive after the window is
  // gone at the end (a fatal X error). What the X connection has already brought in (while
  // the picture went out) is not seen by poll: it is taken first, and then there is no sleep.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  pollfd waits[2] = {{wakeFd, POLLIN, 0}, {displayFd, POLLIN, 0}};
  if (poll(waits, 2, ms) > 0 && (waits[0].revents & POLLIN)) {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
  }
}

void WindowBackend::Idle() {
  PumpEvents();
  if (!PassGate()) return;
  if (barShown_) CheckBar();
  if (dirty_ && Clock::now() - lastRefresh_ >= refresh_) Present();
  SleepUntilNextTick();
}

bool WindowBackend::WaitRefresh() {
  // The display's next refresh: paced by the steady clock at the display's rate.
  PumpEvents();
  if (!PassGate()) return false;
  auto due = refreshDue_ + refresh_;
  if (due < Clock::now()) due = Clock::now();
  std::this_thread::sleep_until(due);
  refreshDue_ = due;
  Present();
  return true;
}

void WindowBackend::Changed(ScreenChange what, int rows) {
  dirty_ = true;
  if (trace_) {
    const std::string line = ScreenChangeLine(what, rows, Ticks());
    if (!line.empty()) WriteTrace("%s\n", line.c_str());
  }
  if (what == ScreenChange::kPrinted) {
    // Printing does not wait; the screen follows at most once a refresh.
    if (Clock::now() - lastRefresh_ >= refresh_) {
      PumpEvents();
      Present();
    }
  } else if (what == ScreenChange::kFrame) {
    PumpEvents();
  }
}

long WindowBackend::Clock() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count() *
                           91 / 1000000);
}

// The show ended by itself: its last screen stays until a key, the close button, a signal or
// a few seconds, so that it can be read.
void WindowBackend::HoldEnd() {
  if (barShown_) ShowBar(false);
  // The normal end clears the text screen after the last picture: that picture stays, with a
  // line that says the show is over, so that the end never looks like a hang.
  const Machine held = NothingOnScreen(machine) ? presenter_.LastPicture() : machine;
  const auto until = Clock::now() + kEndHold;
  long long shownLeft = -1;
  presenter_.SetOverlay([&](SDL_Surface* surface, const SDL_Rect& view) {
    return DrawNote(surface, view, "The end. Any key closes the window; it closes by itself in " +
                                       std::to_string(shownLeft) + " s.");
  });
  struct Clear {
    ScreenPresenter& presenter;
    ~Clear() { presenter.SetOverlay(nullptr); }
  } clear{presenter_};
  SDL_Event e;
  while (quitStatus < 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    if ((left + 999) / 1000 != shownLeft) {
      shownLeft = (left + 999) / 1000;
      presenter_.RedrawOverlay();
      presenter_.Present(window_, held);
    }
    WaitForEvent(static_cast<int>(std::min<long long>(left, 100)));
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || e.type == SDL_MOUSEBUTTONDOWN) return;
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const SDL_Keycode sym = e.key.keysym.sym;
        // A modifier alone, or the window's own keys, are not the key that closes it.
        if (sym == SDLK_F11 || sym == SDLK_F12 || sym == SDLK_LCTRL || sym == SDLK_RCTRL || sym == SDLK_LALT ||
            sym == SDLK_RALT || sym == SDLK_LSHIFT || sym == SDLK_RSHIFT)
          continue;
        return;
      }
      if (e.type == SDL_WINDOWEVENT) presenter_.Present(window_, held);
    }
  }
}

int WindowBackend::Finish(int status) {
  bool traceFailed = false;
  if (trace_) {
    std::fprintf(trace_, "exit %d\n", status);
    traceFailed = std::fclose(trace_) != 0;
    trace_ = nullptr;
    if (traceFailed) std::fprintf(stderr, "humppa: cannot write the trace file %s\n", tracePath_.c_str());
  }
  audio_.Close();
  if (quitStatus < 0 && window_) HoldEnd();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
  // A show that ended well but lost its trace does not report success.
  return traceFailed && status == 0 ? 1 : status;
}

}  // namespace

LiveBackend& StartWindowBackend(const WindowOptions& options) {
  static WindowBackend backend;
  if (!backend.Open(options)) std::exit(1);
  UseBackend(&backend);
  return backend;
}

std::string SdlVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}
