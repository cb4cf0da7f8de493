// The WAV loader against real files on a temporary drive: the accepted layouts, each failure
// with its message, and the files whose header or data lie about the bytes they hold.

#include "tests/support/player_fixture.h"

#include "player/tarvelo_doc.h"

#include <QFile>

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <limits>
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
    expectFormatIs(doc.m_waveFormat, formatRead ? c.layout.format : kEarlierLoad.format);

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
    WAVEHDR header;  // the data pointer as one of the three below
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
    outcome.result = headerOnly ? doc.CheckWaveFile(path, doc.m_waveFormat, doc.m_waveHeader)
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
// would: the same result and message, format, header and data size. Only the buffer differs:
// a load stores a new one, the check none; either keeps the earlier one when the file fails.
TEST_P(LoaderTable, TheHeaderCheckGivesTheOutcomeOfALoadFromTheStart)
{
    const LoaderCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name) + QStringLiteral(".wav");
    const QString path = c.fileExists ? writeDriveFile(name, buildWav(c.layout)) : systemPathOf(name);
    const Outcome loaded = outcomeOf(false, path);
    Outcome checked = outcomeOf(true, path);

    EXPECT_EQ(checked.result, loaded.result);
    EXPECT_EQ(checked.texts, loaded.texts);
    EXPECT_EQ(checked.captions, loaded.captions);
    EXPECT_EQ(std::memcmp(&checked.format, &loaded.format, sizeof loaded.format), 0) << "the format differs";
    EXPECT_EQ(checked.dataBytes, loaded.dataBytes);
    EXPECT_EQ(loaded.header.lpData, loaded.result == 0 ? kNewBuffer : kEarlierBuffer);
    EXPECT_EQ(checked.header.lpData, loaded.result == 0 ? nullptr : kEarlierBuffer);
    checked.header.lpData = loaded.header.lpData;
    EXPECT_EQ(std::memcmp(&checked.header, &loaded.header, sizeof loaded.header), 0) << "the header differs";
}

// 1234 ms at 176 400 bytes a second is 217 677.6 bytes, brought down to the frame of 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LoaderTable,
    ::testing::Values(LoaderCase{"plain44", {}, 0, 0, nullptr, 0, 64},
                      LoaderCase{"fact56", {.factChunk = true}, 0, 0, nullptr, 0, 64},
                      LoaderCase{"format18_46", {.formatChunkSize = 18}, 0, 0, nullptr, 0, 64},
                      LoaderCase{"format18_fact58", {.formatChunkSize = 18, .factChunk = true}, 0, 0, nullptr, 0, 64},
                      LoaderCase{"list_between", {.listChunk = true}, 0, -4, kCorrupt},
                      LoaderCase{"fact_then_list", {.factChunk = true, .factFollower = "LIST"}, 0, -4, kCorrupt},
                      LoaderCase{"lower_case_data", {.factChunk = true, .factFollower = "DATA"}, 0, -4, kCorrupt},
                      LoaderCase{"float_tag3", {.format = PcmFormat{.tag = 3}}, 0, -3, kNotPcm},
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

// Every cut of a valid file: a cut inside the form tag is not a WAV file, a cut before the
// data is corrupt, any longer cut plays the data it holds.
TEST(LoaderTruncation, EveryCutOfTheHeaderAndDataGivesItsResult)
{
    for (const WavLayout& layout : {WavLayout{.dataBytes = 16}, WavLayout{.factChunk = true, .dataBytes = 16}}) {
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
            EXPECT_EQ(checking.CheckWaveFile(path, checking.m_waveFormat, checking.m_waveHeader), expected);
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
    if (doc.CheckWaveFile(huge, doc.m_waveFormat, doc.m_waveHeader) != -4)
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
