// libretro key codes to key words, by the same names the window and the runner use.
#include "platform/libretro/keyboard.h"

#include <libretro.h>

#include <string>

#include "platform/keys.h"

// Sorts a libretro key code into letters, digits, function keys or a table of named keys, then
// lets KeyWordOfChar or KeyWordOfName build the word, so no scan codes are kept here.
std::uint16_t KeyWordOfRetroKey(unsigned keycode, std::uint16_t modifiers) {
  if (keycode >= RETROK_a && keycode <= RETROK_z) {
    // Exclusive or: Shift and Caps Lock together cancel out and give a small letter.
    const bool upper = ((modifiers & RETROKMOD_SHIFT) != 0) != ((modifiers & RETROKMOD_CAPSLOCK) != 0);
    return KeyWordOfChar(static_cast<char>(upper ? keycode - RETROK_a + 'A' : keycode));
  }
  // Modifiers are ignored here, so Shift with 1 still gives the word of '1'.
  if (keycode >= RETROK_0 && keycode <= RETROK_9) return KeyWordOfChar(static_cast<char>(keycode));
  // The codes run in sequence, so RETROK_F5 becomes "f5" and then 0x3F00.
  if (keycode >= RETROK_F1 && keycode <= RETROK_F12)
    return KeyWordOfName("f" + std::to_string(keycode - RETROK_F1 + 1));
  static const struct {
    unsigned code;
    const char* name;
  } named[] = {
      {RETROK_ESCAPE, "esc"},       {RETROK_SPACE, "space"},       {RETROK_RETURN, "enter"},
      {RETROK_KP_ENTER, "enter"},   {RETROK_TAB, "tab"},           {RETROK_BACKSPACE, "backspace"},
      {RETROK_UP, "up"},            {RETROK_DOWN, "down"},         {RETROK_LEFT, "left"},
      {RETROK_RIGHT, "right"},      {RETROK_HOME, "home"},         {RETROK_END, "end"},
      {RETROK_PAGEUP, "pageup"},    {RETROK_PAGEDOWN, "pagedown"}, {RETROK_INSERT, "insert"},
      {RETROK_DELETE, "delete"},
  };
  for (const auto& n : named)
    if (n.code == keycode) return KeyWordOfName(n.name);
  // Punctuation and lone modifier keys end here.
  return 0;
}
