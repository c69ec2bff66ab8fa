// The window's picture: the machine's screen drawn into an SDL window's surface, scaled by
// nearest neighbour to 4:3 and letterboxed, redrawing and sending only what changed.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Machine;

// A text screen with nothing on it: blank cells on black (the show's normal end clears the
// screen so after its last picture).
bool NothingOnScreen(const Machine& m);

// Called by the window backend at a display refresh, and by the benchmarks.
class ScreenPresenter {
public:
  ScreenPresenter() = default;
  ~ScreenPresenter();
  ScreenPresenter(const ScreenPresenter&) = delete;
  ScreenPresenter& operator=(const ScreenPresenter&) = delete;

  // Draws the rows of `m`'s screen that changed since the last call (every row after
  // Invalidate, a mode or palette change, or a new window size) and sends those rows of the
  // window to the display. Returns the number of window rows sent: 0 when nothing changed,
  // and then nothing is drawn or sent.
  int Present(SDL_Window* window, const Machine& m);
  // The next Present draws and sends the whole window. Window events (uncovered, resized,
  // restored) do this by themselves.
  void Invalidate() { valid_ = false; }

  // Something drawn over the picture after its rows and sent with them (the player's progress
  // bar), never into the machine's frame: it draws into the surface, given the picture's
  // place there, and returns the rectangle it covered. Null: none; taking one away draws the
  // picture whole again.
  using Overlay = std::function<SDL_Rect(SDL_Surface* surface, const SDL_Rect& view)>;
  void SetOverlay(Overlay overlay);
  // The overlay's content changed: the next Present draws and sends it even when the picture
  // did not change.
  void RedrawOverlay() { overlayDirty_ = true; }

  // The screen the window shows now (its mode, palette, frame and text), as a machine's; when
  // that is a blank text screen, the last one it showed before (the picture to hold at the
  // end, when the show has cleared the screen after it).
  Machine LastPicture() const;

private:
  static int OnEvent(void* self, SDL_Event* event);
  void Layout(SDL_Surface* surface);
  bool ChangedLines(const Machine& m, std::vector<char>& line);
  void Remember(const Machine& m);
  Machine Shown() const;
  int Convert(SDL_Surface* surface, const Machine& m);

  int DrawOverlay(SDL_Surface* surface);

  Overlay overlay_;
  bool overlayDirty_ = false;
  bool watching_ = false;
  bool valid_ = false;
  int surfaceW_ = 0, surfaceH_ = 0;
  SDL_Rect view_{};                 // where the 4:3 picture lies in the surface
  std::vector<int> lineOf_;         // view row -> screen line (of 400)
  std::vector<int> span640_;        // screen column (of 640) -> view columns showing it
  std::vector<int> span320_;        // the same for the 320 columns of mode 13h
  int uniform640_ = 0, uniform320_ = 0;  // the span of every column when all are equal, or 0
  std::vector<char> changed_;       // per screen line: to be drawn this time
  std::vector<std::uint8_t> indices_;  // the 640 x 400 rendering of a text screen, as indices
  std::vector<std::uint32_t> pixels_;  // the whole screen in colour, for an unusual window format
  std::vector<std::uint32_t> scaled_;  // one source row scaled to the view's width
  std::vector<SDL_Rect> rects_;
  // What the window shows now.
  int mode_ = -1, rows_ = 0;
  std::uint8_t dac_[768] = {};
  std::uint8_t frame_[64000] = {};
  std::uint8_t text_[80 * 50 * 2] = {};
  bool blank_ = false;                  // NothingOnScreen of what the window shows
  std::unique_ptr<Machine> lastPicture_;  // the screen before it went blank
};
