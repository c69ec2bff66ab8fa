// BIOS key words (character code low, scan code high) for the keys the show can be given.
#pragma once
#include <cstdint>
#include <string>

// The key word of a key name: esc, space, enter, a..z, 0..9, f1..f12, up, down, left, right,
// tab, backspace, home, end, pageup, pagedown, insert, delete. 0 for an unknown name.
std::uint16_t KeyWordOfName(const std::string& name);

// The key word of a printable ASCII character or control key as the BIOS gives it
// (letters with their scan codes, shift giving capitals). 0 when the BIOS has none.
std::uint16_t KeyWordOfChar(char c);
