// The capability record, as the environment shapes it.

#include "platform/waveout/test_device.h"
#include "platform/waveout/waveout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

void setOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(Caps, EnvironmentChoosesSupportAndMaker) {
    for (const CapsCase& c : kCases) {
        setOrUnset("TARVELO_WAVE_CAPS", c.caps);
        setOrUnset("TARVELO_WAVE_MID", c.mid);
        WAVEOUTCAPSW caps{};
        ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
        const std::string label = std::string("caps=") + (c.caps ? c.caps : "(unset)") + " mid=" + (c.mid ? c.mid : "(unset)");
        EXPECT_EQ(caps.dwSupport, c.support) << label;
        EXPECT_EQ(caps.wMid, c.wMid) << label;
        EXPECT_EQ(caps.wChannels, 2) << label;
        EXPECT_NE(caps.dwFormats, 0u) << label;
    }
    unsetenv("TARVELO_WAVE_CAPS");
    unsetenv("TARVELO_WAVE_MID");
}

TEST(Caps, ProductNameNamesTheOutputAndEnds) {
    setenv("TARVELO_AUDIO", "pulse", 1);
    WAVEOUTCAPSW caps{};
    ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(std::u16string(caps.szPname), u"Tarvelo output (pulse)");
    unsetenv("TARVELO_AUDIO");
}

TEST(Caps, WrongSizeNullRecordOrOtherDeviceAreRefused) {
    WAVEOUTCAPSW caps{};
    EXPECT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, 52), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutGetDevCapsW(3, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(caps.wMid, 0) << "nothing written on refusal";
}

TEST(Caps, TheTestDeviceAnswersItsOwnRecord) {
    setenv("TARVELO_WAVE_CAPS", "none", 1);
    TestDevice device;
    device.setSupport(WAVECAPS_VOLUME);
    device.setMid(36);
    WAVEOUTCAPSW caps{};
    ASSERT_EQ(waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.dwSupport, WAVECAPS_VOLUME);
    EXPECT_EQ(caps.wMid, 36);
    unsetenv("TARVELO_WAVE_CAPS");
}

}  // namespace
}  // namespace tarvelo::waveout
