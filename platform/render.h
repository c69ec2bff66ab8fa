// What the screen shows, as pixels: the text modes through the code-page 437 font, mode 13h
// through the DAC; and the PNG writer and character conversion that go with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Machine;

// Every mode is 400 scan lines of 640 pixels; the window shows them at 4:3.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;

// The 256 colours of the DAC as 0xRRGGBB, 6-bit components shown with full range (63 is 255).
void DacColours(const Machine& m, std::uint32_t* colours);

// The 16 colours of the text attributes as 0xRRGGBB.
std::uint32_t TextColour(int index);

// Renders the machine's screen as 640 x 400 palette indices and the 256 colours 0xRRGGBB they
// stand for (the DAC in mode 13h, the 16 text colours in the text modes). The recorder
// converts and scales from these, once per changed picture.
void RenderIndexed(const Machine& m, std::uint8_t* pixels, std::uint32_t* colours);

// The 8 rows of a code-page 437 character in the 8x8 font, the leftmost pixel the top bit:
// for what a backend writes over the picture of its own.
const unsigned char* Glyph8x8(std::uint8_t c);

// Renders the machine's screen as 640 x 400 pixels 0xRRGGBB.
void RenderScreen(const Machine& m, std::uint32_t* pixels);

// Scales a 640 x 400 rendering to w x h with nearest-neighbour sampling.
std::vector<std::uint32_t> ScaleNearest(const std::uint32_t* pixels, int w, int h);

// Writes w x h pixels 0xRRGGBB as an RGB PNG file. False when the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::uint32_t* pixels);

// The UTF-8 text of one code-page 437 character.
std::string Cp437ToUtf8(std::uint8_t c);
