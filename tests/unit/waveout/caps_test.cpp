// The capability record, as the environment shapes it.

#include "platform/waveout/waveout.h"

#include "tests/support/captured_stderr.h"
#include "tests/support/scoped_env.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace tarvelo::waveout {
namespace {

constexpr DWORD kAll = WAVECAPS_PITCH | WAVECAPS_PLAYBACKRATE | WAVECAPS_VOLUME;

struct CapsCase {
    const char* caps;  // nullptr: unset
    const char* mid;
    DWORD support;
    WORD wMid;
};

const CapsCase kCases[] = {
    {nullptr, nullptr, kAll, MM_MICROSOFT},
    {"volume", nullptr, WAVECAPS_VOLUME, MM_MICROSOFT},
    {"rate, Pitch", nullptr, WAVECAPS_PLAYBACKRATE | WAVECAPS_PITCH, MM_MICROSOFT},
    {"none", nullptr, 0, MM_MICROSOFT},
    {"4", nullptr, WAVECAPS_VOLUME, MM_MICROSOFT},
    {"0x3", nullptr, WAVECAPS_PITCH | WAVECAPS_PLAYBACKRATE, MM_MICROSOFT},
    {"loud", nullptr, kAll, MM_MICROSOFT},
    {nullptr, "2", kAll, 2},
    {nullptr, "0x30", kAll, 0x30},
    {nullptr, "65536", kAll, MM_MICROSOFT},
    {nullptr, "maker", kAll, MM_MICROSOFT},
};

TEST(Caps, EnvironmentChoosesSupportAndMaker)
{
    for (const CapsCase& c : kCases) {
        const ScopedEnv support("TARVELO_WAVE_CAPS", c.caps);
        const ScopedEnv mid("TARVELO_WAVE_MID", c.mid);
        WAVEOUTCAPSW caps{};
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        const std::string label =
            std::string("caps=") + (c.caps ? c.caps : "(unset)") + " mid=" + (c.mid ? c.mid : "(unset)");
        EXPECT_EQ(caps.dwSupport, c.support) << label;
        EXPECT_EQ(caps.wMid, c.wMid) << label;
        EXPECT_EQ(caps.wChannels, 2) << label;
        EXPECT_NE(caps.dwFormats, 0u) << label;
    }
}

TEST(Caps, ProductNameNamesTheOutputAndEnds)
{
    const std::pair<const char*, std::u16string_view> cases[] = {
        {"pulse", u"Tarvelo output (pulse)"},
        {"null", u"Tarvelo output (silent)"},
        {nullptr, u"Tarvelo output (pulse, alsa)"},
        {"oss", u"Tarvelo output (pulse, alsa)"},  // not a choice: the default order
    };
    for (const auto& [audio, name] : cases) {
        const ScopedEnv choice("TARVELO_AUDIO", audio);
        WAVEOUTCAPSW caps{};
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_EQ(std::u16string(caps.szPname), name) << (audio ? audio : "(unset)");
    }
}

// A value that is not understood is said once on the real stderr, with what is used instead.
TEST(Caps, SaysOnStderrOnceWhatItCannotUseAndWhatItUses)
{
    struct Case {
        const char* variable;
        const char* value;
        DWORD support;
        WORD wMid;
        const char* stderrText;
    };
    const Case cases[] = {
        {"TARVELO_WAVE_CAPS", "rate,loud", WAVECAPS_PLAYBACKRATE, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_CAPS: \"loud\" not understood (known: pitch, rate, volume, none); using rate\n"},
        {"TARVELO_WAVE_CAPS", "bogus", kAll, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_CAPS: \"bogus\" not understood (known: pitch, rate, volume, none); "
         "using pitch, rate, volume\n"},
        {"TARVELO_WAVE_CAPS", "Volume, pitsh,,loud ", WAVECAPS_VOLUME, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_CAPS: \"pitsh\", \"loud\" not understood (known: pitch, rate, volume, none); "
         "using volume\n"},
        {"TARVELO_WAVE_CAPS", "none,bogus", 0, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_CAPS: \"bogus\" not understood (known: pitch, rate, volume, none); using none\n"},
        {"TARVELO_WAVE_CAPS", "volume,", WAVECAPS_VOLUME, MM_MICROSOFT, ""},
        {"TARVELO_WAVE_CAPS", "", kAll, MM_MICROSOFT, ""},
        {"TARVELO_WAVE_MID", "acme", kAll, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_MID: \"acme\" is not a number from 0 to 65535; using 1\n"},
        {"TARVELO_WAVE_MID", "70000", kAll, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_MID: \"70000\" is not a number from 0 to 65535; using 1\n"},
        {"TARVELO_WAVE_MID", "-1", kAll, MM_MICROSOFT,
         "tarvelo: TARVELO_WAVE_MID: \"-1\" is not a number from 0 to 65535; using 1\n"},
        {"TARVELO_WAVE_MID", "0x24", kAll, 0x24, ""},
    };
    const ScopedEnv noCaps("TARVELO_WAVE_CAPS", nullptr);
    const ScopedEnv noMid("TARVELO_WAVE_MID", nullptr);
    const ScopedEnv output("TARVELO_AUDIO", "null");
    WAVEOUTCAPSW caps{};
    for (const Case& c : cases) {
        const std::string label = std::string(c.variable) + "=" + c.value;
        // Read again when the text changes: from unset to the case's value.
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        const ScopedEnv value(c.variable, c.value);
        CapturedStderr first;
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_EQ(first.text(), c.stderrText) << label;
        EXPECT_EQ(caps.dwSupport, c.support) << label;
        EXPECT_EQ(caps.wMid, c.wMid) << label;
        CapturedStderr again;
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        EXPECT_EQ(again.text(), "") << label << ": said again";
    }
}

TEST(Caps, WrongSizeNullRecordOrOtherDeviceAreRefused)
{
    WAVEOUTCAPSW caps{};
    EXPECT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, 52), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetDevCapsW(3, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(caps.wMid, 0) << "nothing written on refusal";
}

TEST(Caps, TheTestDeviceAnswersItsOwnRecord)
{
    const ScopedEnv none("TARVELO_WAVE_CAPS", "none");
    TestDevice device;
    device.setSupport(WAVECAPS_VOLUME);
    device.setMid(36);
    WAVEOUTCAPSW caps{};
    ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.dwSupport, WAVECAPS_VOLUME);
    EXPECT_EQ(caps.wMid, 36);
}

}  // namespace
}  // namespace tarvelo::waveout
