#pragma once
// WAV files for the window tests, from the shared builder (kept apart: its header and the
// window fixture's both teach gtest to print a QString).

#include <QByteArray>

#include <cstddef>

namespace transporttest {

// A 44.1 kHz 16-bit stereo file with this many bytes of data.
QByteArray stereoWav(std::size_t dataBytes);
// Byte i of its data: varied enough that an offset shows in the first bytes.
char dataByteAt(std::size_t i);

}  // namespace transporttest
