// Decimal numbers in the escape sequences of the terminal's pictures, without a locale or an
// allocation of their own.
#pragma once
#include <charconv>
#include <string>

// Appends `v` in decimal digits.
template <typename Integer>
void AppendDecimal(std::string& out, Integer v) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.append(digits, end);
}
