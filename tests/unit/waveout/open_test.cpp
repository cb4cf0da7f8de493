// Choosing the sound output, and saying what was tried when none opens.

#include "platform/waveout/test_device.h"
#include "tests/unit/waveout/pcm_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tarvelo::waveout {
namespace {

using testing::pcmFormat;

const WAVEFORMATEX kFormat = pcmFormat(2, 44100, 16);

TEST(OpenOutput, AnUnknownChoiceFailsAndSaysWhy) {
    setenv("TARVELO_AUDIO", "oss", 1);
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(h, nullptr);
    const std::string why = lastOpenError();
    EXPECT_NE(why.find("no sound output"), std::string::npos) << why;
    EXPECT_NE(why.find("oss"), std::string::npos) << why;
}

TEST(OpenOutput, AnUnreachableServerFailsNamingThePulseBackend) {
    setenv("TARVELO_AUDIO", "pulse", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/tarvelo-test/native", 1);
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    const std::string why = lastOpenError();
    EXPECT_EQ(why.rfind("no sound output could be opened: pulse: ", 0), 0u) << why;
}

TEST(OpenOutput, WithoutAChoiceBothSoundOutputsAreTried) {
    unsetenv("TARVELO_AUDIO");
    setenv("PULSE_SERVER", "unix:/nonexistent/tarvelo-test/native", 1);
    HWAVEOUT h = nullptr;
    const MMRESULT result = waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR) {
        waveOutClose(h);
        GTEST_SKIP() << "ALSA opened a device of its own on this machine";
    }
    EXPECT_EQ(result, MMSYSERR_NODRIVER);
    const std::string why = lastOpenError();
    EXPECT_NE(why.find("pulse: "), std::string::npos) << why;
    EXPECT_NE(why.find("; alsa: "), std::string::npos) << why;
}

TEST(OpenOutput, ASuccessfulOpenClearsTheReason) {
    setenv("TARVELO_AUDIO", "oss", 1);
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    setenv("TARVELO_AUDIO", "null", 1);
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(lastOpenError(), "");
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST(OpenOutput, ALiveTestDeviceIsOpenedWhateverTheChoice) {
    setenv("TARVELO_AUDIO", "oss", 1);
    TestDevice device;
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(device.openSessions(), 1);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST(OpenOutput, ACallbackIsRefusedAndAQueryOpensNothing) {
    TestDevice device;
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, 0x00030000 /* a function callback */), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &kFormat, 0, 0, 0x0001 /* format query */), MMSYSERR_NOERROR);
    EXPECT_EQ(device.openSessions(), 0);
}

}  // namespace
}  // namespace tarvelo::waveout
