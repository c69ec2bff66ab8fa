// BIOS key words by name and by character.
#include "platform/keys.h"

#include <cctype>
#include <cstdlib>

namespace {
// Scan codes of a..z and of 1..9, 0 on the PC keyboard.
const std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit's value, so 0 comes first although its key sits after 9, hence its higher
// scan code.
const std::uint8_t kDigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
}  // namespace

std::uint16_t KeyWordOfChar(char c) {
  // The character tests are undefined for negative values, which a plain char above 127 can be.
  auto u = static_cast<unsigned char>(c);
  // The shift binds before the or: 'a' gives 0x1E00 | 0x61 = 0x1E61, and 'A' below shares the scan
  // code for 0x1E41.
  if (std::islower(u)) return static_cast<std::uint16_t>(kLetterScan[u - 'a'] << 8 | u);
  if (std::isupper(u)) return static_cast<std::uint16_t>(kLetterScan[u - 'A'] << 8 | u);
  if (std::isdigit(u)) return static_cast<std::uint16_t>(kDigitScan[u - '0'] << 8 | u);
  switch (c) {
    case ' ': return 0x3920;
    case 27: return 0x011B;
    case '\r': return 0x1C0D;
    case '\t': return 0x0F09;
    case 8: return 0x0E08;
    default: return 0;
  }
}

std::uint16_t KeyWordOfName(const std::string& name) {
  // Must come before the function-key test: "f" alone is the letter, and a capital keeps its case.
  if (name.size() == 1) return KeyWordOfChar(name[0]);
  if (name == "esc") return 0x011B;
  if (name == "space") return 0x3920;
  if (name == "enter") return 0x1C0D;
  if (name == "up") return 0x4800;
  if (name == "down") return 0x5000;
  if (name == "left") return 0x4B00;
  if (name == "right") return 0x4D00;
  if (name == "tab") return 0x0F09;
  if (name == "backspace") return 0x0E08;
  if (name == "home") return 0x4700;
  if (name == "end") return 0x4F00;
  if (name == "pageup") return 0x4900;
  if (name == "pagedown") return 0x5100;
  if (name == "insert") return 0x5200;
  if (name == "delete") return 0x5300;
  if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    // F1 to F10 have consecutive scan codes and a zero character byte: "f10" gives 0x3B + 9 =
    // 0x44, so 0x4400. F11 and F12 lie outside that run and need their own lines.
    if (n >= 1 && n <= 10) return static_cast<std::uint16_t>((0x3B + n - 1) << 8);
    if (n == 11) return 0x8500;
    if (n == 12) return 0x8600;
  }
  return 0;
}
