// Reading a WAV file into the one PCM buffer. The header is read by walking its chunk list
// (wave_chunks.h); the check of a file does all a load does but read the data.

#include "player/tarvelo_doc.h"

#include "player/pcm_block.h"
#include "player/truncate.h"
#include "player/wave_chunks.h"
#include "platform/framework/messagebox.h"
#include "platform/system/file_reader.h"
#include "platform/system/system_error.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

struct LoadFailure {
    int result;
    const char* text;
};

constexpr LoadFailure kNotFound{-1, "File not found"};
constexpr LoadFailure kCorrupt{-4, "The file is corrupt"};

// The failure that each fault of a header is reported as.
struct HeaderFailure {
    WaveHeaderFault fault;
    LoadFailure failure;
};
constexpr HeaderFailure kHeaderFailures[] = {
    {WaveHeaderFault::NotWave, {-2, "The file specified is not a wav format file"}},
    {WaveHeaderFault::NotPcm, {-3, "The data is not in PCM format"}},
    {WaveHeaderFault::Corrupt, kCorrupt},
};

// A read that failed is reported as what it was, never as the format of the bytes it left.
constexpr int kReadFailed = -1;

QString readFailureText(const QString& path, int error)
{
    return QStringLiteral("Reading %1 failed: %2.").arg(path, tarvelo::sys::systemErrorText(error));
}

LONG bytesForMilliseconds(DWORD avgBytesPerSec, LONG ms)
{
    return truncateToInt32(static_cast<double>(avgBytesPerSec) * ms / 1000.0);
}

// Reads and checks the header; the failure to report, or null with `span` set. The caller's
// format takes the file's fields even when the checks reject it.
const LoadFailure* readHeader(const tarvelo::sys::FileReader& file, WAVEFORMATEX& format, WaveDataSpan& span)
{
    const WaveHeaderFault fault = readWaveHeader(file, format, span);
    for (const HeaderFailure& entry : kHeaderFailures)
        if (entry.fault == fault)
            return &entry.failure;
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
    const auto failRead = [&path](int error) {
        MessageBox(nullptr, readFailureText(path, error), path, MB_OK);
        return kReadFailed;
    };

    auto file = std::make_unique<tarvelo::sys::FileReader>();
    if (!file->open(path))
        return fail(kNotFound);
    WaveDataSpan data{};
    const LoadFailure* headerFailure = readHeader(*file, format, data);
    if (file->readError())
        return failRead(file->readError());
    if (headerFailure)
        return fail(*headerFailure);

    // A start before the data starts at the data; a start at or beyond its end leaves nothing
    // to play.
    std::uint64_t start = std::uint64_t(std::max<LONG>(bytesForMilliseconds(format.nAvgBytesPerSec, startMs), 0));
    start -= start % format.nBlockAlign;
    const std::size_t length = start < data.size ? data.size - start : 0;

    char* block = allocatePcmBlock(length);
    // Only a header that promises more data than memory can hold gets here.
    if (!block)
        return fail(kCorrupt);
    if (readData) {
        if (const int error = fillPcmBlock(block, std::move(file), data.offset + start, length)) {
            freePcmBlock(block);
            return failRead(error);
        }
        doc.m_strBlockFile = path;
    } else {
        freePcmBlock(block);
        block = nullptr;
    }
    if (header.lpData)
        freePcmBlock(header.lpData);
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

int CTarveloDoc::CheckWaveFile(QString path, WAVEFORMATEX& format)
{
    WAVEHDR scratch{};
    return loadWave(*this, path, format, scratch, 0, false);
}

int CTarveloDoc::StopAtEndOfData()
{
    // Taken before the stop lets the block go; told after it, so that the box stands over a
    // transport that shows the stopped state.
    const int error = m_waveHeader.lpData ? pcmBlockReadError(m_waveHeader.lpData) : 0;
    OnStop();
    if (!error)
        return 0;
    MessageBox(nullptr, readFailureText(m_strBlockFile, error), m_strBlockFile, MB_OK);
    return -1;
}

LONG CTarveloDoc::ReadLengthMs(const QString& path)
{
    tarvelo::sys::FileReader file;
    WAVEFORMATEX format{};
    WaveDataSpan data{};
    if (!file.open(path) || readHeader(file, format, data) || format.nAvgBytesPerSec == 0)
        return -1;
    return truncateToInt32(double(data.size) / format.nAvgBytesPerSec * 1000.0);
}
