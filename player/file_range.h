#pragma once
// Reading a stretch of a file straight into a fresh block.

#include "platform/system/file_reader.h"

#include <cstddef>
#include <cstdint>

// Reads what the file holds of [offset, offset + n) into dst; whatever cannot be read stays
// as it was (zero in a fresh block).
void readFileRange(const tarvelo::sys::FileReader& file, std::uint64_t offset, char* dst, std::size_t n);
