// Reading a WAV file into the one PCM buffer. The header is parsed at fixed offsets; only two
// layouts are accepted: the format chunk followed by the data chunk, with or without a 12-byte
// fact chunk between them. The check of a file does all a load does but read the data.

#include "player/tarvelo_doc.h"

#include "player/pcm_block.h"
#include "player/truncate.h"
#include "platform/framework/messagebox.h"
#include "platform/system/file_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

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

// Where the PCM data lies in a file whose header has passed every check.
struct DataSpan {
    std::uint64_t offset;
    std::uint64_t size;
};

// Reads and checks the header; the failure to report, or null with `span` set. The caller's
// format takes the file's fields even when the checks reject it.
const LoadFailure* readHeader(const tarvelo::sys::FileReader& file, WAVEFORMATEX& format, DataSpan& span)
{
    const std::uint64_t fileSize = file.size();
    // Bytes beyond the end of a short file read as zero, which no tag matches.
    unsigned char head[kHeaderBytes] = {};
    file.readAt(0, head, std::min<std::uint64_t>(fileSize, sizeof head));

    if (!tagAt(head, 8, "WAVE"))
        return &kNotWave;
    std::memcpy(&format, head + 20, kPcmFieldsSize);
    if (fileSize < kFormatEnd)
        return &kCorrupt;
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return &kNotPcm;

    const std::size_t dataOffset = dataOffsetOf(head);
    // The data's size field must lie in the file, and a frame must have a size to align to.
    if (dataOffset == 0 || fileSize < dataOffset || format.nBlockAlign == 0)
        return &kCorrupt;
    // A size that claims more than the file holds plays what is there.
    span = {dataOffset, std::min<std::uint64_t>(littleEndian32(head + dataOffset - 4), fileSize - dataOffset)};
    return nullptr;
}

// A load, or with `readData` false the check of one: the same result, message, format and
// header, but the block is given back as soon as it was had, and nothing is read into it.
int loadWave(CTarveloDoc& doc, const QString& path, WAVEFORMATEX& format, WAVEHDR& header, LONG startMs, bool readData)
{
    const auto fail = [&path](const LoadFailure& failure) {
        MessageBox(nullptr, QString::fromLatin1(failure.text), path, MB_OK);
        return failure.result;
    };

    auto file = std::make_unique<tarvelo::sys::FileReader>();
    if (!file->open(path))
        return fail(kNotFound);
    DataSpan data{};
    if (const LoadFailure* failure = readHeader(*file, format, data))
        return fail(*failure);

    // A start before the data starts at the data; a start at or beyond its end leaves nothing
    // to play.
    std::uint64_t start = std::uint64_t(std::max<LONG>(bytesForMilliseconds(format.nAvgBytesPerSec, startMs), 0));
    start -= start % format.nBlockAlign;
    const std::size_t length = start < data.size ? data.size - start : 0;

    char* block = allocatePcmBlock(length);
    // Only a header that promises more data than memory can hold gets here.
    if (!block)
        return fail(kCorrupt);
    if (header.lpData)
        freePcmBlock(header.lpData);
    if (readData) {
        fillPcmBlock(block, std::move(file), data.offset + start, length);
    } else {
        freePcmBlock(block);
        block = nullptr;
    }
    header.lpData = block;
    header.dwBufferLength = static_cast<DWORD>(length);
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = 1;
    doc.m_nDataBytes = data.size;
    return 0;
}

}  // namespace

LONG CTarveloDoc::MillisecondsToBytes(LONG ms) const
{
    return bytesForMilliseconds(m_waveFormat.nAvgBytesPerSec, ms);
}

int CTarveloDoc::LoadWaveFile(QString path, WAVEFORMATEX& format, WAVEHDR& header, LONG startMs)
{
    return loadWave(*this, path, format, header, startMs, true);
}

int CTarveloDoc::CheckWaveFile(QString path, WAVEFORMATEX& format, WAVEHDR& header)
{
    return loadWave(*this, path, format, header, 0, false);
}

LONG CTarveloDoc::ReadLengthMs(const QString& path)
{
    tarvelo::sys::FileReader file;
    WAVEFORMATEX format{};
    DataSpan data{};
    if (!file.open(path) || readHeader(file, format, data) || format.nAvgBytesPerSec == 0)
        return -1;
    return truncateToInt32(double(data.size) / format.nAvgBytesPerSec * 1000.0);
}
