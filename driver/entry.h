// The show's shared tables and the key check of the scenes (the sequence is show/show.h).
#pragma once
#include <cstdint>

// One turn of a sine in 1024 steps, amplitude 256, truncated (Sin[256] = 255).
extern int Sin[1024];
// 30 random row offsets into the frame buffer, rows 0 to 159.
extern int nk[30];

// Fills nk (30 draws) and Sin; the first step of main.
void BuildTables();
// Called after a scene's loop when a key waits: Esc ends the show, any other key returns.
void Nappi();
// The BIOS key read, word unchanged. Nothing in the show calls it.
int GetKey();
// One draw reduced modulo i. Nothing in the show calls it.
std::int32_t random(std::int32_t i);
