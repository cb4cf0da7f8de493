#pragma once
// WAV files for the window tests, from the shared builder (kept apart: its header and the
// window fixture's both teach gtest to print a QString).

#include <QByteArray>

#include <cstddef>

namespace devicetest {

// A 44.1 kHz 16-bit stereo PCM file with this many bytes of data.
QByteArray stereoWav(std::size_t dataBytes);

}  // namespace devicetest
