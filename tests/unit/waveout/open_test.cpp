// Choosing the sound output, and saying what was tried when none opens.

#include "platform/waveout/backend.h"
#include "platform/waveout/error_text.h"
#include "tests/support/pcm_fixture.h"

#include "tests/support/captured_stderr.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tarvelo::waveout {
namespace {

using testing::pcmFormat;

const WAVEFORMATEX kFormat = pcmFormat(2, 44100, 16);

// A pulse server that is not there.
constexpr const char* kNoServer = "unix:/nonexistent/tarvelo-test/native";
constexpr char16_t kBareFailure[] = u"No sound output could be opened.";

std::u16string noDriverText()
{
    WCHAR text[MAXERRORLENGTH] = {};
    EXPECT_EQ(waveOutGetErrorTextW(MMSYSERR_NODRIVER, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    return text;
}

bool startsWith(const std::string& s, std::string_view prefix)
{
    return s.rfind(prefix, 0) == 0;
}

TEST(OpenOutput, AnUnreachableServerFailsNamingThePulseBackendInTheErrorText)
{
    const ScopedEnv audio("TARVELO_AUDIO", "pulse");
    const ScopedEnv server("PULSE_SERVER", kNoServer);
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(h, nullptr);
    const std::string why = lastOpenError();
    EXPECT_TRUE(startsWith(why, "No sound output could be opened: pulse: ")) << why;
    EXPECT_EQ(why.find("alsa"), std::string::npos) << why;
    EXPECT_EQ(why.back(), '.') << why;
    // What the user is shown for the failed open is that sentence, not the bare one.
    EXPECT_EQ(noDriverText(), utf16FromUtf8(why));
}

// The reason is the one report of a failed open: the sound libraries write nothing of theirs.
TEST(OpenOutput, WithoutAChoiceBothSoundOutputsAreTried)
{
    const ScopedEnv audio("TARVELO_AUDIO", nullptr);
    const ScopedEnv server("PULSE_SERVER", kNoServer);
    HWAVEOUT h = nullptr;
    CapturedStderr err;
    const MMRESULT result = waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL);
    EXPECT_EQ(err.text(), "");
    if (result == MMSYSERR_NOERROR) {
        waveOutClose(h);
        GTEST_SKIP() << "ALSA opened a device of its own on this machine";
    }
    EXPECT_EQ(result, MMSYSERR_NODRIVER);
    const std::string why = lastOpenError();
    EXPECT_TRUE(startsWith(why, "No sound output could be opened: pulse: ")) << why;
    EXPECT_NE(why.find("; alsa: "), std::string::npos) << why;
}

// A name that is none of the outputs is said once on stderr, and the default order is used.
TEST(OpenOutput, AnUnknownChoiceIsNamedOnceAndTheDefaultOrderTried)
{
    {
        // Read again when the text changes: from unset to the unknown name.
        const ScopedEnv unset("TARVELO_AUDIO", nullptr);
        configuredOutputs();
    }
    const ScopedEnv audio("TARVELO_AUDIO", "oss");
    const ScopedEnv server("PULSE_SERVER", kNoServer);
    CapturedStderr err;
    HWAVEOUT first = nullptr;
    HWAVEOUT second = nullptr;
    const MMRESULT result = waveOutOpen(&first, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL);
    waveOutOpen(&second, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL);
    const std::string why = lastOpenError();
    for (HWAVEOUT h : {first, second})
        if (h)
            waveOutClose(h);
    EXPECT_EQ(err.text(), "tarvelo: TARVELO_AUDIO: \"oss\" is not one of pulse, alsa, null; using pulse, then alsa\n");
    if (result == MMSYSERR_NOERROR)
        GTEST_SKIP() << "ALSA opened a device of its own on this machine";
    EXPECT_TRUE(startsWith(why, "No sound output could be opened: pulse: ")) << why;
    EXPECT_NE(why.find("; alsa: "), std::string::npos) << why;
}

TEST(OpenOutput, ASuccessfulOpenClearsTheReason)
{
    const ScopedEnv server("PULSE_SERVER", kNoServer);
    HWAVEOUT h = nullptr;
    {
        const ScopedEnv audio("TARVELO_AUDIO", "pulse");
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
        ASSERT_NE(noDriverText(), kBareFailure);
    }
    const ScopedEnv audio("TARVELO_AUDIO", "null");
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(lastOpenError(), "");
    EXPECT_EQ(noDriverText(), kBareFailure);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST(OpenOutput, ALiveTestDeviceIsOpenedWhateverTheChoice)
{
    const ScopedEnv audio("TARVELO_AUDIO", "oss");
    TestDevice device;
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(device.openSessions(), 1);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

TEST(OpenOutput, ACallbackIsRefusedAndAQueryOpensNothing)
{
    TestDevice device;
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &kFormat, 0, 0, 0x00030000 /* a function callback */), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &kFormat, 0, 0, 0x0001 /* format query */), MMSYSERR_NOERROR);
    EXPECT_EQ(device.openSessions(), 0);
}

}  // namespace
}  // namespace tarvelo::waveout
