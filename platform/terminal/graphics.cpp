// The terminal's graphics: its answers read at the start, the pixel picture's place, and the
// way between pixels and text cells.
#include "platform/terminal/graphics.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/terminal/picture.h"
#include "platform/terminal/tty.h"
#include "platform/vga.h"

namespace {

constexpr char kEsc = 0x1B;
// Beyond this scale a picture costs more bytes a second than any link takes (8: 2560 x 1920).
constexpr int kLargestScale = 8;

// Splits on semicolons, so "4;600;800" gives {4, 600, 800}. Empty text gives a single 0, and an
// empty field counts as 0, so the caller may read the first element unchecked. Other characters
// are skipped. Capping at 1 << 20 after each digit keeps the next multiplication by ten inside an
// int, however long the number.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';')
      numbers.push_back(0);
    else if (c >= '0' && c <= '9')
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1 << 20);
  }
  return numbers;
}

}  // namespace

// An unknown name returns false and leaves choice as it was.
bool ParseGraphics(std::string_view name, GraphicsChoice& choice) {
  if (name == "auto") choice = GraphicsChoice::kAuto;
  else if (name == "kitty") choice = GraphicsChoice::kKitty;
  else if (name == "sixel") choice = GraphicsChoice::kSixel;
  else if (name == "blocks") choice = GraphicsChoice::kBlocks;
  else return false;
  return true;
}

// The device attributes request must stay last: terminals answer in order, and its reply is what
// marks the answers complete and ends the wait in Start. The id 31 in the kitty query is the one
// AnswerReader::Feed looks for, so the two change together.
const char* GraphicsQueries() {
  return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
         "\x1b[?1;1;0S\x1b[?2;1;0S"
         "\x1b[14t\x1b[16t"
         "\x1b[c";
}

// Sorts input into terminal answers, which fill `a`, and everything else, which goes to `rest` in
// its order. Answers may arrive split over several reads, so an undecided sequence stays in tail_
// and is parsed again from its Esc on the next call.
void AnswerReader::Feed(std::string_view bytes, TerminalAnswers& a, std::string& rest) {
  tail_.append(bytes);
  std::size_t at = 0;
  while (at < tail_.size()) {
    if (tail_[at] != kEsc) {
      rest += tail_[at++];
      continue;
    }
    if (at + 1 >= tail_.size()) break;  // an Esc alone, so far
    const char kind = tail_[at + 1];
    std::size_t end = std::string::npos;  // one past the answer
    if (kind == '_') {
      // An APC string up to ST: kitty's answer "ESC _ G i=31;OK ESC \".
      const std::size_t st = tail_.find("\x1b\\", at + 2);
      if (st != std::string::npos) {
        const std::string_view body(tail_.data() + at + 2, st - at - 2);
        if (body.substr(0, 1) == "G" && body.find("i=31") != std::string_view::npos &&
            body.find(";OK") != std::string_view::npos)
          a.kitty = true;
        end = st + 2;
      } else if (tail_.size() - at <= kLongestAnswer) {
        // Still short enough to be an answer whose end has not arrived. Beyond kLongestAnswer the
        // wait is given up and the bytes pass on as input, so a stray opening cannot hold back
        // keys for good.
        break;
      }
    } else if (kind == '[') {
      // Skips parameter and intermediate bytes (0x20 to 0x3F); the first byte outside that range
      // is the final one that names the sequence.
      std::size_t i = at + 2;
      while (i < tail_.size() && static_cast<unsigned char>(tail_[i]) >= 0x20 && static_cast<unsigned char>(tail_[i]) < 0x40) i++;
      if (i == tail_.size()) {
        if (tail_.size() - at <= kLongestAnswer) break;
      } else {
        const std::string_view params(tail_.data() + at + 2, i - at - 2);
        const char final = tail_[i];
        const bool isPrivate = !params.empty() && params[0] == '?';
        const std::vector<int> n = Numbers(isPrivate ? params.substr(1) : params);
        if (isPrivate && final == 'c') {
          // The primary device attributes: the class, then what the terminal has; 4 is sixel.
          for (std::size_t k = 1; k < n.size(); k++) a.sixel |= n[k] == 4;
          a.complete = true;
          end = i + 1;
        } else if (isPrivate && final == 'S') {
          // XTSMGRAPHICS: item; status (0: done); value(s).
          if (n.size() >= 3 && n[0] == 1 && n[1] == 0) a.registers = n[2];
          // A refused request has a nonzero status: the limits keep their earlier values, but the
          // reply is still swallowed below.
          if (n.size() >= 4 && n[0] == 2 && n[1] == 0) a.maxWidth = n[2], a.maxHeight = n[3];
          end = i + 1;
        } else if (!isPrivate && final == 't' && n.size() == 3 && (n[0] == 4 || n[0] == 6)) {
          (n[0] == 4 ? a.areaHeight : a.cellHeight) = n[1];
          (n[0] == 4 ? a.areaWidth : a.cellWidth) = n[2];
          // Size reports give height before width: "6;16;8" with final t means cells 16 high and 8
          // wide. Item 4 is the whole text area.
          end = i + 1;
        }
      }
    }
    if (end == std::string::npos) {
      // Only the Esc is passed on here; the bytes after it no longer follow an Esc and go out
      // through the plain branch above.
      rest += tail_[at++];  // a key's sequence: it goes on byte by byte
      continue;
    }
    answered_ = true;
    at = end;
  }
  tail_.erase(0, at);
}

void AnswerReader::Finish(std::string& rest) {
  rest += tail_;
  tail_.clear();
}

// Finds the largest picture that fits the terminal and the cell where it starts. For 80 by 25
// cells of 8 by 16 pixels the area is 640 by 384, so the scale is min(2, 1, 8) = 1, the height 240
// and the row (384 - 240) / 2 / 16 = 4. Unknown cell sizes, or a picture that is too large, return
// before fits is set.
PixelLayout FitPixels(int columns, int rows, int cellWidth, int cellHeight, int maxWidth, int maxHeight) {
  PixelLayout l;
  if (columns <= 0 || rows <= 1 || cellWidth <= 0 || cellHeight <= 0) return l;
  const long long width = static_cast<long long>(columns) * cellWidth;
  // The last text row is left out of the picture's area.
  const long long height = static_cast<long long>(rows - 1) * cellHeight;
  long long w = width, h = height;
  if (maxWidth > 0) w = std::min<long long>(w, maxWidth);
  if (maxHeight > 0) h = std::min<long long>(h, maxHeight);
  const int s = static_cast<int>(std::min<long long>({w / 320, h / 240, kLargestScale}));
  if (s >= 1)
    l.scale = {s, 240 * s};
  else if (w >= 320 && h >= 200)
    l.scale = {1, 200};
  else
    return l;
  l.fits = true;
  // Centred in the full area, not in the part the limits allow, and rounded down to a whole cell
  // because the cursor can only be placed on cells.
  l.column = static_cast<int>((width - l.scale.Width()) / 2 / cellWidth);
  l.row = static_cast<int>((height - l.scale.height) / 2 / cellHeight);
  return l;
}

// Asks the terminal what it can draw and picks the protocol. Bytes read that are not answers end
// up in `rest`, so keys pressed meanwhile are kept. Choosing blocks sends no queries and reads
// nothing.
void TerminalGraphics::Start(GraphicsChoice choice, int out, int wake, std::string& rest) {
  protocol_ = Protocol::kBlocks;
  if (choice == GraphicsChoice::kBlocks) return;
  const std::string_view queries = GraphicsQueries();
  const std::int64_t start = Millis();
  for (std::size_t at = 0; at < queries.size() && Millis() < start + 150;) {
    const ssize_t n = write(out, queries.data() + at, queries.size() - at);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The output is full for now: wait up to 10 ms for room, then try again until the 150 ms for
      // sending are over.
      pollfd room{out, POLLOUT, 0};
      poll(&room, 1, 10);
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  AnswerReader reader;
  while (!answers_.complete) {
    // Both limits count from the start, not from the last read. A silent terminal costs 150 ms;
    // once the reader reports answers coming, the rest get until 1000 ms.
    const std::int64_t left = start + (reader.Answering() ? 1000 : 150) - Millis();
    if (left <= 0) break;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    if (fds[1].revents) break;  // a signal to quit: no more waiting
    char buffer[512];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    if (n > 0) reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), answers_, rest);
  }
  // A sequence still unfinished at the deadline is handed on as input, a lone Esc key among them.
  reader.Finish(rest);
  Choose(choice, answers_);
}

// An explicit choice is followed whatever the terminal answered; only auto looks at the answers,
// kitty before sixel. A register count of 0 means none was reported and does not rule sixel out.
void TerminalGraphics::Choose(GraphicsChoice choice, const TerminalAnswers& answers) {
  answers_ = answers;
  protocol_ = Protocol::kBlocks;
  if (choice == GraphicsChoice::kKitty || (choice == GraphicsChoice::kAuto && answers.kitty))
    protocol_ = Protocol::kKitty;
  // A sixel image needs a register for each of the DAC's 256 colours.
  else if (choice == GraphicsChoice::kSixel ||
           (choice == GraphicsChoice::kAuto && answers.sixel && (answers.registers == 0 || answers.registers >= 256)))
    protocol_ = Protocol::kSixel;
}

// Needs the protocol and answers already set, since the layout depends on both. The pixel size
// passed in wins; then a cell size already known; then the answers, where an area 800 wide over 80
// columns gives cells 10 wide. If none is known, FitPixels finds no fit and Draw uses text.
void TerminalGraphics::Resize(int columns, int rows, int xPixels, int yPixels) {
  if (xPixels > 0 && yPixels > 0 && columns > 0 && rows > 0) {
    cellWidth_ = xPixels / columns;
    cellHeight_ = yPixels / rows;
  } else if (cellWidth_ <= 0 || cellHeight_ <= 0) {
    // A cell keeps its size when the terminal is resized: what the terminal said at the start.
    cellWidth_ = answers_.cellWidth;
    cellHeight_ = answers_.cellHeight;
    if ((cellWidth_ <= 0 || cellHeight_ <= 0) && answers_.areaWidth > 0 && answers_.areaHeight > 0 && columns > 0 &&
        rows > 0) {
      cellWidth_ = answers_.areaWidth / columns;
      cellHeight_ = answers_.areaHeight / rows;
    }
  }
  layout_ = {};
  if (protocol_ != Protocol::kBlocks)
    layout_ = protocol_ == Protocol::kSixel
                  ? FitPixels(columns, rows, cellWidth_, cellHeight_, answers_.maxWidth, answers_.maxHeight)
                  : FitPixels(columns, rows, cellWidth_, cellHeight_);
  // Makes the next Draw clear the screen and start the pixel picture anew, as its place or scale
  // may have changed.
  fresh_ = false;
}

// shown_ tells whether the pixel picture is on the screen, so the cleanup between pixels and text
// runs once per switch, not each frame.
void TerminalGraphics::Draw(const Machine& m, TerminalPicture& text, std::string& out) {
  if (protocol_ == Protocol::kBlocks || !layout_.fits || m.mode != MODE_13H) {
    if (shown_) {
      // The text picture starts by clearing the screen, which takes a sixel image with it.
      if (protocol_ == Protocol::kKitty) out += KittyWriter::Delete();
      text.Invalidate();
      shown_ = false;
    }
    text.Draw(m, out);
    return;
  }
  if (!shown_ || !fresh_) {
    out += "\x1b[0m\x1b[2J";
    text.Invalidate();
    // The screen has just been cleared, so neither writer may build on what it sent before.
    sixel_.Reset();
    kitty_.Reset();
    shown_ = fresh_ = true;
    overwritten_ = -1;
  }
  if (overwritten_ >= 0) {
    // overwritten_ counts rows from 0 and the terminal from 1: row 23 is addressed as 24. The line
    // is erased before the picture is written, and only once.
    out += "\x1b[" + std::to_string(overwritten_ + 1) + ";1H\x1b[0m\x1b[2K";
    overwritten_ = -1;
  }
  std::uint32_t colours[256];
  DacColours(m, colours);
  if (protocol_ == Protocol::kKitty)
    kitty_.Write(m.frame, colours, layout_.scale, layout_.row, layout_.column, out);
  else
    sixel_.Write(m.frame, colours, layout_.scale, cellHeight_, layout_.row, layout_.column, out);
}

// Gives, for example, "pixels sixel 2x at 20,4 of 8x16": scale, column and row, cell size. It
// reports the layout of the last Resize, so it still says pixels while Draw shows another video
// mode as text.
std::string TerminalGraphics::Describe() const {
  if (!layout_.fits) return "blocks";
  const PixelScale& s = layout_.scale;
  return std::string("pixels ") + (protocol_ == Protocol::kKitty ? "kitty " : "sixel ") +
         (s.height == 200 ? std::string("1:1") : std::to_string(s.scale) + "x") + " at " +
         std::to_string(layout_.column) + "," + std::to_string(layout_.row) + " of " + std::to_string(cellWidth_) +
         "x" + std::to_string(cellHeight_);
}
