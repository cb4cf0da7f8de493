#include "wave_oracle.h"

#include <algorithm>
#include <cstring>

namespace fuzzing {

namespace {

constexpr int kLoaded = 0;
constexpr int kNotWave = -2;
constexpr int kNotPcm = -3;
constexpr int kCorrupt = -4;

// KSDATAFORMAT_SUBTYPE_PCM: 00000001-0000-0010-8000-00aa00389b71, its first three fields
// stored little-endian.
constexpr unsigned char kPcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

class Bytes {
public:
    explicit Bytes(const QByteArray& file) : m_file(file) {}
    std::uint64_t size() const { return std::uint64_t(m_file.size()); }
    bool holds(std::uint64_t offset, std::uint64_t n) const { return offset <= size() && n <= size() - offset; }
    bool tagAt(std::uint64_t offset, const char* tag) const
    {
        return holds(offset, 4) && std::memcmp(m_file.constData() + offset, tag, 4) == 0;
    }
    std::uint32_t u32At(std::uint64_t offset) const
    {
        std::uint32_t value = 0;
        for (int k = 3; k >= 0; --k)
            value = value << 8 | quint8(m_file[qsizetype(offset) + k]);
        return value;
    }
    std::uint16_t u16At(std::uint64_t offset) const
    {
        return std::uint16_t(quint8(m_file[qsizetype(offset)]) | quint8(m_file[qsizetype(offset) + 1]) << 8);
    }
    const unsigned char* at(std::uint64_t offset) const
    {
        return reinterpret_cast<const unsigned char*>(m_file.constData()) + offset;
    }

private:
    const QByteArray& m_file;
};

}  // namespace

ExpectedWave expectedWave(const QByteArray& file)
{
    const Bytes bytes(file);
    ExpectedWave expected;
    // The RIFF tag and size are not looked at; the form type must be WAVE.
    if (!bytes.tagAt(8, "WAVE")) {
        expected.result = kNotWave;
        return expected;
    }
    std::uint16_t blockAlign = 0;
    for (std::uint64_t chunk = 12;;) {
        if (!bytes.holds(chunk, 8)) {
            expected.result = kCorrupt;
            return expected;
        }
        const std::uint64_t bodySize = bytes.u32At(chunk + 4);
        const std::uint64_t body = chunk + 8;
        if (bytes.tagAt(chunk, "data")) {
            // PCM data needs a format before it, and a frame size to start on.
            if (!expected.format || blockAlign == 0) {
                expected.result = kCorrupt;
                return expected;
            }
            expected.result = kLoaded;
            expected.dataOffset = body;
            expected.dataSize = std::min(bodySize, bytes.size() - body);
            return expected;
        }
        if (!bytes.holds(body, bodySize)) {
            expected.result = kCorrupt;
            return expected;
        }
        if (bytes.tagAt(chunk, "fmt ") && !expected.format) {
            if (bodySize < 16) {
                expected.result = kCorrupt;
                return expected;
            }
            std::array<unsigned char, 16> format{};
            std::copy_n(bytes.at(body), 16, format.begin());
            blockAlign = bytes.u16At(body + 12);
            const std::uint16_t tag = bytes.u16At(body);
            if (tag == 0xFFFE && bodySize >= 40 && std::equal(kPcmGuid, kPcmGuid + 16, bytes.at(body + 24))) {
                format[0] = 1;
                format[1] = 0;
            }
            expected.format = format;
            if (tag == 0xFFFE && bodySize < 40) {
                expected.result = kCorrupt;
                return expected;
            }
            if (format[0] != 1 || format[1] != 0) {
                expected.result = kNotPcm;
                return expected;
            }
        }
        chunk = body + bodySize + bodySize % 2;
    }
}

}  // namespace fuzzing
