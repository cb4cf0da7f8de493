// The WAV loader against real files on a temporary drive: the layouts that programs write, each
// failure with its message, and the files whose header or data lie about the bytes they hold.

#include "tests/support/player_fixture.h"

#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

using namespace playertest;
using namespace testsupport;

namespace {

constexpr const char* kNotFound = "File not found";
constexpr const char* kNotWave = "The file specified is not a wav format file";
constexpr const char* kNotPcm = "The data is not in PCM format";
constexpr const char* kCorrupt = "The file is corrupt";

// A different format from every case's, so that a load which must not touch the format
// can be seen not to.
const WavLayout kEarlierLoad{
    .format =
        PcmFormat{.channels = 1, .samplesPerSec = 8000, .avgBytesPerSec = 8000, .blockAlign = 1, .bitsPerSample = 8},
    .dataBytes = 8};

struct LoaderCase {
    const char* name;
    WavLayout layout;
    LONG startMs;
    int result;
    const char* text;         // the message, or null for none
    std::size_t skipped = 0;  // bytes of data before the first one copied
    std::size_t length = 0;   // bytes copied
    bool fileExists = true;
    // The format the document holds after the load, where it is not the file's 16 format bytes
    // (a file whose format was read) or the earlier load's (a file whose format was not).
    std::optional<PcmFormat> format;
};

void PrintTo(const LoaderCase& c, std::ostream* os)
{
    *os << c.name;
}

void expectFormatIs(const WAVEFORMATEX& actual, const PcmFormat& expected)
{
    EXPECT_EQ(actual.wFormatTag, expected.tag);
    EXPECT_EQ(actual.nChannels, expected.channels);
    EXPECT_EQ(actual.nSamplesPerSec, expected.samplesPerSec);
    EXPECT_EQ(actual.nAvgBytesPerSec, expected.avgBytesPerSec);
    EXPECT_EQ(actual.nBlockAlign, expected.blockAlign);
    EXPECT_EQ(actual.wBitsPerSample, expected.bitsPerSample);
}

void expectDataFrom(const WAVEHDR& header, std::size_t skipped)
{
    ASSERT_NE(header.lpData, nullptr);
    const std::size_t shown = std::min<std::size_t>(header.dwBufferLength, 16);
    for (std::size_t i = 0; i < shown; ++i)
        EXPECT_EQ(header.lpData[i], dataByte(skipped + i)) << "byte " << i;
    if (header.dwBufferLength > 0) {
        EXPECT_EQ(header.lpData[header.dwBufferLength - 1], dataByte(skipped + header.dwBufferLength - 1));
    }
}

class LoaderTable : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderTable, ResultMessageFormatAndBuffer)
{
    const LoaderCase& c = GetParam();
    CTarveloDoc doc;
    MessageBoxRecorder boxes;
    // The header holds an earlier load that no session played: a failing load leaves it.
    ASSERT_EQ(
        doc.LoadWaveFile(writeDriveFile("earlier.wav", buildWav(kEarlierLoad)), doc.m_waveFormat, doc.m_waveHeader, 0),
        0);
    doc.m_waveFormat.cbSize = 0x5A5A;
    const WAVEHDR before = doc.m_waveHeader;

    const QString name = QString::fromLatin1(c.name) + QStringLiteral(".wav");
    const QString path = c.fileExists ? writeDriveFile(name, buildWav(c.layout)) : systemPathOf(name);
    EXPECT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, c.startMs), c.result);

    EXPECT_EQ(doc.m_waveFormat.cbSize, 0x5A5A) << "the extra-size field is not the file's";
    const bool formatRead = c.result == 0 || c.result == -3 || c.result == -4;
    expectFormatIs(doc.m_waveFormat, c.format.value_or(formatRead ? c.layout.format : kEarlierLoad.format));

    if (c.text) {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const MessageBoxRequest& box = boxes.boxes().front();
        EXPECT_EQ(box.text, QString::fromLatin1(c.text));
        EXPECT_EQ(box.caption, path);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(std::memcmp(&doc.m_waveHeader, &before, sizeof before), 0) << "the header changed";
        return;
    }
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(doc.m_waveHeader.dwBufferLength, c.length);
    EXPECT_EQ(doc.m_waveHeader.dwFlags, WHDR_BEGINLOOP | WHDR_ENDLOOP);
    EXPECT_EQ(doc.m_waveHeader.dwLoops, 1u);
    expectDataFrom(doc.m_waveHeader, c.skipped);
}

// What a load or a header check leaves: result, messages, format, header and the data size.
struct Outcome {
    int result;
    std::vector<QString> texts;
    std::vector<QString> captions;
    WAVEFORMATEX format;
    WAVEHDR header;   // the data pointer as one of the three below
    WAVEHDR earlier;  // the header before, as the earlier load left it
    std::uint64_t dataBytes;
};

char* const kEarlierBuffer = reinterpret_cast<char*>(1);
char* const kNewBuffer = reinterpret_cast<char*>(2);

Outcome outcomeOf(bool headerOnly, const QString& path)
{
    CTarveloDoc doc;
    EXPECT_EQ(
        doc.LoadWaveFile(writeDriveFile("earlier.wav", buildWav(kEarlierLoad)), doc.m_waveFormat, doc.m_waveHeader, 0),
        0);
    const char* earlier = doc.m_waveHeader.lpData;
    doc.m_waveFormat.cbSize = 0x5A5A;
    MessageBoxRecorder boxes;
    Outcome outcome{};
    outcome.earlier = doc.m_waveHeader;
    outcome.earlier.lpData = kEarlierBuffer;
    outcome.result = headerOnly ? doc.CheckWaveFile(path, doc.m_waveFormat)
                                : doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0);
    for (const MessageBoxRequest& box : boxes.boxes()) {
        outcome.texts.push_back(box.text);
        outcome.captions.push_back(box.caption);
    }
    outcome.format = doc.m_waveFormat;
    outcome.header = doc.m_waveHeader;
    const char* buffer = doc.m_waveHeader.lpData;
    outcome.header.lpData = buffer == earlier ? kEarlierBuffer : buffer ? kNewBuffer : nullptr;
    outcome.dataBytes = doc.m_nDataBytes;
    return outcome;
}

// The menu's check of a file reads only its header, and tells what a load from the start
// would: the same result and message, format and data size. Only the header differs: a load
// stores a new buffer, or keeps the earlier one when the file fails; the check leaves the
// earlier buffer and its header as they were, whatever the file.
TEST_P(LoaderTable, TheHeaderCheckGivesTheOutcomeOfALoadFromTheStart)
{
    const LoaderCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name) + QStringLiteral(".wav");
    const QString path = c.fileExists ? writeDriveFile(name, buildWav(c.layout)) : systemPathOf(name);
    const Outcome loaded = outcomeOf(false, path);
    const Outcome checked = outcomeOf(true, path);

    EXPECT_EQ(checked.result, loaded.result);
    EXPECT_EQ(checked.texts, loaded.texts);
    EXPECT_EQ(checked.captions, loaded.captions);
    EXPECT_EQ(std::memcmp(&checked.format, &loaded.format, sizeof loaded.format), 0) << "the format differs";
    EXPECT_EQ(checked.dataBytes, loaded.dataBytes);
    EXPECT_EQ(loaded.header.lpData, loaded.result == 0 ? kNewBuffer : kEarlierBuffer);
    EXPECT_EQ(checked.header.lpData, kEarlierBuffer);
    EXPECT_EQ(std::memcmp(&checked.header, &checked.earlier, sizeof checked.earlier), 0) << "the header changed";
}

constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::uint16_t kFloat = 3;

// WAVE_FORMAT_EXTENSIBLE as sox and ffmpeg write it for more than 16 bits, with this subformat.
WavLayout extensible(PcmFormat format, std::uint16_t subFormat, std::uint32_t dataBytes = 60)
{
    format.tag = kExtensible;
    return {.format = format, .formatChunkSize = 40, .extensibleSubFormat = subFormat, .dataBytes = dataBytes};
}
constexpr PcmFormat kStereo24{
    .channels = 2, .samplesPerSec = 48000, .avgBytesPerSec = 288000, .blockAlign = 6, .bitsPerSample = 24};
constexpr PcmFormat kMono32{
    .channels = 1, .samplesPerSec = 44100, .avgBytesPerSec = 176400, .blockAlign = 4, .bitsPerSample = 32};

// 1234 ms at 176 400 bytes a second is 217 677.6 bytes, brought down to the frame of 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LoaderTable,
    ::testing::Values(
        LoaderCase{"plain44", {}, 0, 0, nullptr, 0, 64},
        LoaderCase{"fact56", {.factChunk = true}, 0, 0, nullptr, 0, 64},
        LoaderCase{"format18_46", {.formatChunkSize = 18}, 0, 0, nullptr, 0, 64},
        LoaderCase{"format18_fact58", {.formatChunkSize = 18, .factChunk = true}, 0, 0, nullptr, 0, 64},
        LoaderCase{"ffmpeg_list_between", {.chunksBeforeData = {ffmpegInfoChunk()}}, 0, 0, nullptr, 0, 64},
        LoaderCase{"odd_bext_and_its_pad_between", {.chunksBeforeData = {oddBextChunk()}}, 0, 0, nullptr, 0, 64},
        LoaderCase{"fact_and_list_between",
                   {.factChunk = true, .chunksBeforeData = {ffmpegInfoChunk()}},
                   0,
                   0,
                   nullptr,
                   0,
                   64},
        LoaderCase{"list_before_format", {.chunksBeforeFormat = {ffmpegInfoChunk()}}, 0, 0, nullptr, 0, 64},
        LoaderCase{"extensible_pcm16", extensible(PcmFormat{}, WAVE_FORMAT_PCM), 0, 0, nullptr, 0, 60, true,
                   PcmFormat{}},
        LoaderCase{"extensible_pcm24", extensible(kStereo24, WAVE_FORMAT_PCM), 0, 0, nullptr, 0, 60, true, kStereo24},
        LoaderCase{"extensible_pcm32", extensible(kMono32, WAVE_FORMAT_PCM), 0, 0, nullptr, 0, 60, true, kMono32},
        LoaderCase{"extensible_float", extensible(kMono32, kFloat), 0, -3, kNotPcm},
        LoaderCase{"extensible_without_subformat",
                   {.format = PcmFormat{.tag = kExtensible}, .formatChunkSize = 18},
                   0,
                   -4,
                   kCorrupt},
        LoaderCase{"float_tag3", {.format = PcmFormat{.tag = kFloat}}, 0, -3, kNotPcm},
        LoaderCase{"no_data_chunk", {.dataChunk = false}, 0, -4, kCorrupt},
        LoaderCase{"data_under_another_tag", {.factChunk = true, .dataTag = "LIST"}, 0, -4, kCorrupt},
        LoaderCase{"lower_case_data", {.dataTag = "DATA"}, 0, -4, kCorrupt},
        LoaderCase{"data_before_format",
                   {.chunksBeforeFormat = {RawChunk{"data", QByteArray(16, '\0')}}},
                   0,
                   -4,
                   kCorrupt,
                   0,
                   0,
                   true,
                   kEarlierLoad.format},
        LoaderCase{"chunk_past_the_end", {.chunksBeforeData = {RawChunk{"LIST", "INFO", 0x10000}}}, 0, -4, kCorrupt},
        LoaderCase{"not_wave", {.form = "AVI "}, 0, -2, kNotWave},
        LoaderCase{"lower_case_wave", {.form = "wave"}, 0, -2, kNotWave},
        LoaderCase{"missing", {}, 0, -1, kNotFound, 0, 0, false},
        LoaderCase{"start_1234ms", {.dataBytes = 300000}, 1234, 0, nullptr, 217676, 300000 - 217676},
        LoaderCase{"start_0_copies_all", {.dataBytes = 300000}, 0, 0, nullptr, 0, 300000}),
    [](const auto& info) { return std::string(info.param.name); });

// Headers and data that promise more than the file holds, and starts outside the data.
INSTANTIATE_TEST_SUITE_P(
    Faults, LoaderTable,
    ::testing::Values(
        LoaderCase{"data_size_beyond_end_plays_what_is_there",
                   {.dataBytes = 100, .declaredDataSize = 1000},
                   0,
                   0,
                   nullptr,
                   0,
                   100},
        LoaderCase{"start_beyond_short_data", {.dataBytes = 100, .declaredDataSize = 1000}, 1, 0, nullptr, 0, 0},
        LoaderCase{"start_beyond_data_is_empty", {.dataBytes = 400}, 10000, 0, nullptr, 0, 0},
        LoaderCase{"start_at_data_end_is_empty", {.dataBytes = 176400}, 1000, 0, nullptr, 0, 0},
        LoaderCase{"negative_start_starts_at_data", {.dataBytes = 400}, -500, 0, nullptr, 0, 400},
        LoaderCase{"largest_start_is_empty", {.dataBytes = 400}, std::numeric_limits<LONG>::max(), 0, nullptr, 0, 0},
        LoaderCase{"block_align_0", {.format = PcmFormat{.blockAlign = 0}}, 1234, -4, kCorrupt},
        // 3 ms of 16-bit three-channel sound is 793.8 bytes: 793, down to the frame of 6.
        LoaderCase{"start_rounds_down_to_frame",
                   {.format = PcmFormat{.channels = 3, .avgBytesPerSec = 264600, .blockAlign = 6}, .dataBytes = 6000},
                   3,
                   0,
                   nullptr,
                   792,
                   6000 - 792},
        LoaderCase{"format_size_255", {.formatChunkSize = 255}, 0, 0, nullptr, 0, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Files as sox writes them, each its own layout: the plain 44 bytes for 8 and 16 bits,
// WAVE_FORMAT_EXTENSIBLE and a fact chunk for 24 and 32 bits and for six channels, an 18-byte
// float format and a fact chunk for float. The load and the header check give each the same
// result and format, and the load holds the data as sox itself reads it back.
struct SoxCase {
    const char* name;
    QStringList options;  // of the written file
    int result;
    PcmFormat format;
};

void PrintTo(const SoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilesSoxWrites : public ::testing::TestWithParam<SoxCase> {};

// Runs sox; false, with the reason as a failure, when it did not run or failed.
bool runSox(const QStringList& arguments)
{
    const int status = QProcess::execute(QStringLiteral("sox"), arguments);
    EXPECT_NE(status, -2) << "sox is missing: install the Debian package sox";
    EXPECT_EQ(status, 0) << "sox " << arguments.join(QLatin1Char(' ')).toStdString();
    return status == 0;
}

TEST_P(FilesSoxWrites, LoadAndHeaderCheckTakeTheFormatAndTheDataSoxReads)
{
    const SoxCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    const QString wav = nativePathOf(name + QStringLiteral(".wav"));
    const QString raw = nativePathOf(name + QStringLiteral(".raw"));
    ASSERT_TRUE(runSox(QStringList{QStringLiteral("-n")} + c.options +
                       QStringList{wav, QStringLiteral("synth"), QStringLiteral("0.05"), QStringLiteral("sine"),
                                   QStringLiteral("1000")}));
    ASSERT_TRUE(runSox({wav, QStringLiteral("-t"), QStringLiteral("raw"), raw}));
    QFile rawFile(raw);
    ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly));
    const QByteArray expectedData = rawFile.readAll();
    ASSERT_GT(expectedData.size(), 0);

    const QString path = systemPathOf(name + QStringLiteral(".wav"));
    MessageBoxRecorder boxes;
    CTarveloDoc loading;
    EXPECT_EQ(loading.LoadWaveFile(path, loading.m_waveFormat, loading.m_waveHeader, 0), c.result);
    expectFormatIs(loading.m_waveFormat, c.format);
    CTarveloDoc checking;
    EXPECT_EQ(checking.CheckWaveFile(path, checking.m_waveFormat), c.result);
    expectFormatIs(checking.m_waveFormat, c.format);
    if (c.result != 0) {
        EXPECT_EQ(boxes.texts(), (std::vector<QString>(2, QString::fromLatin1(kNotPcm))));
        return;
    }
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_NE(loading.m_waveHeader.lpData, nullptr);
    waitForPcmBlock(loading.m_waveHeader.lpData);
    EXPECT_EQ(QByteArray(loading.m_waveHeader.lpData, qsizetype(loading.m_waveHeader.dwBufferLength)), expectedData);
    EXPECT_EQ(checking.m_nDataBytes, loading.m_waveHeader.dwBufferLength);
}

QStringList soxOptions(const char* options)
{
    return QString::fromLatin1(options).split(QLatin1Char(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Sox, FilesSoxWrites,
    ::testing::Values(
        SoxCase{"u8_mono", soxOptions("-r 8000 -b 8 -c 1"), 0,
                PcmFormat{
                    .channels = 1, .samplesPerSec = 8000, .avgBytesPerSec = 8000, .blockAlign = 1, .bitsPerSample = 8}},
        SoxCase{"s16_stereo", soxOptions("-r 44100 -b 16 -c 2"), 0, PcmFormat{}},
        SoxCase{"s24_stereo_extensible", soxOptions("-r 48000 -b 24 -c 2"), 0, kStereo24},
        SoxCase{"s32_mono_extensible", soxOptions("-r 44100 -b 32 -c 1"), 0, kMono32},
        SoxCase{"s16_six_channels_extensible", soxOptions("-r 44100 -b 16 -c 6"), 0,
                PcmFormat{.channels = 6, .avgBytesPerSec = 529200, .blockAlign = 12}},
        SoxCase{"float32", soxOptions("-r 44100 -e floating-point -b 32 -c 1"), -3,
                PcmFormat{.tag = kFloat, .channels = 1, .avgBytesPerSec = 176400, .bitsPerSample = 32}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every cut of a valid file: a cut inside the form tag is not a WAV file, a cut anywhere in the
// chunks before the data is corrupt, any longer cut plays the data it holds.
TEST(LoaderTruncation, EveryCutOfTheHeaderAndDataGivesItsResult)
{
    const WavLayout layouts[] = {
        {.dataBytes = 16},
        {.factChunk = true, .dataBytes = 16},
        {.chunksBeforeData = {ffmpegInfoChunk()}, .dataBytes = 16},
        {.chunksBeforeData = {oddBextChunk()}, .dataBytes = 16},
        extensible(kStereo24, WAVE_FORMAT_PCM, 18),
    };
    for (const WavLayout& layout : layouts) {
        const QByteArray whole = buildWav(layout);
        const std::size_t dataOffset = dataOffsetOf(layout);
        for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
            CTarveloDoc doc;
            MessageBoxRecorder boxes;
            const QString path = writeDriveFile(QStringLiteral("cut.wav"), whole.left(cut));
            const int result = doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0);
            const std::size_t size = std::size_t(cut);
            const int expected = size < 12 ? -2 : size < dataOffset ? -4 : 0;
            EXPECT_EQ(result, expected);
            if (expected != 0) {
                ASSERT_EQ(boxes.boxes().size(), 1u);
                EXPECT_EQ(boxes.texts().front(), QString::fromLatin1(expected == -2 ? kNotWave : kCorrupt));
                EXPECT_EQ(doc.m_waveHeader.lpData, nullptr);
            } else {
                EXPECT_TRUE(boxes.boxes().empty());
                EXPECT_EQ(doc.m_waveHeader.dwBufferLength, size - dataOffset);
                expectDataFrom(doc.m_waveHeader, 0);
            }
            // The header check tells each cut as the load does.
            const std::vector<QString> loadTexts = boxes.texts();
            boxes.clear();
            CTarveloDoc checking;
            EXPECT_EQ(checking.CheckWaveFile(path, checking.m_waveFormat), expected);
            EXPECT_EQ(boxes.texts(), loadTexts);
        }
    }
}

// Past 4 GiB the low 32 bits of the size would cut the header off: the whole size counts.
TEST(LoaderLargeFiles, FileOver4GiBLoadsItsData)
{
    const QString path = writeDriveFile(QStringLiteral("over4g.wav"), buildWav({.dataBytes = 1000}));
    {
        QFile file(nativePathOf(QStringLiteral("over4g.wav")));
        ASSERT_TRUE(file.resize((qint64(1) << 32) + 20));  // sparse: costs no disk
    }
    CTarveloDoc doc;
    MessageBoxRecorder boxes;
    EXPECT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(doc.m_waveHeader.dwBufferLength, 1000u);
    expectDataFrom(doc.m_waveHeader, 0);
    QFile::remove(nativePathOf(QStringLiteral("over4g.wav")));
}

std::uint64_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// In a child: loads `earlier`, caps the address space 1 GiB above what is in use, then loads
// and checks `huge`. Exits 0 when each failed as corrupt with one message and kept the header.
int loadUnderAddressCap(const QString& earlier, const QString& huge)
{
    CTarveloDoc doc;
    MessageBoxRecorder boxes;
    if (doc.LoadWaveFile(earlier, doc.m_waveFormat, doc.m_waveHeader, 0) != 0)
        return 10;
    const WAVEHDR before = doc.m_waveHeader;
    const rlim_t cap = addressSpaceInUse() + (rlim_t(1) << 30);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 11;
    if (doc.LoadWaveFile(huge, doc.m_waveFormat, doc.m_waveHeader, 0) != -4)
        return 12;
    if (boxes.texts() != std::vector<QString>{QString::fromLatin1(kCorrupt)})
        return 13;
    if (std::memcmp(&before, &doc.m_waveHeader, sizeof before) != 0)
        return 14;
    // The header check asks for the block as the load does, and so fails alike.
    boxes.clear();
    if (doc.CheckWaveFile(huge, doc.m_waveFormat) != -4)
        return 15;
    if (boxes.texts() != std::vector<QString>{QString::fromLatin1(kCorrupt)})
        return 16;
    if (std::memcmp(&before, &doc.m_waveHeader, sizeof before) != 0)
        return 17;
    return 0;
}

// A header that promises more data than memory can hold: a message, no crash, the earlier
// buffer kept, by the load and by the header check. Run in a child whose address space is
// capped below the block.
TEST(LoaderLargeFiles, BlockThatCannotBeAllocatedIsReportedAndLosesNothing)
{
    constexpr std::uint32_t kPromised = 0xC0000000u;  // 3 GiB
    const QString path =
        writeDriveFile(QStringLiteral("huge.wav"), buildWav({.dataBytes = 0, .declaredDataSize = kPromised}));
    {
        QFile file(nativePathOf(QStringLiteral("huge.wav")));
        ASSERT_TRUE(file.resize(qint64(44) + kPromised));
    }
    const QString earlier = writeDriveFile(QStringLiteral("small.wav"), buildWav({.dataBytes = 8}));

    EXPECT_EXIT(std::_Exit(loadUnderAddressCap(earlier, path)), ::testing::ExitedWithCode(0), "");
    QFile::remove(nativePathOf(QStringLiteral("huge.wav")));
}

struct BytesCase {
    DWORD avgBytesPerSec;
    LONG ms;
    LONG bytes;
};

TEST(MillisecondsToBytes, TruncatesTowardZeroAndSaturates)
{
    const BytesCase cases[] = {
        {176400, 1234, 217677},
        {176400, -1234, -217677},
        {176400, 0, 0},
        {8000, 1, 8},
        {44100, 1, 44},
        {0xFFFFFFFF, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()},
        {0xFFFFFFFF, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min()},
    };
    CTarveloDoc doc;
    for (const BytesCase& c : cases) {
        doc.m_waveFormat.nAvgBytesPerSec = c.avgBytesPerSec;
        EXPECT_EQ(doc.MillisecondsToBytes(c.ms), c.bytes) << c.avgBytesPerSec << " x " << c.ms;
    }
}

}  // namespace
