// Lettering with FreeType in the period faces of fonts-urw-base35 (C059, Bookman, Z003...).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A line of text as coverage (0..255), its box tight around the ink.
struct Lettering {
  int w = 0, h = 0;
  int base = 0;  // rows from the top of the box down to the baseline
  std::vector<std::uint8_t> a;
  int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[std::size_t(y) * w + x]; }
};

// Sets `utf8` in the face `font` (a file name such as "C059-Bold.otf") at `pixels` em size.
// A missing font file ends the program with a line that names the Debian package.
Lettering Letter(const std::string& font, float pixels, const std::string& utf8);

// Sets the text so that it fits `max_w` x `max_h` pixels, starting from `pixels` and shrinking.
Lettering LetterToFit(const std::string& font, float pixels, const std::string& utf8, int max_w, int max_h);
