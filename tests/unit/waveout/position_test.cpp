// The position contract, the buffer's life (prepare, write, reset, unprepare, close) and the
// answers to bad arguments, on the test device's manual clock.

#include "tests/support/polling.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_device.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;
using testing::headerFor;
using testing::pcmFormat;
using testing::sine16;

MMTIME ask(HWAVEOUT h, UINT type)
{
    MMTIME t{};
    t.wType = type;
    EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
    return t;
}

DWORD positionMs(HWAVEOUT h)
{
    const MMTIME t = ask(h, TIME_MS);
    EXPECT_EQ(t.wType, TIME_MS);
    return t.u.ms;
}

// One second of 8 kHz mono 16-bit: 16000 bytes, so 1 ms is 16 bytes.
class OpenSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        if (!h)
            return;
        waveOutReset(h);
        waveOutUnprepareHeader(h, &header, sizeof header);
        EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    }

    TestDevice device;
    WAVEFORMATEX format = pcmFormat(1, 8000, 16);
    std::vector<char> data = sine16(format, 1.0, 440);
    WAVEHDR header = headerFor(data);
    HWAVEOUT h = nullptr;
};

TEST_F(OpenSession, PositionFollowsTheClockFreezesOnPauseAndReturnsToZeroOnReset)
{
    EXPECT_EQ(positionMs(h), 0u) << "before the write";
    device.advance(100ms);
    EXPECT_EQ(positionMs(h), 0u) << "time passing before the write is not playing";
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(positionMs(h), 0u);
    device.advance(250ms);
    EXPECT_EQ(positionMs(h), 250u);

    ASSERT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
    EXPECT_TRUE(device.paused());
    const std::size_t heardAtPause = device.heard().size();
    device.advance(300ms);
    EXPECT_EQ(positionMs(h), 250u) << "frozen while paused";
    EXPECT_EQ(device.heard().size(), heardAtPause) << "silent while paused";

    ASSERT_EQ(waveOutRestart(h), MMSYSERR_NOERROR);
    device.advance(100ms);
    EXPECT_EQ(positionMs(h), 350u);

    ASSERT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    EXPECT_EQ(positionMs(h), 0u) << "after reset";
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    EXPECT_FALSE(header.dwFlags & WHDR_INQUEUE);
    device.advance(200ms);
    EXPECT_EQ(positionMs(h), 0u) << "nothing plays after reset";
}

TEST_F(OpenSession, PositionNeverDecreasesNeverPassesTheBufferAndEndsAtItsLength)
{
    device.setPositionType(TIME_BYTES);
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    DWORD last = 0;
    for (int step = 0; step < 14; ++step) {
        device.advance(std::chrono::milliseconds(37 + step * 11));
        const DWORD bytes = ask(h, TIME_BYTES).u.cb;
        EXPECT_GE(bytes, last);
        EXPECT_LE(bytes, header.dwBufferLength);
        last = bytes;
    }
    EXPECT_EQ(last, header.dwBufferLength);
    device.setPositionType(TIME_MS);
    EXPECT_EQ(positionMs(h), 1000u);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    EXPECT_EQ(device.heard().size(), data.size() / 2) << "every frame heard once";
}

// A sound server's clock steps back after a timing update and runs ahead of what was played:
// the position still never goes back, and never passes what was written.
TEST_F(OpenSession, AHeardCountThatStepsBackOrRunsAheadMovesThePositionNeitherWay)
{
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    device.advance(500ms);
    ASSERT_EQ(positionMs(h), 500u);

    device.scriptHeard(1600);  // 200 ms
    EXPECT_EQ(positionMs(h), 500u) << "the position stepped back with the count";
    device.scriptHeard(4800);  // 600 ms
    EXPECT_EQ(positionMs(h), 600u) << "a count that moves on again is followed";
    device.scriptHeard(0);
    EXPECT_EQ(positionMs(h), 600u);

    device.scriptHeard(40000);  // five seconds, of a buffer of one
    EXPECT_LE(positionMs(h), 1000u) << "beyond what was written";
    device.scriptHeard(std::nullopt);
    device.advance(2s);
    EXPECT_EQ(positionMs(h), 1000u);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
}

TEST_F(OpenSession, AnOddDeviceAnswersInItsOwnTimeType)
{
    struct Case {
        UINT type;
        DWORD expected;  // at 500 ms of the 8 kHz mono 16-bit buffer
    };
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    device.advance(500ms);
    for (const Case c :
         {Case{TIME_MS, 500}, Case{TIME_BYTES, 8000}, Case{TIME_SAMPLES, 4000}, Case{TIME_SMPTE, 8000}}) {
        device.setPositionType(c.type);
        const MMTIME t = ask(h, TIME_MS);
        EXPECT_EQ(t.wType, c.type);
        EXPECT_EQ(t.u.cb, c.expected) << "type " << c.type;
    }
}

TEST_F(OpenSession, CloseAndUnprepareRefuseWhileTheBufferPlaysAndTheSoundGoesOn)
{
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    device.advance(100ms);
    EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), WAVERR_STILLPLAYING);
    EXPECT_TRUE(header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(device.openSessions(), 1);
    device.advance(200ms);
    EXPECT_EQ(positionMs(h), 300u) << "the sound goes on after a refused close";

    ASSERT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING) << "a paused buffer still plays";
}

TEST_F(OpenSession, CloseSucceedsOnceTheBufferHasPlayed)
{
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    device.advance(1500ms);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_FALSE(header.dwFlags & WHDR_PREPARED);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    EXPECT_EQ(device.openSessions(), 0);
    h = nullptr;
}

TEST_F(OpenSession, CloseSucceedsAfterReset)
{
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    device.advance(100ms);
    ASSERT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    h = nullptr;
}

TEST_F(OpenSession, AnEmptyBufferIsDoneAtOnce)
{
    WAVEHDR empty{};
    ASSERT_EQ(waveOutPrepareHeader(h, &empty, sizeof empty), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &empty, sizeof empty), MMSYSERR_NOERROR);
    device.advance(10ms);
    EXPECT_EQ(positionMs(h), 0u);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    h = nullptr;
}

TEST_F(OpenSession, ASecondWriteWhileOnePlaysIsRefused)
{
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(h, &header, sizeof header), WAVERR_STILLPLAYING);
    device.advance(1100ms);
    EXPECT_EQ(positionMs(h), 1000u);
    EXPECT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR) << "after the first has played";
    EXPECT_EQ(positionMs(h), 0u) << "a new write counts from its own start";
}

TEST_F(OpenSession, BadArgumentsGetTheirCodesAndChangeNothing)
{
    WAVEHDR unprepared = headerFor(data);
    EXPECT_EQ(waveOutWrite(h, &unprepared, sizeof unprepared), WAVERR_UNPREPARED);
    WAVEHDR noData{};
    noData.dwBufferLength = 100;
    EXPECT_EQ(waveOutPrepareHeader(h, &noData, sizeof noData), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutWrite(h, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutWrite(h, nullptr, sizeof header), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutPrepareHeader(h, &header, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutUnprepareHeader(h, nullptr, sizeof header), MMSYSERR_INVALPARAM);
    MMTIME t{TIME_MS, {}};
    EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetPosition(h, nullptr, sizeof t), MMSYSERR_INVALPARAM);
    DWORD* nowhere = nullptr;
    EXPECT_EQ(waveOutGetVolume(h, nowhere), MMSYSERR_INVALPARAM);
    HWAVEOUT out = nullptr;
    EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&out, 7, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(device.openSessions(), 1);
    device.advance(100ms);
    EXPECT_EQ(positionMs(h), 0u) << "no refused call started anything";
}

TEST(Handles, EveryOperationRefusesAHandleThatIsNotOpen)
{
    TestDevice device;
    HWAVEOUT closed = nullptr;
    const WAVEFORMATEX format = pcmFormat(2, 44100, 16);
    ASSERT_EQ(waveOutOpen(&closed, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(closed), MMSYSERR_NOERROR);
    WAVEHDR header{};
    MMTIME t{TIME_MS, {}};
    DWORD value = 0;
    for (HWAVEOUT bad : {HWAVEOUT(nullptr), closed, reinterpret_cast<HWAVEOUT>(&header)}) {
        EXPECT_EQ(waveOutClose(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutPrepareHeader(bad, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutUnprepareHeader(bad, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutWrite(bad, &header, sizeof header), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutPause(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutRestart(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutReset(bad), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutGetPosition(bad, &t, sizeof t), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutSetPlaybackRate(bad, 0x10000), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutSetPitch(bad, 0x10000), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutSetVolume(bad, 0), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(waveOutGetVolume(bad, &value), MMSYSERR_INVALHANDLE);
    }
}

// The silent backend, on the real clock: it plays to the end and answers each time type asked.
TEST(NullBackend, PlaysToTheEndAndAnswersTheRequestedTimeType)
{
    const ScopedEnv output("TARVELO_AUDIO", "null");
    const WAVEFORMATEX format = pcmFormat(2, 44100, 16);
    std::vector<char> data = sine16(format, 0.05, 440);
    WAVEHDR header = headerFor(data);
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    testsupport::pollFor([&] { return ask(h, TIME_BYTES).u.cb >= header.dwBufferLength; }, 5s);
    struct Case {
        UINT asked, answered;
        DWORD value;
    };
    for (const Case c : {Case{TIME_BYTES, TIME_BYTES, DWORD(data.size())}, Case{TIME_SAMPLES, TIME_SAMPLES, 2205},
                         Case{TIME_MS, TIME_MS, 50}, Case{TIME_SMPTE, TIME_BYTES, DWORD(data.size())}}) {
        const MMTIME t = ask(h, c.asked);
        EXPECT_EQ(t.wType, c.answered) << "asked " << c.asked;
        EXPECT_EQ(t.u.cb, c.value) << "asked " << c.asked;
    }
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR) << "a played buffer lets the device close";
}

}  // namespace
}  // namespace tarvelo::waveout
