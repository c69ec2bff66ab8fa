// The machine's screen as terminal cells, and the bytes that put it on a terminal: mode 13h
// as upper-half-block characters (the upper pixel in the foreground colour, the lower in the
// background), the text modes as their own characters; only cells that changed since the
// last picture are written again. Used by the terminal backend; pure, so tests call it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Machine;

// How colours reach the terminal: 24-bit, or the nearest of the xterm 256-colour palette's
// 6x6x6 cube and grey ramp (indices 16..255; the first 16 vary with the terminal's theme).
enum class TerminalColours { kTrue, k256 };

// The 256-colour palette index that looks nearest to 0xRRGGBB (in OKLab, a change of hue
// counted twice), and that entry's colour.
int Nearest256(std::uint32_t rgb);
std::uint32_t Colour256(int index);

class TerminalPicture {
public:
  // Where the picture sits on the terminal, in cells.
  struct Box {
    int x, y, w, h;
  };

  // The terminal's size in cells, its colours, and the height of a cell over its width (2
  // when the terminal does not say). The next Draw clears the terminal and draws all. Only
  // the centred part that 320 x 200 pixels can fill is kept and drawn (Used), so memory and
  // output stay bounded on a terminal of any size.
  void Resize(int columns, int rows, TerminalColours colours, double cellAspect = 2.0);
  // The next Draw draws everything again (the terminal was disturbed).
  void Invalidate() { cleared_ = false; }
  // Appends to `out` the cursor moves, colour changes and characters that turn the last
  // picture drawn into the machine's screen.
  void Draw(const Machine& m, std::string& out);
  // The caller wrote over row `row` of the terminal (the player's progress line), ending with
  // the colours reset: the next Draw writes that row again wherever the picture is to show.
  void Overwritten(int row);

  int Columns() const { return terminalColumns_; }
  int Rows() const { return terminalRows_; }
  // The part of the terminal the picture uses, in cells: all of it up to 320 columns and
  // the rows a 4:3 picture of that width takes (at least 50, the text mode's).
  Box Used() const { return {originX_, originY_, columns_, rows_}; }
  // Mode 13h's 320 x 200 pixels scaled by nearest neighbour into a 4:3 box, centred; each
  // cell holds two pixel rows.
  Box GraphicsBox() const { return {originX_ + graphics_.x, originY_ + graphics_.y, graphics_.w, graphics_.h}; }
  // The text screen, one cell a character, centred; cut down by nearest neighbour where the
  // terminal is smaller, and the 80x50 mode's rows to the 4:3 shape.
  Box TextBox(int textRows) const;

private:
  // One cell as it is to be seen: its character (a code-page 437 code; kUpperHalf: two
  // pixels, the upper in fg, the lower in bg; kWhole: two pixels of the colour bg) and its
  // colours (0xRRGGBB or a palette index; kDefault: the terminal's own; kAny: a colour that
  // does not show, as a blank's foreground).
  struct Cell {
    std::uint32_t ch, fg, bg;
    bool operator==(const Cell&) const = default;
  };
  static constexpr std::uint32_t kUpperHalf = 0x100;
  static constexpr std::uint32_t kWhole = 0x101;
  static constexpr std::uint32_t kDefault = 0xFFFFFFFF;
  static constexpr std::uint32_t kAny = 0xFFFFFFFE;

  Box TextBoxInside(int textRows) const;
  void Compose(const Machine& m);
  void Emit(std::string& out);
  std::uint32_t Shown(std::uint32_t rgb) const;

  int terminalColumns_ = 80, terminalRows_ = 24;
  // The cells kept and drawn: columns_ x rows_ at (originX_, originY_) of the terminal.
  int columns_ = 80, rows_ = 24;
  int originX_ = 0, originY_ = 0;
  double aspect_ = 2.0;
  TerminalColours colours_ = TerminalColours::kTrue;
  Box graphics_{};  // inside the used part
  bool cleared_ = false;
  // What the terminal was last told: its colours and the cursor's place (-1: not known).
  std::uint32_t fg_ = kDefault, bg_ = kDefault;
  int cursorX_ = -1, cursorY_ = -1;
  std::vector<Cell> drawn_, next_;  // what the terminal shows, what it is to show
};
