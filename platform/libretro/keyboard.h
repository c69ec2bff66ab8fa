// The frontend's keys as the BIOS key words the window gives for them.
#pragma once
#include <cstdint>

// The key word of a libretro key code (RETROK_*) with its modifiers (RETROKMOD_*); 0 for a key
// the show is not given.
std::uint16_t KeyWordOfRetroKey(unsigned keycode, std::uint16_t modifiers);
