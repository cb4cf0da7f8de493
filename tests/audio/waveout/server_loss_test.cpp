// A sound server that ends under a playing buffer: the loss is reported, and the session can
// still be closed. Runs its own private server (the one in PULSE_SERVER is not ours to end).

#include "platform/waveout/waveout.h"
#include "tests/support/alsa_on_sink.h"
#include "tests/support/polling.h"
#include "tests/support/private_pulse_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/pcm_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace tarvelo::waveout {
namespace {

using namespace std::chrono_literals;

// Each backend that reaches the server: pulse, and alsa through the ALSA pulse plugin.
class ServerLoss : public ::testing::TestWithParam<const char*> {};

TEST_P(ServerLoss, APlayingBufferReportsTheLostOutputAndCanBeClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString();
    // Sound tests run where a server was handed to them; this one ends a server, so it starts
    // its own beside that one.
    if (const std::string why = testing::SinkRecorder::notHanded(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_EQ(testsupport::runPulseTestServer("start", path), 0) << "no private PulseAudio server could be started";
    const testsupport::PulseTestServerStop stopOnExit{path};
    const ScopedEnv server("PULSE_SERVER", ("unix:" + path + "/native").c_str());
    const ScopedEnv output("TARVELO_AUDIO", GetParam());
    std::optional<testing::AlsaOnSink> alsa;
    if (std::string(GetParam()) == "alsa") {
        alsa.emplace("tarvelo_null");
        ASSERT_EQ(alsa->unavailable(), "");
    }

    const WAVEFORMATEX format = testing::pcmFormat(2, 44100, 16);
    std::vector<char> data = testing::sine16(format, 3.0, 440);
    WAVEHDR header = testing::headerFor(data);
    HWAVEOUT h = nullptr;
    ASSERT_EQ(waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR) << lastOpenError();
    ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
    MMTIME t{TIME_MS, {}};
    MMRESULT result = MMSYSERR_NOERROR;
    const auto readPosition = [&] { return result = waveOutGetPosition(h, &t, sizeof t); };
    ASSERT_TRUE(testsupport::pollFor([&] { return readPosition() != MMSYSERR_NOERROR || t.u.ms > 0; }, 5s))
        << "the buffer never started playing";
    ASSERT_EQ(result, MMSYSERR_NOERROR);
    ASSERT_EQ(testsupport::runPulseTestServer("stop", path), 0);

    testsupport::pollFor([&] { return readPosition() != MMSYSERR_NOERROR; }, 2s, 20ms);
    EXPECT_EQ(result, WAVERR_OUTPUTLOST) << "the lost server went unnoticed";
    EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
}

INSTANTIATE_TEST_SUITE_P(EachBackend, ServerLoss, ::testing::Values("pulse", "alsa"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tarvelo::waveout
