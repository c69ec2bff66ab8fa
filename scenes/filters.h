// The worn-film post-filters every graphics scene runs over its frame, in this order:
// LisaaNoiseVert, Soft (in place), LisaaNoise. They work on rows 0..162 of a 320-wide buffer.
#pragma once
#include <cstdint>

// Dotted vertical lines of colour 0 (every second row from 2 to 160) in seven columns, six of
// them set by the frame number `raami`, and three short scratches of colours 8..23 drawn with
// Line into the line drawer's clip window. Draws from the shared generator.
void LisaaNoiseVert(std::uint8_t* kohde, int raami);

// The eight-sample softening of rows 1..160, four pixels per 32-bit word with the carries
// between bytes. The show passes the same buffer twice, so part of the samples are already
// softened when they are read: the result depends on that.
void Soft(const std::uint8_t* lahde, std::uint8_t* kohde);

// Replaces two of the 30 lit rows nk, then adds 1..4 (by index mod 4) to each lit row.
// `raami` is not used. Draws from the shared generator.
void LisaaNoise(std::uint8_t* kohde, int raami);
