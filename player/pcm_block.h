#pragma once
// The heap block that holds a file's PCM data from the loader until the session is closed.
// Allocation and release live together so that the two always match.

#include <cstddef>

// A zero-filled block of n bytes (at least one byte is taken, so an empty block is still a
// block), or null when it cannot be had.
char* allocatePcmBlock(std::size_t n);
void freePcmBlock(char* block);
