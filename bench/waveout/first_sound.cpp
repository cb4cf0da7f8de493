// From waveOutWrite to the first sound on a null sink's monitor, against paplay of the same
// tone from its launch. Every onset is read off the same recording of the monitor, counted in
// frames from the frames recorded when the call was made; the sink renders a few ms ahead of
// real time, which is this method's resolution.
//   bench_first_sound [--smoke] [--runs N]

#include "bench/support/paplay_onset.h"
#include "bench/waveout/bench_support.h"
#include "tests/support/sink_recorder.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using tarvelo::waveout::testing::SinkRecorder;
namespace bench = tarvelo::bench;

namespace {

constexpr float kLoud = 0.05f;
constexpr std::size_t kNone = std::size_t(-1);

// Milliseconds from `mark` (a frame of the recording) to the first loud frame, waiting up to 3 s.
double onsetAfter(const SinkRecorder& recorder, std::size_t mark)
{
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::size_t loud = recorder.firstLoudFrame(mark, kLoud);
        if (loud != kNone)
            return double(loud - mark) * 1000.0 / SinkRecorder::kRate;
        std::this_thread::sleep_for(1ms);
    }
    return NAN;
}

// From waveOutWrite, or with `fromOpen` from waveOutOpen (a connection to the server included,
// as paplay's launch includes its own).
double engineOnset(const SinkRecorder& recorder, std::vector<char>& pcm, bool fromOpen)
{
    const WAVEFORMATEX format = bench::cdFormat();
    WAVEHDR header{};
    header.lpData = pcm.data();
    header.dwBufferLength = DWORD(pcm.size());
    HWAVEOUT h = nullptr;
    std::size_t mark = recorder.frames();
    if (waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return NAN;
    waveOutPrepareHeader(h, &header, sizeof header);
    if (!fromOpen) {
        std::this_thread::sleep_for(50ms);
        mark = recorder.frames();
    }
    waveOutWrite(h, &header, sizeof header);
    const double onset = onsetAfter(recorder, mark);
    waveOutReset(h);
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
    return onset;
}

// The monitor is recorded at 2 ms, which the sink then renders in steps of (its latency is the
// least that its streams and its monitor's recorders ask for); no onset is resolved finer.
constexpr auto kRecordLatency = std::chrono::milliseconds(2);
constexpr double kRenderStepMs = 2.0;

// An onset, against paplay's when `anchor` is given, both read in the sink's render steps.
void report(const char* what, const std::vector<double>& values, double anchor = NAN)
{
    const bench::Summary s = bench::summarise(values);
    std::printf("%-36s median %6.1f ms  (min %6.1f, max %6.1f, %zu runs)", what, s.median, s.min, s.max, values.size());
    if (std::isnan(anchor))
        std::printf("\n");
    else if (s.median <= anchor + kRenderStepMs)
        std::printf("  within one %.0f ms render step of paplay or better\n", kRenderStepMs);
    else
        std::printf("  %.1f x paplay (aim <= 2 x)\n", s.median / anchor);
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke"))
            runs = 2;
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
    }
    setenv("TARVELO_AUDIO", "pulse", 0);
    SinkRecorder recorder(SinkRecorder::Beside::SilenceAndRecording, kRecordLatency);
    if (!recorder.unavailable().empty()) {
        // Skipped only where no server was handed over; one that was handed must work.
        std::cerr << (SinkRecorder::notHanded().empty() ? "failed: " : "skipped: ") << recorder.unavailable() << "\n";
        return SinkRecorder::notHanded().empty() ? 1 : 77;
    }
    std::vector<char> pcm = bench::tone(0.3);
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-first-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "tone.wav").string();
    bench::writeWav(wav, pcm);

    std::vector<double> engine, engineOpen, paplay;
    for (int i = 0; i < runs; ++i) {
        engine.push_back(engineOnset(recorder, pcm, false));
        std::this_thread::sleep_for(100ms);
        engineOpen.push_back(engineOnset(recorder, pcm, true));
        std::this_thread::sleep_for(100ms);
        paplay.push_back(bench::paplayOnset(recorder, wav, onsetAfter));
        std::this_thread::sleep_for(100ms);
    }
    std::filesystem::remove_all(dir);
    const double anchor = bench::summarise(paplay).median;
    report("paplay launch -> first sound", paplay);
    report("waveOutWrite -> first sound", engine, anchor);
    report("waveOutOpen+write -> first sound", engineOpen, anchor);
    const auto sounded = [](const std::vector<double>& v) {
        return std::none_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });
    };
    const bool measured = sounded(engine) && sounded(engineOpen) && sounded(paplay);
    if (!measured)
        std::cerr << "some writes never sounded\n";
    return measured ? 0 : 1;
}
