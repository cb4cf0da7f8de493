// The engine on a real PulseAudio server: what reaches the sink's monitor is what was asked for.

#include "platform/waveout/waveout.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sink_output.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::headerFor;
using testing::Loudness;
using testing::loudness;
using testing::pcmFormat;
using testing::rmsBetween;
using testing::sine16;
using testing::SinkRecorder;
using testing::toneShare;

constexpr double kRecordRate = SinkRecorder::kRate;
constexpr auto framesIn = &SinkRecorder::framesIn;

class OnPulse : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        recorder = std::make_unique<SinkRecorder>();
        ASSERT_EQ(recorder->unavailable(), "");
        audio.emplace("TARVELO_AUDIO", outputReachingTheSink());
        ASSERT_TRUE(recorder->recordFor(100ms)) << "a stretch of recorded silence before the sound";
    }

    void play(double seconds, double amplitude = 0.5)
    {
        data = sine16(format, seconds, 440, amplitude);
        header = headerFor(data);
        ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << lastOpenError();
        ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    }
    void write()
    {
        ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
        written = Clock::now();
        writtenFrame = recorder->frames();
    }
    // Lets the buffer play this long on the sink's clock, the recording's.
    void playFor(std::chrono::milliseconds span)
    {
        ASSERT_TRUE(recorder->awaitFrames(writtenFrame + framesIn(span))) << "the recording stalled";
    }
    DWORD bytes()
    {
        MMTIME t{TIME_BYTES, {}};
        EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
        return t.u.cb;
    }
    // Polls as the player does (every 20 ms here) until the whole buffer is reported played.
    Clock::duration waitForEnd(std::chrono::seconds limit = 10s)
    {
        DWORD last = 0;
        while (Clock::now() - written < limit) {
            const DWORD now = bytes();
            EXPECT_GE(now, last) << "the position went back";
            EXPECT_LE(now, header.dwBufferLength);
            last = now;
            if (now == header.dwBufferLength)
                break;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(last, header.dwBufferLength) << "never reached the end";
        return Clock::now() - written;
    }
    void TearDown() override
    {
        if (h) {
            waveOutReset(h);
            waveOutUnprepareHeader(h, &header, sizeof header);
            EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
        }
        recorder.reset();
    }
    // The recording once it runs `settle` past its present end: the sink's tail of the sound,
    // or a stretch in which none must come.
    std::vector<float> recordingAfter(std::chrono::milliseconds settle)
    {
        EXPECT_TRUE(recorder->recordFor(settle)) << "the recording stalled";
        return recorder->samples();
    }

    std::unique_ptr<SinkRecorder> recorder;
    WAVEFORMATEX format = pcmFormat(2, 44100, 16);
    std::vector<char> data;
    WAVEHDR header{};
    HWAVEOUT h = nullptr;
    Clock::time_point written;
    std::size_t writtenFrame = 0;  // the recording's length at the write
    std::optional<ScopedEnv> audio;
};

TEST_F(OnPulse, AWrittenToneIsHeardAsWrittenAndTheBufferEnds)
{
    play(1.0);
    write();
    const double took = std::chrono::duration<double>(waitForEnd()).count();
    EXPECT_NEAR(took, 1.0, 0.15) << "the position ends when the sound does";
    const auto rec = recordingAfter(150ms);
    const Loudness l = loudness(rec);
    ASSERT_GE(l.firstSecond, 0) << "nothing reached the sink";
    EXPECT_NEAR(l.lastSecond - l.firstSecond, 1.0, 0.05);
    EXPECT_NEAR(l.rms, 0.5 / std::sqrt(2.0), 0.03) << "the level as written";
    const auto first = std::size_t(l.firstSecond * kRecordRate);
    EXPECT_GT(toneShare(rec, 440, first, first + framesIn(900ms)), 0.95) << "a clean 440 Hz";
    EXPECT_LT(toneShare(rec, 520, first, first + framesIn(900ms)), 0.01);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    h = nullptr;
}

TEST_F(OnPulse, PauseHaltsSoundAndPosition)
{
    play(1.0);
    write();
    playFor(400ms);
    ASSERT_EQ(waveOutPause(h), MMSYSERR_NOERROR);
    const std::size_t pausedAt = recorder->frames();
    const DWORD frozen = bytes();
    EXPECT_NEAR(double(frozen) / format.nAvgBytesPerSec, 0.4, 0.06);
    // 400 ms of the pause on the recording, for the position and the sound to stay still.
    ASSERT_TRUE(recorder->recordFor(400ms));
    EXPECT_EQ(bytes(), frozen) << "the position moved while paused";
    const std::size_t resumedAt = recorder->frames();
    ASSERT_EQ(waveOutRestart(h), MMSYSERR_NOERROR);
    written = Clock::now();
    waitForEnd();
    const auto rec = recordingAfter(150ms);
    EXPECT_LT(rmsBetween(rec, pausedAt + framesIn(80ms), resumedAt), 0.001) << "sound while paused";
    const Loudness before = loudness(rec, 0, pausedAt);
    const Loudness after = loudness(rec, resumedAt);
    ASSERT_GE(before.firstSecond, 0);
    ASSERT_GE(after.firstSecond, 0) << "nothing after the restart";
    const double heard = (before.lastSecond - before.firstSecond) + (after.lastSecond - after.firstSecond);
    EXPECT_NEAR(heard, 1.0, 0.06) << "the queued sound is kept over the pause, nothing lost or doubled";
}

TEST_F(OnPulse, ResetStopsTheSoundAndTheBuffer)
{
    play(2.0);
    write();
    playFor(300ms);
    ASSERT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
    const std::size_t resetAt = recorder->frames();
    EXPECT_EQ(bytes(), 0u);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    const auto rec = recordingAfter(500ms);
    EXPECT_LT(rmsBetween(rec, resetAt + framesIn(80ms), rec.size() / 2), 0.001) << "sound after reset";
    ASSERT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    h = nullptr;
}

TEST_F(OnPulse, VolumeZeroIsSilenceAndTheBufferStillPlaysThrough)
{
    play(0.5);
    ASSERT_EQ(waveOutSetVolume(h, 0), MMSYSERR_NOERROR);
    write();
    const double took = std::chrono::duration<double>(waitForEnd()).count();
    EXPECT_NEAR(took, 0.5, 0.15);
    const auto rec = recordingAfter(100ms);
    EXPECT_LT(rmsBetween(rec, 0, rec.size() / 2), 0.0001);
}

TEST_F(OnPulse, RateTwoHalvesThePlayingTimeKeepsThePitchAndEndsAtTheBuffersLength)
{
    play(1.0);
    ASSERT_EQ(waveOutSetPlaybackRate(h, 0x20000), MMSYSERR_NOERROR);
    write();
    const double took = std::chrono::duration<double>(waitForEnd()).count();
    EXPECT_NEAR(took, 0.5, 0.15);
    EXPECT_EQ(bytes(), header.dwBufferLength);
    const auto rec = recordingAfter(150ms);
    const Loudness l = loudness(rec);
    ASSERT_GE(l.firstSecond, 0);
    EXPECT_NEAR(l.lastSecond - l.firstSecond, 0.5, 0.06);
    const auto first = std::size_t(l.firstSecond * kRecordRate);
    EXPECT_GT(toneShare(rec, 440, first + framesIn(50ms), first + framesIn(400ms)), 0.8) << "rate keeps the pitch";
}

// The stretcher's tail reaches the sink as one continuous end: within the heard span of a
// 440 Hz sine at half of full scale (which crosses zero in one sample) no millisecond is digital
// silence, the span lasts the buffer's length at the rate, and the end is found with it. The
// sink runs at the file's own rate, so no resampler stands between the engine and the monitor.
// A sound server on a loaded machine may itself drop a quantum now and then (PipeWire's graph
// leaves 10 ms of zeros where it missed its turn): a gap is told from that by playing the case
// once more, since the stretcher's fault falls at the same place every time.
TEST_F(OnPulse, ASlowedOrPitchShiftedBufferEndsWholeAndOnTime)
{
    const struct {
        const char* name;
        DWORD rate, pitch;
        double seconds;
    } cases[] = {
        {"rate 0.25", 0x4000, 0x10000, 2.0},
        {"rate 0.5", 0x8000, 0x10000, 1.0},
        {"pitch 2", 0x10000, 0x20000, 0.5},
    };
    struct Heard {
        double took = 0, span = 0;  // seconds to the end found; seconds of the heard span
        double longestGapMs = 0, gapAt = 0;
    };
    format = pcmFormat(2, SinkRecorder::kRate, 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto playCase = [&](Heard& heard) {
            play(0.5);
            ASSERT_EQ(waveOutSetPlaybackRate(h, c.rate), MMSYSERR_NOERROR);
            ASSERT_EQ(waveOutSetPitch(h, c.pitch), MMSYSERR_NOERROR);
            write();
            heard.took = std::chrono::duration<double>(waitForEnd()).count();
            const auto rec = recordingAfter(200ms);
            const auto sounding = [&](std::size_t f) { return rec[2 * f] != 0.0f || rec[2 * f + 1] != 0.0f; };
            std::size_t first = writtenFrame, last = rec.size() / 2;
            while (first < last && !sounding(first))
                ++first;
            while (last > first && !sounding(last - 1))
                --last;
            ASSERT_LT(first, last) << "nothing reached the sink";
            heard.span = double(last - first) / kRecordRate;
            std::size_t silent = 0, longest = 0, longestEnd = 0;
            for (std::size_t f = first; f < last; ++f) {
                silent = sounding(f) ? 0 : silent + 1;
                if (silent > longest) {
                    longest = silent;
                    longestEnd = f;
                }
            }
            heard.longestGapMs = double(longest) / kRecordRate * 1000;
            heard.gapAt = double(longestEnd - first) / kRecordRate;
            waveOutReset(h);
            waveOutUnprepareHeader(h, &header, sizeof header);
            ASSERT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
            h = nullptr;
        };
        Heard heard;
        ASSERT_NO_FATAL_FAILURE(playCase(heard));
        if (heard.longestGapMs >= 1.0) {
            const Heard before = heard;
            ASSERT_NO_FATAL_FAILURE(playCase(heard));
            if (heard.longestGapMs >= 1.0)
                ADD_FAILURE() << "digital silence twice: " << before.longestGapMs << " ms " << before.gapAt
                              << " s into the sound, then " << heard.longestGapMs << " ms " << heard.gapAt << " s in";
        }
        EXPECT_NEAR(heard.took, c.seconds, 0.15) << "the end is found when the sound ends";
        EXPECT_NEAR(heard.span, c.seconds, 0.06) << "the buffer's length at the rate";
    }
}

TEST_F(OnPulse, CloseWhilePlayingIsRefusedAndTheSoundGoesOn)
{
    play(1.0);
    write();
    EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
    waitForEnd();
    const auto rec = recordingAfter(150ms);
    const Loudness l = loudness(rec);
    ASSERT_GE(l.firstSecond, 0);
    EXPECT_NEAR(l.lastSecond - l.firstSecond, 1.0, 0.05) << "the whole buffer played after the refused close";
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR) << "and the device closes once it has";
    h = nullptr;
}

}  // namespace
}  // namespace tarvelo::waveout
