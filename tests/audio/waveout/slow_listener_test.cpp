// The engine alone on a sink whose one listener is slow: a screen recorder or level meter of
// another process reading the monitor at 1.5 s, so the sink renders 1.5 s ahead. The sound
// that listener records runs from the first sample to the end with no silence inside it.

#include "platform/waveout/waveout.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sink_output.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/pcm_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kRate = 44100;

// parec on the sink's monitor, writing raw 16-bit stereo to a file, as another process.
class SlowListener {
public:
    SlowListener(const std::string& sink, const std::string& file)
    {
        const std::string device = "--device=" + sink + ".monitor";
        std::vector<std::string> args{
            "parec", device, "--latency-msec=1500", "--format=s16le", "--rate=44100", "--channels=2", "--raw", file};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        m_started = posix_spawnp(&m_pid, "parec", nullptr, nullptr, argv.data(), environ) == 0;
    }
    ~SlowListener() { stop(); }
    bool started() const { return m_started; }
    void stop()
    {
        if (!m_started)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_started = false;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

TEST(SlowListener, RecordsTheSoundFromItsStartWithNoSilenceInside)
{
    if (const std::string why = testing::SinkRecorder::notHanded(); !why.empty())
        GTEST_SKIP() << why;
    testing::SinkRecorder sink(testing::SinkRecorder::Beside::Nothing);  // a sink of our own, the default
    const ScopedEnv output("TARVELO_AUDIO", outputReachingTheSink());
    ASSERT_EQ(sink.unavailable(), "");
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("heard.raw")).toStdString();
    SlowListener listener(sink.sinkName(), file);
    ASSERT_TRUE(listener.started()) << "parec (pulseaudio-utils) did not start";
    // The listener has been there a while when the sound starts, as a desktop's recorder has:
    // a recording's first two seconds on such a sink hold silence whatever plays.
    std::this_thread::sleep_for(2500ms);

    const WAVEFORMATEX format = testing::pcmFormat(2, kRate, 16);
    std::vector<char> data = testing::sine16(format, 2.0, 440, 0.5);
    WAVEHDR header = testing::headerFor(data);
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << lastOpenError();
    ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The end is found as the player finds it: by reading the position.
    while (!(header.dwFlags & WHDR_DONE) && std::chrono::steady_clock::now() < deadline) {
        MMTIME t{TIME_BYTES, {}};
        waveOutGetPosition(h, &t, sizeof t);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(header.dwFlags & WHDR_DONE) << "the buffer never ended";
    // The sink renders ahead of the listener: the whole sound is in its hands by now, and goes
    // to the listener within its latency.
    std::this_thread::sleep_for(2000ms);
    listener.stop();
    waveOutUnprepareHeader(h, &header, sizeof header);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(), [](std::int16_t v) { return v / 32768.0f; });
    const std::size_t frames = samples.size() / 2, window = kRate / 100;  // 10 ms
    std::size_t first = frames;
    for (std::size_t w = 0; w + window <= frames; w += window)
        if (testing::rmsBetween(samples, w, w + window) > 0.05) {
            first = w;
            break;
        }
    ASSERT_LT(first, frames) << "nothing was heard";
    // From its first window on, every 10 ms of the first 1.2 s is the tone, none silent. (The
    // last of the sound stays in the monitor until the sink renders again, so parec, ended
    // here, does not have it.)
    const std::size_t span = kRate * 12 / 10;
    ASSERT_GE(frames - first, span) << "the sound was cut short";
    std::vector<double> silentAt;
    for (std::size_t w = first; w + window <= first + span; w += window)
        if (testing::rmsBetween(samples, w, w + window) < 0.05)
            silentAt.push_back(double(w - first) / kRate);
    EXPECT_TRUE(silentAt.empty()) << silentAt.size() << " silent windows of 10 ms, the first "
                                  << (silentAt.empty() ? 0.0 : silentAt.front()) << " s after the start";
}

}  // namespace
}  // namespace tarvelo::waveout
