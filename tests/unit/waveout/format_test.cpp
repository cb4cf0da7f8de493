// Which formats the output opens, and how each sample layout becomes float.

#include "platform/waveout/pcm_format.h"
#include "tests/support/test_device.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvelo::waveout {
namespace {

using testing::pcmFormat;

struct FormatCase {
    std::string name;
    WAVEFORMATEX format;
    MMRESULT expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

WAVEFORMATEX with(WAVEFORMATEX f, void (*change)(WAVEFORMATEX&))
{
    change(f);
    return f;
}

const FormatCase kFormats[] = {
    {"tone_8bit_mono_16k", pcmFormat(1, 16000, 8), MMSYSERR_NOERROR},
    {"cd_16bit_stereo", pcmFormat(2, 44100, 16), MMSYSERR_NOERROR},
    {"24bit_stereo_96k", pcmFormat(2, 96000, 24), MMSYSERR_NOERROR},
    {"32bit_mono_192k", pcmFormat(1, 192000, 32), MMSYSERR_NOERROR},
    {"16bit_8ch_8k", pcmFormat(8, 8000, 16), MMSYSERR_NOERROR},
    {"12bit", pcmFormat(2, 44100, 12), WAVERR_BADFORMAT},
    {"0ch", pcmFormat(0, 44100, 16), WAVERR_BADFORMAT},
    {"9ch", pcmFormat(9, 44100, 16), WAVERR_BADFORMAT},
    {"rate_7999", pcmFormat(2, 7999, 16), WAVERR_BADFORMAT},
    {"rate_192001", pcmFormat(2, 192001, 16), WAVERR_BADFORMAT},
    {"float_tag", with(pcmFormat(2, 44100, 32), [](WAVEFORMATEX& f) { f.wFormatTag = 3; }), WAVERR_BADFORMAT},
    {"extensible_tag", with(pcmFormat(2, 44100, 16), [](WAVEFORMATEX& f) { f.wFormatTag = 0xFFFE; }), WAVERR_BADFORMAT},
    {"block_align_wrong", with(pcmFormat(2, 44100, 16), [](WAVEFORMATEX& f) { f.nBlockAlign = 2; }), WAVERR_BADFORMAT},
    {"byte_rate_wrong", with(pcmFormat(2, 44100, 16), [](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 44100; }),
     WAVERR_BADFORMAT},
};

class FormatAcceptance : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAcceptance, OpenAnswersTheFormat)
{
    TestDevice device;
    const FormatCase& c = GetParam();
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &c.format, 0, 0, CALLBACK_NULL), c.expected);
    EXPECT_EQ(device.openSessions(), c.expected == MMSYSERR_NOERROR ? 1 : 0);
    if (h) {
        EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatAcceptance, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return info.param.name; });

struct DecodeCase {
    WORD bits;
    std::vector<unsigned char> bytes;
    float expected;
};

const DecodeCase kSamples[] = {
    {8, {0x80}, 0.0f},
    {8, {0x00}, -1.0f},
    {8, {0xFF}, 127.0f / 128},
    {8, {0xA0}, 0.25f},
    {16, {0x00, 0x80}, -1.0f},
    {16, {0xFF, 0x7F}, 32767.0f / 32768},
    {16, {0xFF, 0xFF}, -1.0f / 32768},
    {16, {0x00, 0x40}, 0.5f},
    {24, {0x00, 0x00, 0x80}, -1.0f},
    {24, {0xFF, 0xFF, 0xFF}, -1.0f / 8388608},
    {24, {0x00, 0x00, 0xC0}, -0.5f},
    {32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
    {32, {0x00, 0x00, 0x00, 0x40}, 0.5f},
    {32, {0x00, 0x01, 0x00, 0x00}, 256.0f / 2147483648.0f},
};

TEST(SampleDecoding, EachLayoutMapsToItsFloat)
{
    for (const DecodeCase& c : kSamples) {
        const WAVEFORMATEX f = pcmFormat(1, 8000, c.bits);
        float out = 99;
        decodeFrames(f, reinterpret_cast<const char*>(c.bytes.data()), 1, &out);
        EXPECT_FLOAT_EQ(out, c.expected) << c.bits << "-bit sample, first byte " << int(c.bytes[0]);
    }
}

TEST(SampleDecoding, ChannelsStayInterleavedInOrder)
{
    const WAVEFORMATEX f = pcmFormat(3, 8000, 24);
    const unsigned char bytes[] = {0, 0, 0x40, 0, 0, 0xC0, 0, 0, 0x20,   // frame 0
                                   0, 0, 0x10, 0, 0, 0,    0, 0, 0x80};  // frame 1
    float out[6];
    decodeFrames(f, reinterpret_cast<const char*>(bytes), 2, out);
    const float expected[] = {0.5f, -0.5f, 0.25f, 0.125f, 0.0f, -1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
}

}  // namespace
}  // namespace tarvelo::waveout
