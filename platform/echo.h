// The text screen's echo on standard output, which never holds up the show; called by the
// console's printing.
#pragma once
#include <cstddef>

// Hands `size` bytes to a writer thread of its own for standard output: a pipe nobody reads
// or a stopped terminal delays the echo, never the show, and signals still reach the show.
// Text that finds 1 MB still waiting is dropped; a closed pipe ends the echo, not the program.
// At exit, what is left is written for as long as it keeps moving.
void Echo(const char* data, std::size_t size);

// Opens /dev/null onto standard input, output and error where they are closed, so that no
// file opened later (the display's connection, a trace) becomes one of them and gets the
// echo. Runs by itself before main, in every program that prints.
void KeepStandardFilesOpen();
