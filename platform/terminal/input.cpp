// Terminal bytes to BIOS key words.
#include "platform/terminal/input.h"

#include <cstdlib>

#include "platform/keys.h"
#include "platform/terminal/graphics.h"

namespace {

constexpr char kEsc = 0x1B;
// No key's sequence is longer; the bytes of a longer one are dropped as they come instead of
// being held (a terminal, or anyone, may send parameters without end).
constexpr std::size_t kLongestSequence = 32;

bool IsParameter(unsigned char c) { return c >= 0x20 && c < 0x40; }

// The key of a CSI sequence "ESC [ params final" (or SS3 "ESC O final" with no params).
std::uint16_t KeyOfSequence(const std::string& params, char final) {
  switch (final) {
    case 'A': return KeyWordOfName("up");
    case 'B': return KeyWordOfName("down");
    case 'C': return KeyWordOfName("right");
    case 'D': return KeyWordOfName("left");
    case 'H': return KeyWordOfName("home");
    case 'F': return KeyWordOfName("end");
    case 'M': return KeyWordOfName("enter");  // keypad Enter in application mode
    case 'P': return KeyWordOfName("f1");
    case 'Q': return KeyWordOfName("f2");
    case 'R': return KeyWordOfName("f3");
    case 'S': return KeyWordOfName("f4");
    case '~': break;
    default: return 0;
  }
  // "ESC [ n ~" and "ESC [ n ; modifiers ~": the VT220 numbers of the editing and F keys.
  switch (std::atoi(params.c_str())) {
    case 1: case 7: return KeyWordOfName("home");
    case 2: return KeyWordOfName("insert");
    case 3: return KeyWordOfName("delete");
    case 4: case 8: return KeyWordOfName("end");
    case 5: return KeyWordOfName("pageup");
    case 6: return KeyWordOfName("pagedown");
    case 11: return KeyWordOfName("f1");
    case 12: return KeyWordOfName("f2");
    case 13: return KeyWordOfName("f3");
    case 14: return KeyWordOfName("f4");
    case 15: return KeyWordOfName("f5");
    case 17: return KeyWordOfName("f6");
    case 18: return KeyWordOfName("f7");
    case 19: return KeyWordOfName("f8");
    case 20: return KeyWordOfName("f9");
    case 21: return KeyWordOfName("f10");
    case 23: return KeyWordOfName("f11");
    case 24: return KeyWordOfName("f12");
    default: return 0;
  }
}

// The player's Ctrl+letters: a terminal sends Ctrl with a letter as the letter's number, 1..26.
Control ControlOfByte(unsigned char c) {
  return c >= 1 && c <= 26 ? ControlOfLetter(static_cast<char>('a' + c - 1)) : Control::kNone;
}

// The player's Ctrl with an arrow, Home, PageUp or PageDown: "ESC [ 1 ; 5 D", "ESC [ 5 ; 5 ~".
Control ControlOfSequence(const std::string& params, char final) {
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string::npos) return Control::kNone;
  // xterm's modifier number is 1 + the sum of Shift 1, Alt 2, Ctrl 4: Ctrl alone, or with Shift.
  const int modifiers = std::atoi(params.c_str() + semicolon + 1) - 1;
  if (!(modifiers & 4) || (modifiers & 2)) return Control::kNone;
  switch (final) {
    case 'D': return ControlOfMoveKey(MoveKey::kLeft);
    case 'C': return ControlOfMoveKey(MoveKey::kRight);
    case 'H': return ControlOfMoveKey(MoveKey::kHome);
    case '~':
      switch (std::atoi(params.c_str())) {
        case 1: case 7: return ControlOfMoveKey(MoveKey::kHome);
        case 5: return ControlOfMoveKey(MoveKey::kPageUp);
        case 6: return ControlOfMoveKey(MoveKey::kPageDown);
      }
      return Control::kNone;
    default: return Control::kNone;
  }
}

}  // namespace

void TerminalInput::Plain(unsigned char c, TerminalEvents& events) {
  std::uint16_t word = 0;
  if (c == 3) {
    events.interrupt = true;
  } else if (c == 12) {
    events.redraw = true;
  } else if (c == 26) {
    events.suspend = true;
  } else if (const Control control = ControlOfByte(c); control != Control::kNone) {
    events.controls.push_back(control);
  } else if (c == '\r' || c == '\n') {
    word = KeyWordOfName("enter");
  } else if (c == 127 || c == 8) {
    word = KeyWordOfName("backspace");
  } else if (c == '\t' || c == kEsc || (c >= 0x20 && c < 0x7F)) {
    word = KeyWordOfChar(static_cast<char>(c));
  }
  // Other control characters and the bytes of UTF-8 characters have no BIOS key here.
  if (word) events.keys.push_back(word);
}

bool TerminalInput::Next(TerminalEvents& events) {
  if (tail_[0] != kEsc) {
    Plain(static_cast<unsigned char>(tail_[0]), events);
    tail_.erase(0, 1);
    return true;
  }
  if (tail_.size() < 2) return false;
  const char kind = tail_[1];
  if (kind == '[') {
    // The Linux console's F1..F5 are "ESC [ [ A".."E".
    if (tail_.size() >= 3 && tail_[2] == '[') {
      if (tail_.size() < 4) return false;
      const char f = tail_[3];
      if (f >= 'A' && f <= 'E') events.keys.push_back(KeyWordOfName(std::string("f") + static_cast<char>('1' + f - 'A')));
      tail_.erase(0, 4);
      return true;
    }
    std::size_t i = 2;
    while (i < tail_.size() && IsParameter(static_cast<unsigned char>(tail_[i]))) i++;
    if (i == tail_.size()) {
      if (tail_.size() <= kLongestSequence) return false;
      tail_.clear();
      skipping_ = true;
      return true;
    }
    // A private marker ("ESC [ ? ..."): a terminal's answer (device attributes, XTSMGRAPHICS)
    // or a mouse report, never a key.
    if (i > 2 && tail_[2] >= '<' && tail_[2] <= '?') {
      tail_.erase(0, i + 1);
      return true;
    }
    if (const Control control = ControlOfSequence(tail_.substr(2, i - 2), tail_[i]); control != Control::kNone) {
      events.controls.push_back(control);
      tail_.erase(0, i + 1);
      return true;
    }
    const std::uint16_t word = KeyOfSequence(tail_.substr(2, i - 2), tail_[i]);
    if (word) events.keys.push_back(word);
    tail_.erase(0, i + 1);
    return true;
  }
  if (kind == 'O') {
    if (tail_.size() < 3) return false;
    const std::uint16_t word = KeyOfSequence("", tail_[2]);
    if (word) events.keys.push_back(word);
    tail_.erase(0, 3);
    return true;
  }
  // A terminal's answer to kitty's graphics query ("ESC _ G ... ESC \\") that comes after the
  // start's questions gave up on it is no key; it waits for its end up to an answer's longest.
  if (kind == '_' && tail_.size() >= 3 && tail_[2] == 'G') {
    const std::size_t end = tail_.find("\x1b\\", 3);
    if (end != std::string::npos) {
      tail_.erase(0, end + 2);
      return true;
    }
    if (tail_.size() <= kLongestAnswer) return false;
    tail_.clear();
    return true;
  }
  // "ESC _" may be an answer's start cut between reads: it waits for its G (or Expire).
  if (kind == '_' && tail_.size() < 3) return false;
  if (kind == kEsc) {
    // Esc pressed twice: the first is a key of its own.
    Plain(kEsc, events);
    tail_.erase(0, 1);
    return true;
  }
  // Alt with a key sends Esc before it; the key counts, the Alt does not.
  tail_.erase(0, 1);
  return true;
}

void TerminalInput::Feed(std::string_view bytes, TerminalEvents& events) {
  // The rest of an overlong sequence, up to and with its final byte, means nothing.
  while (skipping_ && !bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes.front());
    if (!IsParameter(c)) {
      skipping_ = false;
      if (c < 0x40 || c > 0x7E) break;  // not a final byte: it is read as itself
    }
    bytes.remove_prefix(1);
  }
  tail_.append(bytes);
  while (!tail_.empty() && Next(events)) {
  }
}

void TerminalInput::Expire(TerminalEvents& events) {
  // A lone Esc is the key; a sequence cut short (a link that stalled in its middle) is
  // dropped rather than read as the keys of its characters.
  if (tail_.size() == 1) {
    Plain(kEsc, events);
  } else if (tail_ == "\x1b_") {
    // Alt+_, held for an answer that never began: the key counts, the Alt does not.
    Plain('_', events);
  }
  tail_.clear();
}
