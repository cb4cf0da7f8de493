// The output session on the test device: what reaches the device, in which order, and what
// each failing call leaves behind.

#include "tests/support/player_fixture.h"

#include "player/tarvelo_doc.h"
#include "tests/support/scoped_env.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

using namespace playertest;
using namespace testsupport;
using tarvelo::waveout::Call;
using tarvelo::waveout::TestDevice;
using namespace std::chrono_literals;

namespace {

// Two seconds of 44.1 kHz 16-bit stereo.
constexpr std::uint32_t kTwoSeconds = 2 * 176400;

// The device outlives the document, as the real one outlives the player.
struct Session {
    TestDevice device;
    MessageBoxRecorder boxes;
    std::unique_ptr<CTarveloDoc> doc = std::make_unique<CTarveloDoc>();

    void load()
    {
        const QString path = writeDriveFile(QStringLiteral("session.wav"), buildWav({.dataBytes = kTwoSeconds}));
        ASSERT_EQ(doc->LoadWaveFile(path, doc->m_waveFormat, doc->m_waveHeader, 0), 0);
    }
    void start()
    {
        load();
        ASSERT_EQ(doc->StartSession(), 0);
        device.clearCalls();
    }
};

QString errorText(MMRESULT code)
{
    WCHAR text[MAXERRORLENGTH] = {};
    EXPECT_EQ(waveOutGetErrorTextW(code, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    return QString::fromUtf16(text);
}

struct SupportCase {
    const char* name;
    DWORD support;
    std::vector<Call> calls;
};

void PrintTo(const SupportCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartSessionSupport : public ::testing::TestWithParam<SupportCase> {};

TEST_P(StartSessionSupport, AppliesExactlyTheSettingsTheDeviceOffersInOrder)
{
    const SupportCase& c = GetParam();
    Session s;
    s.device.setSupport(c.support);
    s.doc->m_fRate = 1.25f;
    s.doc->m_fPitch = 0.9f;
    s.load();
    s.device.clearCalls();

    EXPECT_EQ(s.doc->StartSession(), 0);
    EXPECT_EQ(deviceCalls(s.device), c.calls);
    EXPECT_TRUE(s.boxes.boxes().empty());
    EXPECT_NE(s.doc->m_hWaveOut, nullptr);
    EXPECT_EQ(s.doc->m_pCaps, nullptr) << "the capability record outlived the start";
    EXPECT_EQ(s.device.openSessions(), 1);
    if (c.support & WAVECAPS_PLAYBACKRATE) {
        EXPECT_EQ(s.device.lastRate(), 0x00014000u);
    }
    if (c.support & WAVECAPS_PITCH) {
        EXPECT_EQ(s.device.lastPitch(), 0x0000E666u);
    }
    if (c.support & WAVECAPS_VOLUME) {
        EXPECT_EQ(s.device.lastVolume(), 0x88888888u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, StartSessionSupport,
    ::testing::Values(
        SupportCase{"none", 0, {Call::Open, Call::Prepare, Call::Caps, Call::Write}},
        SupportCase{"all",
                    WAVECAPS_PITCH | WAVECAPS_PLAYBACKRATE | WAVECAPS_VOLUME,
                    {Call::Open, Call::Prepare, Call::Caps, Call::Rate, Call::Pitch, Call::Volume, Call::Write}},
        SupportCase{"rate", WAVECAPS_PLAYBACKRATE, {Call::Open, Call::Prepare, Call::Caps, Call::Rate, Call::Write}},
        SupportCase{"pitch", WAVECAPS_PITCH, {Call::Open, Call::Prepare, Call::Caps, Call::Pitch, Call::Write}},
        SupportCase{"volume", WAVECAPS_VOLUME, {Call::Open, Call::Prepare, Call::Caps, Call::Volume, Call::Write}},
        SupportCase{"volume_and_others_not_named",
                    WAVECAPS_VOLUME | WAVECAPS_LRVOLUME | WAVECAPS_SYNC,
                    {Call::Open, Call::Prepare, Call::Caps, Call::Volume, Call::Write}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartFailureCase {
    const char* name;
    Call failing;
    int result;
    std::vector<Call> calls;
    bool sessionOpen;
};

void PrintTo(const StartFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartSessionFailure : public ::testing::TestWithParam<StartFailureCase> {};

// One message; a failure after the open leaves the session open for the next stop to close.
TEST_P(StartSessionFailure, StopsAtTheFailingStepWithOneMessage)
{
    const StartFailureCase& c = GetParam();
    Session s;
    s.load();
    s.device.clearCalls();
    s.device.failNext(c.failing, MMSYSERR_NOMEM);

    EXPECT_EQ(s.doc->StartSession(), c.result);
    EXPECT_EQ(deviceCalls(s.device), c.calls);
    EXPECT_EQ(s.boxes.texts(), std::vector<QString>{errorText(MMSYSERR_NOMEM)});
    EXPECT_EQ(s.doc->m_hWaveOut != nullptr, c.sessionOpen);
    EXPECT_EQ(s.device.openSessions(), c.sessionOpen ? 1 : 0);
    EXPECT_EQ(s.doc->m_pCaps, nullptr);
    EXPECT_NE(s.doc->m_waveHeader.lpData, nullptr) << "the buffer belongs to the document until it is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartSessionFailure,
    ::testing::Values(
        StartFailureCase{"open", Call::Open, -1, {Call::Open}, false},
        StartFailureCase{"prepare", Call::Prepare, -1, {Call::Open, Call::Prepare}, true},
        StartFailureCase{"caps", Call::Caps, -1, {Call::Open, Call::Prepare, Call::Caps}, true},
        StartFailureCase{"write",
                         Call::Write,
                         -1,
                         {Call::Open, Call::Prepare, Call::Caps, Call::Rate, Call::Pitch, Call::Volume, Call::Write},
                         true},
        // A setting the device refuses is reported, and the file plays with the device's own.
        StartFailureCase{"rate",
                         Call::Rate,
                         0,
                         {Call::Open, Call::Prepare, Call::Caps, Call::Rate, Call::Pitch, Call::Volume, Call::Write},
                         true},
        StartFailureCase{"volume",
                         Call::Volume,
                         0,
                         {Call::Open, Call::Prepare, Call::Caps, Call::Rate, Call::Pitch, Call::Volume, Call::Write},
                         true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    std::optional<Call> failing;
    std::vector<Call> calls;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseSessionSteps : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseSessionSteps, StopsAtAFailingStepAndFreesOnlyAfterTheClose)
{
    const CloseCase& c = GetParam();
    Session s;
    s.start();
    if (c.failing)
        s.device.failNext(*c.failing, MMSYSERR_ERROR);

    EXPECT_EQ(s.doc->CloseSession(s.doc->m_hWaveOut, s.doc->m_waveHeader), c.failing ? -1 : 0);
    EXPECT_EQ(deviceCalls(s.device), c.calls);
    EXPECT_EQ(s.boxes.boxes().size(), c.failing ? 1u : 0u);
    EXPECT_EQ(s.doc->m_waveHeader.lpData == nullptr, !c.failing) << "freed while the device could read it";
    EXPECT_EQ(s.device.openSessions(), c.failing ? 1 : 0);
    EXPECT_NE(s.doc->m_hWaveOut, nullptr) << "clearing the handle is the caller's";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CloseSessionSteps,
    ::testing::Values(CloseCase{"all_succeed", std::nullopt, {Call::Reset, Call::Unprepare, Call::Close}},
                      CloseCase{"reset_fails", Call::Reset, {Call::Reset}},
                      CloseCase{"unprepare_fails", Call::Unprepare, {Call::Reset, Call::Unprepare}},
                      CloseCase{"close_fails", Call::Close, {Call::Reset, Call::Unprepare, Call::Close}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    UINT type;
    LONG position;  // after 500 ms heard, with a pause position of 1000 ms
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PlayPosition, ConvertsTheDevicesUnitsAndAddsThePausePosition)
{
    const PositionCase& c = GetParam();
    Session s;
    s.device.setPositionType(c.type);
    s.start();
    s.doc->m_dwPausePosition = 1000;
    s.device.advance(500ms);

    EXPECT_EQ(s.doc->GetPlayPosition(), c.position);
    EXPECT_TRUE(s.boxes.boxes().empty());
}

// 500 ms is 22 050 samples and 88 200 bytes of this format.
INSTANTIATE_TEST_SUITE_P(Types, PlayPosition,
                         ::testing::Values(PositionCase{"ms", TIME_MS, 1500},
                                           PositionCase{"samples", TIME_SAMPLES, 1500},
                                           PositionCase{"bytes", TIME_BYTES, 1500},
                                           PositionCase{"smpte_cannot_be_used", TIME_SMPTE, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayPositionFailure, AFailingQueryIsReportedOnceAndGivesMinusOne)
{
    Session s;
    s.start();
    s.device.failNext(Call::Position, MMSYSERR_INVALHANDLE);
    EXPECT_EQ(s.doc->GetPlayPosition(), -1);
    EXPECT_EQ(s.boxes.texts(), std::vector<QString>{errorText(MMSYSERR_INVALHANDLE)});
}

TEST(PlayPositionFailure, ARateOfZeroGivesMinusOneNotADivisionByZero)
{
    Session s;
    s.device.setPositionType(TIME_BYTES);
    s.start();
    s.device.advance(100ms);
    s.doc->m_waveFormat.nAvgBytesPerSec = 0;
    EXPECT_EQ(s.doc->GetPlayPosition(), -1);
}

struct ReportCase {
    const char* name;
    MMRESULT code;
    int lookupFailures;  // how many text lookups fail with MMSYSERR_NOMEM
    MMRESULT textOf;     // whose text is shown, or 0 for the last resort
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReportWaveErrorChain : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportWaveErrorChain, ShowsTheFirstTextThatCanBeFound)
{
    const ReportCase& c = GetParam();
    TestDevice device;
    const QString expected = c.textOf ? errorText(c.textOf) : QStringLiteral("Unable to specify the cause of error");
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    if (c.lookupFailures)
        device.failNext(Call::ErrorText, MMSYSERR_NOMEM, c.lookupFailures);

    EXPECT_EQ(doc.ReportWaveError(c.code), -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes().front().text, expected);
    EXPECT_EQ(boxes.boxes().front().type & MB_TYPEMASK, MB_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, ReportWaveErrorChain,
    ::testing::Values(ReportCase{"known_code", WAVERR_BADFORMAT, 0, WAVERR_BADFORMAT},
                      ReportCase{"unknown_code_shows_bad_error_number", 4711, 0, MMSYSERR_BADERRNUM},
                      ReportCase{"failed_lookup_shows_its_own_error", WAVERR_BADFORMAT, 1, MMSYSERR_NOMEM},
                      ReportCase{"both_lookups_fail", WAVERR_BADFORMAT, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportWaveErrorChain, NoErrorShowsNothing)
{
    TestDevice device;
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    EXPECT_EQ(doc.ReportWaveError(MMSYSERR_NOERROR), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(device.count(Call::ErrorText), 0);
}

// The message a user gets when no sound output opens names each output tried and why.
TEST(StartSessionWithoutSound, TheMessageNamesTheOutputTriedAndWhy)
{
    const ScopedEnv audio("TARVELO_AUDIO", "pulse");
    const ScopedEnv server("PULSE_SERVER", "unix:/nonexistent/tarvelo-test/native");
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    const QString path = writeDriveFile(QStringLiteral("nosound.wav"), buildWav({.dataBytes = kTwoSeconds}));
    ASSERT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0), 0);

    EXPECT_EQ(doc.StartSession(), -2) << "no output at all: the transport shows the stopped state";
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const QString text = boxes.boxes().front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("No sound output could be opened: pulse: "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('.'))) << text.toStdString();
    EXPECT_EQ(doc.m_hWaveOut, nullptr);
}

TEST(DocumentDestruction, ClosesAnOpenSession)
{
    Session s;
    s.start();
    s.doc.reset();
    EXPECT_EQ(s.device.openSessions(), 0);
    EXPECT_EQ(deviceCalls(s.device), (std::vector<Call>{Call::Reset, Call::Unprepare, Call::Close}));
    EXPECT_TRUE(s.boxes.boxes().empty());
}

TEST(DocumentDestruction, WithoutASessionMakesNoDeviceCall)
{
    Session s;
    s.load();  // a loaded buffer that no session plays
    s.device.clearCalls();
    s.doc.reset();
    EXPECT_TRUE(s.device.calls().empty());
    EXPECT_TRUE(s.boxes.boxes().empty());
}

}  // namespace
