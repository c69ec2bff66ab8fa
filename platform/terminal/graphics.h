// Pixels in the terminal: which graphics the terminal speaks, told by its own answers at the
// start, and the picture of mode 13h in them (kitty's protocol or sixel), scaled by whole
// numbers and centred; the text modes, and terminals that speak neither, keep the
// half-block and text picture. Used by the terminal backend; the parts without I/O are pure,
// so tests call them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/kitty.h"
#include "platform/terminal/sixel.h"

struct Machine;
class TerminalPicture;

// What --graphics asks for: the terminal's answers decide, or one way for every terminal.
enum class GraphicsChoice { kAuto, kKitty, kSixel, kBlocks };
// "auto", "kitty", "sixel", "blocks"; false for anything else.
bool ParseGraphics(std::string_view name, GraphicsChoice& choice);

// No answer of a terminal to the questions below is longer: longer bytes are someone's keys.
constexpr std::size_t kLongestAnswer = 256;

// What a terminal said of itself; 0 where it said nothing.
struct TerminalAnswers {
  bool complete = false;  // the primary device attributes came: every answer before them is in
  bool kitty = false;     // kitty's graphics query was answered OK
  bool sixel = false;     // the device attributes list 4, sixel graphics
  int registers = 0;      // XTSMGRAPHICS: the colour registers of a sixel image
  int maxWidth = 0, maxHeight = 0;    // XTSMGRAPHICS: the largest sixel image
  int areaWidth = 0, areaHeight = 0;  // CSI 14 t: the text area in pixels
  int cellWidth = 0, cellHeight = 0;  // CSI 16 t: a cell in pixels
};

// The questions, in one write: kitty's graphics query, XTSMGRAPHICS for the colour registers
// and the largest image, the text area's and a cell's pixel size, and last the primary
// device attributes, which every terminal answers, so that their answer closes the others.
const char* GraphicsQueries();

// Reads a terminal's answers out of the bytes it sends; the other bytes (keys typed
// meanwhile) go on to the keys. An answer cut between reads waits for its rest.
class AnswerReader {
public:
  void Feed(std::string_view bytes, TerminalAnswers& answers, std::string& rest);
  // Whether an answer has begun: a terminal that answers gets more time.
  bool Answering() const { return answered_ || !tail_.empty(); }
  // The time is up: what waits is given on as keys.
  void Finish(std::string& rest);

private:
  std::string tail_;
  bool answered_ = false;
};

// Where the pixel picture goes in a terminal of `columns` x `rows` cells of `cellWidth` x
// `cellHeight` pixels, with the largest image it takes (0: any): the largest whole scale of
// 320 x 240 that fits above the last row (the progress line's, where the cursor goes after
// a sixel image without scrolling), else 320 x 200 at 1:1, else none.
struct PixelLayout {
  bool fits = false;
  PixelScale scale;
  int row = 0, column = 0;  // its top left cell, counted from 0
};
PixelLayout FitPixels(int columns, int rows, int cellWidth, int cellHeight, int maxWidth = 0, int maxHeight = 0);

class TerminalGraphics {
public:
  enum class Protocol { kBlocks, kKitty, kSixel };

  // Chooses the protocol: asks the terminal (standard input in raw mode, `out`) and waits
  // at most 150 ms for its answers, a second once it answers, and not at all once `wake`
  // (a signal's pipe) can be read; the answers decide with kAuto, and give the pixel sizes
  // for the others. The bytes that were no answers are given to `rest`.
  void Start(GraphicsChoice choice, int out, int wake, std::string& rest);
  // The choice made of what the terminal said (Start's second half).
  void Choose(GraphicsChoice choice, const TerminalAnswers& answers);
  Protocol Chosen() const { return protocol_; }
  // The terminal's size in cells and, where it says (TIOCGWINSZ), in pixels.
  void Resize(int columns, int rows, int xPixels, int yPixels);
  const PixelLayout& Layout() const { return layout_; }
  // For the tests: "pixels sixel 2x at 5,3 of 6x13" (the scale, the top left cell, a cell's
  // pixels; "1:1" for 320 x 200), or "blocks" where the picture is half blocks.
  std::string Describe() const;
  // The next Draw draws everything again (the terminal was disturbed).
  void Invalidate() { fresh_ = false; }
  // Appends the bytes that turn the terminal into the machine's screen: mode 13h as pixels
  // where the terminal takes them at this size, else `text`'s cells (after the image is taken
  // away).
  void Draw(const Machine& m, TerminalPicture& text, std::string& out);
  // The caller wrote over row `row` (the player's progress line): the next Draw clears it.
  void Overwritten(int row) { overwritten_ = row; }
  // What takes the pixels off the terminal at the end (kitty keeps an image until told).
  const char* Leave() const { return protocol_ == Protocol::kKitty ? KittyWriter::Delete() : ""; }

private:
  Protocol protocol_ = Protocol::kBlocks;
  TerminalAnswers answers_;
  int cellWidth_ = 0, cellHeight_ = 0;
  PixelLayout layout_;
  bool shown_ = false;  // the last Draw drew pixels
  bool fresh_ = false;
  int overwritten_ = -1;
  SixelWriter sixel_;
  KittyWriter kitty_;
};
