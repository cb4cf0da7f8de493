// The rate, pitch and volume stages, heard through the test device.

#include "tests/support/test_device.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;
using testing::headerFor;
using testing::pcmFormat;
using testing::rms;
using testing::sine16;

class Playing : public ::testing::Test {
protected:
    void open(const WAVEFORMATEX& f, std::vector<char> pcm)
    {
        format = f;
        data = std::move(pcm);
        header = headerFor(data);
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    }
    void write() { ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR); }
    DWORD positionMs()
    {
        MMTIME t{TIME_MS, {}};
        EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
        return t.u.ms;
    }
    void TearDown() override
    {
        if (!h)
            return;
        waveOutReset(h);
        waveOutUnprepareHeader(h, &header, sizeof header);
        waveOutClose(h);
    }

    TestDevice device;
    WAVEFORMATEX format{};
    std::vector<char> data;
    WAVEHDR header{};
    HWAVEOUT h = nullptr;
};

TEST_F(Playing, AtRateAndPitchOneTheSourceIsHeardUnchangedAndAtOnce)
{
    open(pcmFormat(1, 8000, 16), sine16(pcmFormat(1, 8000, 16), 0.1, 440));
    write();
    device.advance(10ms);
    const std::vector<float> heard = device.heard();
    ASSERT_EQ(heard.size(), 80u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto raw = std::int16_t(std::uint8_t(data[2 * i]) | std::uint8_t(data[2 * i + 1]) << 8);
        ASSERT_FLOAT_EQ(heard[i], raw / 32768.0f) << "frame " << i;
    }
}

// The position counts the buffer, not the clock: at any rate or pitch it reaches the buffer's
// length when its sound has played, and no sooner; every frame asked for is rendered at once.
TEST_F(Playing, AtEachRateAndPitchThePositionCountsTheBufferAndEndsAtItsLength)
{
    const struct {
        const char* name;
        WORD channels;
        DWORD sampleRate;
        int lengthMs;
        DWORD rate, pitch;
        int midwayMs;  // of the clock, then the position in the buffer
        double midwayPosition;
        int shortOfEndMs;  // further on, still short of the end (0: no check)
        int toEndMs;       // further on, to the end
        int heardMs;       // of sound in all
    } cases[] = {
        {"rate 2", 2, 44100, 1000, 0x20000, 0x10000, 250, 500, 200, 150, 500},
        {"pitch 1.5", 1, 16000, 500, 0x10000, 0x18000, 450, 450, 0, 100, 500},
        {"the slowest rate, 1/8", 2, 44100, 100, 0x2000, 0x10000, 400, 50, 0, 500, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WAVEFORMATEX f = pcmFormat(c.channels, c.sampleRate, 16);
        open(f, sine16(f, c.lengthMs / 1000.0, 440));
        ASSERT_EQ(waveOutSetPlaybackRate(h, c.rate), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutSetPitch(h, c.pitch), MMSYSERR_NOERROR);
        write();
        const auto framesOf = [&c](int ms) { return std::size_t(ms) * c.sampleRate / 1000; };

        device.advance(std::chrono::milliseconds(c.midwayMs));
        EXPECT_NEAR(double(positionMs()), c.midwayPosition, 2.0);
        EXPECT_EQ(device.heard().size(), c.channels * framesOf(c.midwayMs)) << "every frame asked for was rendered";
        if (c.shortOfEndMs) {
            device.advance(std::chrono::milliseconds(c.shortOfEndMs));
            EXPECT_LT(positionMs(), DWORD(c.lengthMs)) << "the end before its sound";
        }
        device.advance(std::chrono::milliseconds(c.toEndMs));
        EXPECT_EQ(positionMs(), DWORD(c.lengthMs));
        EXPECT_NEAR(double(device.heard().size() / c.channels), double(framesOf(c.heardMs)), double(framesOf(10)))
            << "the length of the sound at the rate";
        EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR) << "a played buffer lets the device close";
        h = nullptr;
    }
}

// The stretcher holds back about 100 ms of output: the position must follow what is heard,
// not what was fed in.
TEST_F(Playing, WithTheStretcherThePositionMatchesWhatIsHeard)
{
    const WAVEFORMATEX f = pcmFormat(1, 44100, 16);
    std::vector<char> pcm = sine16(f, 1.0, 440, 0.05);
    for (std::size_t i = 22050; i < 22050 + 441; ++i)
        pcm[2 * i + 1] = 0x60;  // a loud 10 ms burst at 0.5 s
    open(f, std::move(pcm));
    ASSERT_EQ(waveOutSetPlaybackRate(h, 0x20000), MMSYSERR_NOERROR);
    write();
    device.advance(400ms);
    const std::vector<float> heard = device.heard();
    const auto loud = std::find_if(heard.begin(), heard.end(), [](float s) { return std::fabs(s) > 0.5f; });
    ASSERT_NE(loud, heard.end());
    const double burstHeardAt = double(loud - heard.begin()) / 44100;
    EXPECT_NEAR(burstHeardAt, 0.25, 0.015) << "the burst at 0.5 s of the buffer sounds at 0.25 s of rate 2";
}

// The power of the mono signal at `hz` against all of its power over [from, to) (Goertzel):
// a pure tone at hz scores near 1, one smeared by the stretcher's splices less.
double toneShare(const std::vector<float>& mono, double hz, double rate, std::size_t from, std::size_t to)
{
    const double coefficient = 2 * std::cos(2 * M_PI * hz / rate);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::size_t i = from; i < to; ++i) {
        energy += double(mono[i]) * mono[i];
        const double s0 = mono[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return energy > 0 ? (s1 * s1 + s2 * s2 - coefficient * s1 * s2) * 2 / double(to - from) / energy : 0;
}

// What the stretcher is tuned for: the tempo takes the time and not the tone, the pitch takes
// the tone and not the time, both exactly, and a tone stays a pure tone through the splices
// (measured worst quarter second with the settings taken: 99.4 % of a 3 kHz tone's power at
// 3 kHz at tempo 1.5, 98.5 % at 4.5 kHz of pitch 1.5; the full search keeps 99.7 and 99.8 %).
TEST_F(Playing, TheStretcherKeepsTheToneAtItsTempoAndMovesItByItsPitchOnly)
{
    constexpr double kRate = 44100;
    const struct {
        DWORD rate, pitch;
        double sourceHz, heardHz, heardSeconds;
    } cases[] = {
        {0x18000, 0x10000, 440, 440, 2.0 / 1.5}, {0x18000, 0x10000, 3000, 3000, 2.0 / 1.5},
        {0x10000, 0x18000, 440, 660, 2.0},       {0x10000, 0x18000, 3000, 4500, 2.0},
        {0x18000, 0x18000, 440, 660, 2.0 / 1.5}, {0x20000, 0x10000, 1000, 1000, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate 0x" << std::hex << c.rate << " pitch 0x" << c.pitch << std::dec
                                          << ", " << c.sourceHz << " Hz");
        open(pcmFormat(1, DWORD(kRate), 16), sine16(pcmFormat(1, DWORD(kRate), 16), 2.0, c.sourceHz));
        ASSERT_EQ(waveOutSetPlaybackRate(h, c.rate), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutSetPitch(h, c.pitch), MMSYSERR_NOERROR);
        write();
        device.advance(std::chrono::milliseconds(int(c.heardSeconds * 1000) + 300));
        EXPECT_EQ(positionMs(), 2000u) << "the whole buffer was heard";
        const std::vector<float> heard = device.heard();
        const auto loud = [](float s) { return std::fabs(s) > 0.05f; };
        const auto first = std::find_if(heard.begin(), heard.end(), loud);
        const auto last = std::find_if(heard.rbegin(), heard.rend(), loud).base();
        ASSERT_LT(first, last);
        EXPECT_NEAR(double(last - first) / kRate, c.heardSeconds, 0.02) << "the sound lasts as the tempo says";
        // The worst quarter of a second between the edges (the stretcher's ramp-in aside).
        const auto from = std::size_t(first - heard.begin()) + std::size_t(kRate / 8);
        const auto to = std::size_t(last - heard.begin()) - std::size_t(kRate / 8);
        double worst = 1;
        for (std::size_t at = from; at + std::size_t(kRate / 4) <= to; at += std::size_t(kRate / 8))
            worst = std::min(worst, toneShare(heard, c.heardHz, kRate, at, at + std::size_t(kRate / 4)));
        EXPECT_GT(worst, 0.98) << "the share of the power at " << c.heardHz << " Hz";
        TearDown();
        h = nullptr;
    }
}

// The stretcher holds back the last of the data until more input pushes it out. At a slow rate
// or a raised pitch that tail came as fragments with digital silence between them: it must be
// one continuous end, the whole of the buffer's length at the rate, and the end found with it.
TEST_F(Playing, TheEndOfAStretchedBufferIsWholeAndFoundOnTime)
{
    constexpr DWORD kRate = 44100;
    constexpr std::size_t kWindow = kRate / 100;
    const struct {
        DWORD rate, pitch;
        int heardMs;
    } cases[] = {{0x4000, 0x10000, 2000}, {0x8000, 0x10000, 1000}, {0x10000, 0x20000, 500}, {0x2000, 0x10000, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate 0x" << std::hex << c.rate << " pitch 0x" << c.pitch);
        open(pcmFormat(1, kRate, 16), sine16(pcmFormat(1, kRate, 16), 0.5, 440));
        ASSERT_EQ(waveOutSetPlaybackRate(h, c.rate), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutSetPitch(h, c.pitch), MMSYSERR_NOERROR);
        write();
        device.advance(std::chrono::milliseconds(c.heardMs - 20));
        EXPECT_LT(positionMs(), 500u) << "the end is not reached before its sound";
        device.advance(30ms);
        EXPECT_EQ(positionMs(), 500u) << "the end is found with the last of the sound";
        device.advance(500ms);
        const std::vector<float> heard = device.heard();
        EXPECT_EQ(heard.size(), std::size_t(c.heardMs) * kRate / 1000) << "the buffer's length at the rate";
        // A 440 Hz sine at half of full scale crosses zero in one sample: two zeros in a row are
        // a gap, and every 10 ms holds the tone's level.
        for (std::size_t i = 1; i < heard.size(); ++i)
            ASSERT_FALSE(heard[i] == 0.0f && heard[i - 1] == 0.0f)
                << "digital silence at " << double(i) / kRate << " s";
        for (std::size_t at = 0; at + kWindow <= heard.size(); at += kWindow) {
            const std::vector<float> window(heard.begin() + std::ptrdiff_t(at),
                                            heard.begin() + std::ptrdiff_t(at + kWindow));
            ASSERT_NEAR(rms(window), 0.5 / std::sqrt(2.0), 0.03) << "the level at " << double(at) / kRate << " s";
        }
        TearDown();
        h = nullptr;
    }
}

// The stretcher renders from 1/8 to 8 times: zero (a negative or tiny number converted), a
// rate so small that one block would grow to gigabytes, and values near 65536 are refused,
// each end itself taken.
TEST_F(Playing, RateAndPitchOutsideOneEighthToEightAreRefused)
{
    open(pcmFormat(2, 44100, 16), sine16(pcmFormat(2, 44100, 16), 0.1, 440));
    const struct {
        DWORD value;
        MMRESULT result;
    } cases[] = {
        {0x0, MMSYSERR_INVALPARAM},     {0x1, MMSYSERR_INVALPARAM},        {0x1FFF, MMSYSERR_INVALPARAM},
        {0x2000, MMSYSERR_NOERROR},     {0x10000, MMSYSERR_NOERROR},       {0x80000, MMSYSERR_NOERROR},
        {0x80001, MMSYSERR_INVALPARAM}, {0xFFFF0000, MMSYSERR_INVALPARAM},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(waveOutSetPlaybackRate(h, 0x18000), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutSetPitch(h, 0x18000), MMSYSERR_NOERROR);
        EXPECT_EQ(waveOutSetPlaybackRate(h, c.value), c.result) << std::hex << c.value;
        EXPECT_EQ(waveOutSetPitch(h, c.value), c.result) << std::hex << c.value;
        // A refused value leaves the last one taken.
        const DWORD kept = c.result == MMSYSERR_NOERROR ? c.value : 0x18000;
        DWORD rate = 0, pitch = 0;
        ASSERT_EQ(waveOutGetPlaybackRate(h, &rate), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutGetPitch(h, &pitch), MMSYSERR_NOERROR);
        EXPECT_EQ(rate, kept) << std::hex << c.value;
        EXPECT_EQ(pitch, kept) << std::hex << c.value;
        EXPECT_EQ(device.lastRate(), kept) << std::hex << c.value;
    }
}

struct VolumeCase {
    WORD channels;
    DWORD volume;
    std::vector<double> gains;  // per channel
};

const VolumeCase kVolumes[] = {
    {2, 0x00000000, {0.0, 0.0}}, {2, 0xFFFFFFFF, {1.0, 1.0}},           {2, 0x0000FFFF, {1.0, 0.0}},
    {2, 0xFFFF0000, {0.0, 1.0}}, {2, 0x40008000, {0.5, 0.25}},          {1, 0x0000FFFF, {1.0}},
    {1, 0xFFFF0000, {0.0}},      {4, 0xFFFF0000, {0.0, 1.0, 0.0, 1.0}},
};

TEST(Volume, TheLowWordDrivesLeftAndEvenChannelsTheHighWordRightAndOdd)
{
    for (const VolumeCase& c : kVolumes) {
        TestDevice device;
        const WAVEFORMATEX f = pcmFormat(c.channels, 8000, 16);
        std::vector<char> data = sine16(f, 0.2, 400, 0.5);
        WAVEHDR header = headerFor(data);
        HWAVEOUT h = nullptr;
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutSetVolume(h, c.volume), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
        device.advance(200ms);
        const std::vector<float> heard = device.heard();
        const double full = 0.5 / std::sqrt(2.0);
        for (WORD ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(rms(heard, ch, c.channels), c.gains[ch] * full, 0.002)
                << c.channels << " channels, volume 0x" << std::hex << c.volume << ", channel " << ch;
        EXPECT_EQ(device.lastVolume(), c.volume);
        ASSERT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    }
}

}  // namespace
}  // namespace tarvelo::waveout
