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

// A chunk of a built file other than the format and data chunks: its tag, its body and, where
// it should lie, its size field. A body of odd size is followed by its pad byte.
struct RawChunk {
    QByteArray tag;
    QByteArray body;
    std::optional<std::uint32_t> declaredSize;  // the size field, if not the body's size
};

// The layout of a WAV file to build. Defaults give the plain 44-byte header.
struct WavLayout {
    QByteArray form = "WAVE";
    std::vector<RawChunk> chunksBeforeFormat;
    bool formatChunk = true;
    PcmFormat format;
    std::uint32_t formatChunkSize = 16;  // 18 adds a cbSize word; 40 holds the extensible fields
    // WAVEFORMATEXTENSIBLE's fields after the 16 (cbSize 22, the valid bits, a channel mask, the
    // subformat GUID of this format code), cut or padded to formatChunkSize. format.tag is
    // written as given: 0xFFFE for a file as sox and ffmpeg write it.
    std::optional<std::uint16_t> extensibleSubFormat;
    bool factChunk = false;                  // a fact chunk of 4 bytes after the format chunk
    std::vector<RawChunk> chunksBeforeData;  // after the format (and fact) chunk
    bool dataChunk = true;                   // false: the file ends before a data chunk
    QByteArray dataTag = "data";
    std::uint32_t dataBytes = 64;                   // bytes of PCM data that follow the header
    std::optional<std::uint32_t> declaredDataSize;  // the size field, if not dataBytes
};

// The LIST chunk that ffmpeg's WAV muxer writes between the format and the data chunk unless
// it is told to be bit-exact: INFO with ISFT, the muxer's name with its NUL (14 bytes).
RawChunk ffmpegInfoChunk();
// A broadcast-wave bext chunk of odd size (a coding history of one character), as a pad byte
// follows it.
RawChunk oddBextChunk();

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
// The same as ffmpeg writes a 16-bit file: its LIST chunk between the format and data chunks.
QByteArray ffmpegWavOf(const PcmFormat& format, const char* pcm, std::size_t bytes);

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
