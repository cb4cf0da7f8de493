// Reading a WAV file into the one PCM buffer. The header is parsed at fixed offsets; only two
// layouts are accepted: the format chunk followed by the data chunk, with or without a 12-byte
// fact chunk between them.

#include "player/tarvelo_doc.h"

#include "player/file_range.h"
#include "player/pcm_block.h"
#include "player/truncate.h"
#include "platform/framework/messagebox.h"
#include "platform/system/file_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct LoadFailure {
    int result;
    const char* text;
};

constexpr LoadFailure kNotFound{-1, "File not found"};
constexpr LoadFailure kNotWave{-2, "The file specified is not a wav format file"};
constexpr LoadFailure kNotPcm{-3, "The data is not in PCM format"};
constexpr LoadFailure kCorrupt{-4, "The file is corrupt"};

// Everything the parse can look at: the size of the format chunk is one byte (n), and the
// data's size field ends at 40 + n at the farthest.
constexpr std::size_t kHeaderBytes = 40 + 255;
constexpr std::size_t kFormatEnd = 20 + 16;
constexpr std::size_t kPcmFieldsSize = 16;

bool tagAt(const unsigned char* head, std::size_t offset, const char (&tag)[5])
{
    return std::memcmp(head + offset, tag, 4) == 0;
}

DWORD littleEndian32(const unsigned char* bytes)
{
    return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

LONG bytesForMilliseconds(DWORD avgBytesPerSec, LONG ms)
{
    return truncateToInt32(static_cast<double>(avgBytesPerSec) * ms / 1000.0);
}

// Offset of the PCM data in either accepted layout, or 0 when neither matches.
std::size_t dataOffsetOf(const unsigned char* head)
{
    const std::size_t n = head[16];
    if (tagAt(head, 20 + n, "fact"))
        return tagAt(head, 32 + n, "data") ? 40 + n : 0;
    if (tagAt(head, 20 + n, "data"))
        return 28 + n;
    return 0;
}

}  // namespace

LONG CTarveloDoc::MillisecondsToBytes(LONG ms) const
{
    return bytesForMilliseconds(m_waveFormat.nAvgBytesPerSec, ms);
}

int CTarveloDoc::LoadWaveFile(QString path, WAVEFORMATEX& format, WAVEHDR& header, LONG startMs)
{
    const auto fail = [&path](const LoadFailure& failure) {
        MessageBox(nullptr, QString::fromLatin1(failure.text), path, MB_OK);
        return failure.result;
    };

    tarvelo::sys::FileReader file;
    if (!file.open(path))
        return fail(kNotFound);
    const std::uint64_t fileSize = file.size();

    // Bytes beyond the end of a short file read as zero, which no tag matches.
    unsigned char head[kHeaderBytes] = {};
    readFileRange(file, 0, reinterpret_cast<char*>(head), std::min<std::uint64_t>(fileSize, sizeof head));

    if (!tagAt(head, 8, "WAVE"))
        return fail(kNotWave);
    // The caller's format holds the file's fields even when the checks below reject it.
    std::memcpy(&format, head + 20, kPcmFieldsSize);
    if (fileSize < kFormatEnd)
        return fail(kCorrupt);
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return fail(kNotPcm);

    const std::size_t dataOffset = dataOffsetOf(head);
    // The data's size field must lie in the file, and a frame must have a size to align to.
    if (dataOffset == 0 || fileSize < dataOffset || format.nBlockAlign == 0)
        return fail(kCorrupt);

    // A size that claims more than the file holds plays what is there; a start before the
    // data starts at the data; a start at or beyond its end leaves nothing to play.
    const std::uint64_t dataSize = std::min<std::uint64_t>(littleEndian32(head + dataOffset - 4),
                                                           fileSize - dataOffset);
    std::uint64_t start = std::uint64_t(std::max<LONG>(bytesForMilliseconds(format.nAvgBytesPerSec, startMs), 0));
    start -= start % format.nBlockAlign;
    const std::size_t length = start < dataSize ? dataSize - start : 0;

    char* block = allocatePcmBlock(length);
    // Only a header that promises more data than memory can hold gets here.
    if (!block)
        return fail(kCorrupt);
    readFileRange(file, dataOffset + start, block, length);

    if (header.lpData)
        freePcmBlock(header.lpData);
    header.lpData = block;
    header.dwBufferLength = static_cast<DWORD>(length);
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 1;
    m_nDataBytes = dataSize;
    return 0;
}
