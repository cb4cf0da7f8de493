#pragma once
// WAV files and tones for tests and benchmarks, built byte by byte: the one RIFF writer
// (odd layouts included, for the loader's error paths) and the one sine generator.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace testsupport {

// A PCM format as the file's 16 format bytes hold it. Defaults: 44.1 kHz 16-bit stereo.
struct PcmFormat {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSec = 44100;
    std::uint32_t avgBytesPerSec = 176400;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;
};

// The layout of a WAV file to build. Defaults give the plain 44-byte header.
struct WavLayout {
    QByteArray form = "WAVE";
    PcmFormat format;
    std::uint32_t formatChunkSize = 16;  // 18 adds a cbSize word
    bool factChunk = false;
    QByteArray factFollower = "data";               // the tag after a fact chunk
    bool listChunk = false;                         // a LIST chunk between format and data
    std::uint32_t dataBytes = 64;                   // bytes of PCM data that follow the header
    std::optional<std::uint32_t> declaredDataSize;  // the size field, if not dataBytes
};

// Everything in front of the PCM data, the data chunk's tag and size included; its RIFF size
// counts layout.dataBytes of data after it. A writer that streams the data writes this first.
QByteArray wavHeader(const WavLayout& layout);
// Offset of the PCM data in a file of this layout: the header's length.
std::size_t dataOffsetOf(const WavLayout& layout);

// Byte i of every built file's PCM data: varied enough that an offset shows in the first bytes.
char dataByte(std::size_t i);
// The header and layout.dataBytes of dataByte(0, 1, ...).
QByteArray buildWav(const WavLayout& layout);
// A plain 44.1 kHz 16-bit stereo file with this many bytes of data.
QByteArray stereoWav(std::size_t dataBytes);
// A plain file of this format around the given PCM bytes.
QByteArray wavOf(const PcmFormat& format, const char* pcm, std::size_t bytes);

// One stretch of a tone.
struct ToneStep {
    double hz;
    double seconds;
};
// 16-bit little-endian sine samples, every channel alike, at `level` of full scale; the steps
// follow one another without a phase jump.
std::vector<char> sine16(std::uint16_t channels, std::uint32_t samplesPerSec, std::initializer_list<ToneStep> steps,
                         double level = 0.5);
// A 44.1 kHz 16-bit stereo file of these tones at half of full scale.
QByteArray toneWav(std::initializer_list<ToneStep> steps);

}  // namespace testsupport
