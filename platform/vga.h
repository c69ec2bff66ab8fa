// The VGA card and the BIOS video call, as the show uses them: modes, the visible frame, the DAC.
#pragma once
#include <cstdint>

// BIOS video modes the show switches between.
constexpr int MODE_TEXT = 0x03;    // 80x25 colour text, 8x16 cells
constexpr int MODE_13H = 0x13;     // 320x200 with 256 colours, linear 64000-byte frame
constexpr int MODE_TEXT50 = 0x40;  // 80x25 colour text reprogrammed to 80x50 with 8x8 cells

// Sets a video mode. Text modes clear the text screen and home the cursor; mode 13h clears
// the visible frame to colour 0. Called by the tunnel, the loading and both exits.
void SetVideoMode(int mode);

// Copies the first `bytes` bytes of `frame` (51200 or 64000) to the visible frame at A0000h;
// the next display refresh shows them. Called by the presentations of the frame buffer.
void CopyToVideo(const std::uint8_t* frame, int bytes);

// Programs all 256 DAC entries from colour 0: red, green, blue, each 0..63.
// Called by Paletti.
void SetDac(const std::uint8_t* components);
