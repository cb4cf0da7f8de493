// The loader, the header check and the length told to the desktop against the chunk walk of
// wave_oracle.h, on every input as a real file: the same result and message, the format, the
// data span and the bytes loaded, from the start and from a start position inside the data.

#include "fuzz_check.h"
#include "wave_oracle.h"

#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"
#include "player/truncate.h"
#include "platform/framework/messagebox.h"

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kTexts[] = {"", "File not found", "The file specified is not a wav format file",
                              "The data is not in PCM format", "The file is corrupt"};

struct Drive {
    QTemporaryDir root;
    QByteArray nativeFile;
    QString systemFile = QStringLiteral("c:\\input.wav");
};

// Removed at the run's end; a run that ends in a finding leaves it in the run's own folder.
Drive* drive;
std::vector<QString>* boxes;

void writeInput(const QByteArray& bytes)
{
    const int fd = ::open(drive->nativeFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fuzzing::check(fd >= 0, "the input file cannot be written");
    fuzzing::check(::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size(), "short write");
    ::close(fd);
}

// A start position from the input's own bytes, so that each input tries one of its own: before
// the data, inside it, at or past its end.
LONG startOf(const QByteArray& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ quint8(c)) * 16777619u;
    return LONG(hash % 4000) - 500;
}

// What the document must hold after one load or check of the input.
void expectOutcome(const CTarveloDoc& doc, int result, const fuzzing::ExpectedWave& expected,
                   const WAVEFORMATEX& before, const char* what)
{
    const std::string detail =
        std::string(what) + ": result " + std::to_string(result) + ", expected " + std::to_string(expected.result);
    fuzzing::check(result == expected.result, "the result is not the walk's", detail);
    const std::vector<QString> texts =
        result == 0 ? std::vector<QString>{} : std::vector<QString>{QString::fromLatin1(kTexts[-result])};
    fuzzing::check(*boxes == texts, "the messages are not the result's", detail);
    boxes->clear();
    if (expected.format) {
        fuzzing::check(std::memcmp(&doc.m_waveFormat, expected.format->data(), 16) == 0, "the format is not the file's",
                       detail);
    } else {
        fuzzing::check(std::memcmp(&doc.m_waveFormat, &before, 16) == 0, "a format that was not read changed", detail);
    }
    fuzzing::check(doc.m_waveFormat.cbSize == before.cbSize, "the extra size was written", detail);
    if (result == 0)
        fuzzing::check(doc.m_nDataBytes == expected.dataSize, "the data size is not the walk's", detail);
}

// The bytes a load from startMs must hold: from the start's frame on to the data's end.
QByteArray expectedData(const QByteArray& file, const fuzzing::ExpectedWave& expected, const WAVEFORMATEX& format,
                        LONG startMs)
{
    const std::int32_t bytes = truncateToInt32(double(format.nAvgBytesPerSec) * double(startMs) / 1000.0);
    std::uint64_t start = bytes > 0 ? std::uint64_t(bytes) : 0;
    start = start / format.nBlockAlign * format.nBlockAlign;
    if (start >= expected.dataSize)
        return {};
    return file.mid(qsizetype(expected.dataOffset + start), qsizetype(expected.dataSize - start));
}

void load(const QByteArray& file, const fuzzing::ExpectedWave& expected, LONG startMs)
{
    CTarveloDoc doc;
    std::memset(&doc.m_waveFormat, 0x5A, sizeof doc.m_waveFormat);
    const WAVEFORMATEX before = doc.m_waveFormat;
    const int result = doc.LoadWaveFile(drive->systemFile, doc.m_waveFormat, doc.m_waveHeader, startMs);
    const std::string what = "load from " + std::to_string(startMs) + " ms";
    expectOutcome(doc, result, expected, before, what.c_str());
    if (result != 0) {
        fuzzing::check(doc.m_waveHeader.lpData == nullptr, "a failed load stored a buffer", what);
        return;
    }
    const QByteArray data = expectedData(file, expected, doc.m_waveFormat, startMs);
    fuzzing::check(doc.m_waveHeader.lpData != nullptr, "a load stored no buffer", what);
    fuzzing::check(doc.m_waveHeader.dwBufferLength == DWORD(data.size()), "the buffer's length is not the data's",
                   what + ": " + std::to_string(doc.m_waveHeader.dwBufferLength) + " for " +
                       std::to_string(data.size()));
    fuzzing::check(waitForPcmBlock(doc.m_waveHeader.lpData) == std::size_t(data.size()), "the block was not filled",
                   what);
    fuzzing::check(std::memcmp(doc.m_waveHeader.lpData, data.constData(), std::size_t(data.size())) == 0,
                   "the buffer does not hold the file's data", what);
    fuzzing::check(doc.m_waveHeader.dwFlags == (WHDR_BEGINLOOP | WHDR_ENDLOOP) && doc.m_waveHeader.dwLoops == 1,
                   "the header does not play the buffer once", what);
}

void check(const fuzzing::ExpectedWave& expected)
{
    CTarveloDoc doc;
    std::memset(&doc.m_waveFormat, 0x5A, sizeof doc.m_waveFormat);
    const WAVEFORMATEX before = doc.m_waveFormat;
    const int result = doc.CheckWaveFile(drive->systemFile, doc.m_waveFormat);
    expectOutcome(doc, result, expected, before, "header check");
    fuzzing::check(doc.m_waveHeader.lpData == nullptr, "the header check kept a buffer");
}

void lengthOf(const fuzzing::ExpectedWave& expected)
{
    LONG length = -1;
    if (expected.result == 0) {
        DWORD avgBytesPerSec = 0;
        std::memcpy(&avgBytesPerSec, expected.format->data() + 8, sizeof avgBytesPerSec);
        if (avgBytesPerSec != 0)
            length = truncateToInt32(double(expected.dataSize) / avgBytesPerSec * 1000.0);
    }
    const LONG told = CTarveloDoc::ReadLengthMs(drive->systemFile);
    fuzzing::check(told == length, "the length told is not the data's",
                   std::to_string(told) + " ms for " + std::to_string(length));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static Drive theDrive;
    static std::vector<QString> theBoxes;
    drive = &theDrive;
    boxes = &theBoxes;
    fuzzing::check(drive->root.isValid(), "no temporary folder for the drive");
    drive->nativeFile = QFile::encodeName(QDir(drive->root.path()).filePath(QStringLiteral("input.wav")));
    ::setenv("TARVELO_DRIVES", ("c=" + drive->root.path()).toLocal8Bit().constData(), 1);
    setMessageBoxHook([](const MessageBoxRequest& box) {
        boxes->push_back(box.text);
        return IDOK;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QByteArray file = fuzzing::bytesOf(data, size);
    writeInput(file);
    const fuzzing::ExpectedWave expected = fuzzing::expectedWave(file);
    load(file, expected, 0);
    load(file, expected, startOf(file));
    check(expected);
    lengthOf(expected);
    return 0;
}
