// CPU time per second of 44.1 kHz stereo played through the pulse backend at rate and pitch 1.0,
// and with the stretcher in the chain at rate 1.5, pitch 1.5 and both, against paplay of the
// same tone at 1.0. Ours is this
// process's getrusage over the play, less the sink's silent keeper measured alone; paplay's
// is its own, from wait4.
//   bench_cpu_per_second [--smoke] [--seconds N]

#include "bench/waveout/bench_support.h"
#include "tests/support/sink_recorder.h"

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tarvelo::waveout::testing::SinkRecorder;
namespace bench = tarvelo::bench;

namespace {

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }
double cpuOf(const rusage& r) { return seconds(r.ru_utime) + seconds(r.ru_stime); }

double selfCpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return cpuOf(r);
}

struct Run {
    double cpu;   // seconds of CPU
    double wall;  // seconds the sound took
};

Run idle(double secondsLong) {
    const double before = selfCpu();
    std::this_thread::sleep_for(std::chrono::duration<double>(secondsLong));
    return {selfCpu() - before, secondsLong};
}

Run engine(std::vector<char>& pcm, DWORD rate, DWORD pitch = 0x10000) {
    const WAVEFORMATEX format = bench::cdFormat();
    WAVEHDR header{};
    header.lpData = pcm.data();
    header.dwBufferLength = DWORD(pcm.size());
    HWAVEOUT h = nullptr;
    if (waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return {NAN, NAN};
    waveOutPrepareHeader(h, &header, sizeof header);
    waveOutSetPlaybackRate(h, rate);
    waveOutSetPitch(h, pitch);
    const double before = selfCpu();
    const auto start = Clock::now();
    waveOutWrite(h, &header, sizeof header);
    MMTIME t{TIME_BYTES, {}};
    do {
        std::this_thread::sleep_for(50ms);  // the player's polling interval
        waveOutGetPosition(h, &t, sizeof t);
    } while (t.u.cb < header.dwBufferLength && Clock::now() - start < 60s);
    const Run run{selfCpu() - before, std::chrono::duration<double>(Clock::now() - start).count()};
    waveOutReset(h);
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
    return run;
}

Run paplay(const std::string& wav) {
    const auto start = Clock::now();
    const pid_t child = bench::spawn("paplay", {wav});
    if (child < 0) return {NAN, NAN};
    int status = 0;
    rusage r{};
    wait4(child, &status, 0, &r);
    return {cpuOf(r), std::chrono::duration<double>(Clock::now() - start).count()};
}

void report(const char* what, const Run& run, double audioSeconds, double baselinePerSecond) {
    const double cpu = run.cpu - baselinePerSecond * run.wall;
    std::printf("%-28s %6.2f ms CPU per second of sound, %6.2f ms per second of source (%.2f s played)\n", what,
                cpu * 1000 / run.wall, cpu * 1000 / audioSeconds, run.wall);
}

}  // namespace

int main(int argc, char** argv) {
    double audioSeconds = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke")) audioSeconds = 0.5;
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) audioSeconds = std::atof(argv[++i]);
    }
    setenv("TARVELO_AUDIO", "pulse", 0);
    SinkRecorder sink(false);
    if (!sink.unavailable().empty()) {
        // Skipped only where no server was handed over; one that was handed must work.
        std::cerr << (SinkRecorder::notHanded().empty() ? "failed: " : "skipped: ") << sink.unavailable() << "\n";
        return SinkRecorder::notHanded().empty() ? 1 : 77;
    }
    std::vector<char> pcm = bench::tone(audioSeconds);
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "tone.wav").string();
    bench::writeWav(wav, pcm);

    const Run keeper = idle(std::min(audioSeconds, 2.0));
    const double baseline = keeper.cpu / keeper.wall;
    std::printf("baseline (silent keeper alone) %.2f ms CPU per second, subtracted below\n", baseline * 1000);
    const Run one = engine(pcm, 0x10000);
    const Run oneAndHalf = engine(pcm, 0x18000);
    const Run pitchOneAndHalf = engine(pcm, 0x10000, 0x18000);
    const Run bothOneAndHalf = engine(pcm, 0x18000, 0x18000);
    const Run anchor = paplay(wav);
    std::filesystem::remove_all(dir);
    report("engine, rate 1.0", one, audioSeconds, baseline);
    report("engine, rate 1.5", oneAndHalf, audioSeconds, baseline);
    report("engine, pitch 1.5", pitchOneAndHalf, audioSeconds, baseline);
    report("engine, rate and pitch 1.5", bothOneAndHalf, audioSeconds, baseline);
    report("paplay, rate 1.0", anchor, audioSeconds, 0);
    for (const Run& run : {one, oneAndHalf, pitchOneAndHalf, bothOneAndHalf})
        if (std::isnan(run.cpu)) return 1;
    return 0;
}
