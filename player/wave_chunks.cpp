#include "player/wave_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr WORD kFormatExtensible = 0xFFFE;

// The 16 fields of WAVEFORMATEX that a format chunk must hold, and the size a
// WAVEFORMATEXTENSIBLE chunk has: those, cbSize, the valid bits, the channel mask and the
// subformat GUID.
constexpr std::uint32_t kPcmFieldsSize = 16;
constexpr std::uint32_t kExtensibleSize = 40;
constexpr std::size_t kSubFormatOffset = 24;

// KSDATAFORMAT_SUBTYPE_PCM as a file holds it (the GUID's first three fields little-endian).
constexpr std::array<unsigned char, 16> kPcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Every chunk starts with its tag and its size; the form type follows the RIFF chunk's.
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint64_t kFirstChunk = 12;

bool tagIs(const unsigned char* bytes, const char (&tag)[5])
{
    return std::memcmp(bytes, tag, 4) == 0;
}

std::uint32_t littleEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Reads the small pieces of a walk through a window of the file, so that a file of many small
// chunks costs one read per window, not one per chunk.
class WindowedReader {
public:
    explicit WindowedReader(const tarvelo::sys::FileReader& file) : m_file(file) {}

    // Reads n bytes (no more than a window) at offset; false when the file holds fewer.
    bool read(std::uint64_t offset, unsigned char* dst, std::size_t n)
    {
        if (offset < m_start || offset + n > m_start + m_filled) {
            m_start = offset;
            m_filled = m_file.readAt(offset, m_window.data(), m_window.size());
        }
        if (offset + n > m_start + m_filled)
            return false;
        std::memcpy(dst, m_window.data() + (offset - m_start), n);
        return true;
    }

private:
    const tarvelo::sys::FileReader& m_file;
    std::array<unsigned char, 4096> m_window{};
    std::uint64_t m_start = 0;
    std::size_t m_filled = 0;
};

// The format chunk's body (at least its 16 fields, at most the extensible size): copies the
// fields into `format`, extensible PCM as plain PCM, and says whether it is integer PCM.
WaveHeaderFault takeFormat(const unsigned char* body, std::uint32_t size, WAVEFORMATEX& format)
{
    std::memcpy(&format, body, kPcmFieldsSize);
    if (format.wFormatTag == WAVE_FORMAT_PCM)
        return WaveHeaderFault::None;
    if (format.wFormatTag != kFormatExtensible)
        return WaveHeaderFault::NotPcm;
    // An extensible format without its subformat says nothing that can be played.
    if (size < kExtensibleSize)
        return WaveHeaderFault::Corrupt;
    if (!std::equal(kPcmSubFormat.begin(), kPcmSubFormat.end(), body + kSubFormatOffset))
        return WaveHeaderFault::NotPcm;
    format.wFormatTag = WAVE_FORMAT_PCM;
    return WaveHeaderFault::None;
}

}  // namespace

WaveHeaderFault readWaveHeader(const tarvelo::sys::FileReader& file, WAVEFORMATEX& format, WaveDataSpan& data)
{
    const std::uint64_t fileSize = file.size();
    WindowedReader reader(file);
    unsigned char riff[kFirstChunk] = {};
    if (!reader.read(0, riff, sizeof riff) || !tagIs(riff + 8, "WAVE"))
        return WaveHeaderFault::NotWave;

    bool formatRead = false;
    for (std::uint64_t offset = kFirstChunk;;) {
        unsigned char header[kChunkHeaderSize];
        // The list ended without a data chunk.
        if (offset > fileSize || !reader.read(offset, header, sizeof header))
            return WaveHeaderFault::Corrupt;
        const std::uint32_t size = littleEndian32(header + 4);
        const std::uint64_t body = offset + kChunkHeaderSize;

        if (tagIs(header, "data")) {
            // A frame must have a size to align a start to.
            if (!formatRead || format.nBlockAlign == 0)
                return WaveHeaderFault::Corrupt;
            // The data may claim more than the file holds (a recording cut short): what is
            // there plays.
            data = {body, std::min<std::uint64_t>(size, fileSize - body)};
            return WaveHeaderFault::None;
        }
        if (size > fileSize - body)
            return WaveHeaderFault::Corrupt;
        // The first format chunk counts; a later one is skipped as any other chunk is.
        if (tagIs(header, "fmt ") && !formatRead) {
            if (size < kPcmFieldsSize)
                return WaveHeaderFault::Corrupt;
            unsigned char fields[kExtensibleSize] = {};
            if (!reader.read(body, fields, std::min(size, kExtensibleSize)))
                return WaveHeaderFault::Corrupt;
            formatRead = true;
            if (const WaveHeaderFault fault = takeFormat(fields, size, format); fault != WaveHeaderFault::None)
                return fault;
        }
        // A chunk of odd size is followed by a pad byte.
        offset = body + size + (size & 1);
    }
}
