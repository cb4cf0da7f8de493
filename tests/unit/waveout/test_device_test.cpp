// The test device itself: a scripted failure returns its code and changes nothing; every call
// is logged, failed or not.

#include "tests/support/test_device.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;
using testing::headerFor;
using testing::pcmFormat;
using testing::sine16;

constexpr MMRESULT kScripted = MMSYSERR_NOMEM;

struct Rig {
    TestDevice device;
    WAVEFORMATEX format = pcmFormat(1, 8000, 16);
    std::vector<char> data = sine16(format, 1.0, 440);
    WAVEHDR header = headerFor(data);
    HWAVEOUT h = nullptr;

    void openAndPrepare()
    {
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    }
    void playFor(std::chrono::milliseconds ms)
    {
        openAndPrepare();
        ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
        device.advance(ms);
    }
    DWORD positionMs()
    {
        MMTIME t{TIME_MS, {}};
        EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
        return t.u.ms;
    }
};

struct FailureCase {
    std::string name;
    Call call;
    std::function<void(Rig&)> arrange;         // brings the session to where the call matters
    std::function<MMRESULT(Rig&)> act;         // the call that is scripted to fail
    std::function<void(Rig&)> expectNoEffect;  // what would have changed had it succeeded
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const FailureCase kFailures[] = {
    {"open", Call::Open, [](Rig&) {},
     [](Rig& r) { return waveOutOpen(&r.h, WAVE_MAPPER, &r.format, 0, 0, CALLBACK_NULL); },
     [](Rig& r) {
         EXPECT_EQ(r.h, nullptr);
         EXPECT_EQ(r.device.openSessions(), 0);
     }},
    {"prepare", Call::Prepare,
     [](Rig& r) { ASSERT_EQ(waveOutOpen(&r.h, WAVE_MAPPER, &r.format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR); },
     [](Rig& r) { return waveOutPrepareHeader(r.h, &r.header, sizeof r.header); },
     [](Rig& r) { EXPECT_FALSE(r.header.dwFlags & WHDR_PREPARED); }},
    {"write", Call::Write, [](Rig& r) { r.openAndPrepare(); },
     [](Rig& r) { return waveOutWrite(r.h, &r.header, sizeof r.header); },
     [](Rig& r) {
         r.device.advance(100ms);
         EXPECT_TRUE(r.device.heard().empty());
         EXPECT_EQ(r.positionMs(), 0u);
     }},
    {"pause", Call::Pause, [](Rig& r) { r.playFor(100ms); }, [](Rig& r) { return waveOutPause(r.h); },
     [](Rig& r) {
         EXPECT_FALSE(r.device.paused());
         r.device.advance(100ms);
         EXPECT_EQ(r.positionMs(), 200u);
     }},
    {"position", Call::Position, [](Rig& r) { r.playFor(100ms); },
     [](Rig& r) {
         MMTIME t{TIME_BYTES, {}};
         t.u.cb = 12345;
         const MMRESULT result = waveOutGetPosition(r.h, &t, sizeof t);
         if (result == kScripted) {
             EXPECT_EQ(t.u.cb, 12345u);
         }
         return result;
     },
     [](Rig&) {}},
    {"reset", Call::Reset, [](Rig& r) { r.playFor(100ms); }, [](Rig& r) { return waveOutReset(r.h); },
     [](Rig& r) {
         EXPECT_EQ(r.positionMs(), 100u);
         EXPECT_FALSE(r.header.dwFlags & WHDR_DONE);
     }},
    {"unprepare", Call::Unprepare, [](Rig& r) { r.openAndPrepare(); },
     [](Rig& r) { return waveOutUnprepareHeader(r.h, &r.header, sizeof r.header); },
     [](Rig& r) { EXPECT_TRUE(r.header.dwFlags & WHDR_PREPARED); }},
    {"close", Call::Close, [](Rig& r) { r.openAndPrepare(); }, [](Rig& r) { return waveOutClose(r.h); },
     [](Rig& r) {
         EXPECT_EQ(r.device.openSessions(), 1);
         EXPECT_EQ(waveOutClose(r.h), MMSYSERR_NOERROR) << "the handle is still open";
         r.h = nullptr;
     }},
    {"caps", Call::Caps, [](Rig&) {},
     [](Rig&) {
         WAVEOUTCAPSW caps{};
         caps.wMid = 77;
         const MMRESULT result = waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps);
         if (result == kScripted) {
             EXPECT_EQ(caps.wMid, 77);
         }
         return result;
     },
     [](Rig&) {}},
    {"rate", Call::Rate, [](Rig& r) { r.openAndPrepare(); },
     [](Rig& r) { return waveOutSetPlaybackRate(r.h, 0x20000); },
     [](Rig& r) {
         EXPECT_EQ(r.device.lastRate(), 0u);
         ASSERT_EQ(waveOutWrite(r.h, &r.header, sizeof r.header), MMSYSERR_NOERROR);
         r.device.advance(100ms);
         EXPECT_EQ(r.positionMs(), 100u) << "plays at the old rate";
     }},
    {"pitch", Call::Pitch, [](Rig& r) { r.openAndPrepare(); }, [](Rig& r) { return waveOutSetPitch(r.h, 0x20000); },
     [](Rig& r) {
         EXPECT_EQ(r.device.lastPitch(), 0u);
         DWORD pitch = 0;
         ASSERT_EQ(waveOutGetPitch(r.h, &pitch), MMSYSERR_NOERROR);
         EXPECT_EQ(pitch, 0x10000u);
     }},
    {"volume", Call::Volume, [](Rig& r) { r.openAndPrepare(); }, [](Rig& r) { return waveOutSetVolume(r.h, 0); },
     [](Rig& r) {
         EXPECT_EQ(r.device.lastVolume(), 0u);
         ASSERT_EQ(waveOutWrite(r.h, &r.header, sizeof r.header), MMSYSERR_NOERROR);
         r.device.advance(100ms);
         EXPECT_GT(testing::rms(r.device.heard()), 0.1) << "still at full level";
     }},
    {"error_text", Call::ErrorText, [](Rig&) {},
     [](Rig&) {
         WCHAR text[8] = {u'x', 0};
         const MMRESULT result = waveOutGetErrorTextW(WAVERR_BADFORMAT, text, 8);
         if (result == kScripted) {
             EXPECT_EQ(text[0], u'x');
         }
         return result;
     },
     [](Rig&) {}},
};

class ScriptedFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScriptedFailure, ReturnsTheCodeHasNoEffectIsLoggedAndPassesOnce)
{
    const FailureCase& c = GetParam();
    Rig rig;
    c.arrange(rig);
    rig.device.clearCalls();
    rig.device.failNext(c.call, kScripted);
    EXPECT_EQ(c.act(rig), kScripted);
    EXPECT_EQ(rig.device.count(c.call), 1) << "a failed call is logged too";
    c.expectNoEffect(rig);
    if (c.call != Call::Open && c.call != Call::Close) {
        EXPECT_NE(c.act(rig), kScripted) << "failNext fails once";
    }
    if (rig.h) {
        waveOutReset(rig.h);
        waveOutUnprepareHeader(rig.h, &rig.header, sizeof rig.header);
        EXPECT_EQ(waveOutClose(rig.h), MMSYSERR_NOERROR);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCall, ScriptedFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

TEST(TestDeviceScript, FailuresCountDownPersistAndClear)
{
    Rig rig;
    rig.playFor(10ms);
    MMTIME t{TIME_MS, {}};
    rig.device.failNext(Call::Position, MMSYSERR_ERROR, 2);
    EXPECT_EQ(waveOutGetPosition(rig.h, &t, sizeof t), MMSYSERR_ERROR);
    EXPECT_EQ(waveOutGetPosition(rig.h, &t, sizeof t), MMSYSERR_ERROR);
    EXPECT_EQ(waveOutGetPosition(rig.h, &t, sizeof t), MMSYSERR_NOERROR);
    rig.device.failAlways(Call::Position, MMSYSERR_NOTSUPPORTED);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(waveOutGetPosition(rig.h, &t, sizeof t), MMSYSERR_NOTSUPPORTED);
    rig.device.clearFailures();
    EXPECT_EQ(waveOutGetPosition(rig.h, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(rig.device.count(Call::Position), 7);
    EXPECT_EQ(waveOutReset(rig.h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(rig.h), MMSYSERR_NOERROR);
}

TEST(TestDeviceScript, LogsTheSessionsCallsInOrder)
{
    Rig rig;
    rig.openAndPrepare();
    WAVEOUTCAPSW caps{};
    ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutSetVolume(rig.h, 0x88888888), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(rig.h, &rig.header, sizeof rig.header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(rig.h), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveOutReset(rig.h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutUnprepareHeader(rig.h, &rig.header, sizeof rig.header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutClose(rig.h), MMSYSERR_NOERROR);
    const std::vector<Call> expected = {Call::Open,  Call::Prepare, Call::Caps,      Call::Volume, Call::Write,
                                        Call::Close, Call::Reset,   Call::Unprepare, Call::Close};
    EXPECT_EQ(rig.device.calls(), expected);
    EXPECT_EQ(rig.device.lastVolume(), 0x88888888u);
    EXPECT_EQ(rig.device.openSessions(), 0);
}

TEST(TestDeviceScript, SessionsLeftOpenAreClosedWithTheDevice)
{
    HWAVEOUT h = nullptr;
    {
        Rig rig;
        rig.playFor(10ms);
        h = rig.h;
    }
    EXPECT_EQ(waveOutClose(h), MMSYSERR_INVALHANDLE);
}

}  // namespace
}  // namespace tarvelo::waveout
