// The engine alone, in this process (no window, no event loop): CPU time per second of 44.1 kHz
// stereo played through the pulse backend, this process and the sound server together, at rate
// 1.0, and with the stretcher in the chain at rate 1.5, pitch 1.5 and both, against paplay of
// the same tone at its default settings (its own CPU from wait4, and the server's). Each is
// measured on a null sink of its own, beside a low-latency stream (20 ms, as a busy desktop
// keeps a sink) and alone on the sink. What the sink and the player's 50 ms position timer cost
// with nothing playing is measured in each run and taken off. Also said: the latency the server
// grants each stream, and whether the engine found the end of its buffer when the sound ended
// (the smoke form fails when it did not). What the real program costs is bench_cpu_per_second's.
//   bench_cpu_engine_only [--smoke] [--seconds N] [--runs N]

#include "bench/waveout/bench_support.h"
#include "bench/waveout/sound_server.h"
#include "tests/support/sink_recorder.h"

#include <sys/resource.h>

#include <csignal>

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

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}
double cpuOf(const rusage& r)
{
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

double selfCpu()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return cpuOf(r);
}

struct Run {
    double client = NAN;  // seconds of CPU of the player (this process, or paplay)
    double server = NAN;  // seconds of CPU of the sound server
    double wall = NAN;    // seconds from the start to the end found
};

// Measures `play` (which returns the client's CPU and the wall time) with the server's CPU.
template <typename Play>
Run measured(pid_t server, Play play)
{
    const double serverBefore = bench::processCpuSeconds(server);
    Run run = play();
    run.server = bench::processCpuSeconds(server) - serverBefore;
    return run;
}

// The player's position timer with nothing to ask: it wakes every 50 ms. Its cost is the
// window's event loop's, which the player has anyway, so it is taken off the engine's.
Run idle(double secondsLong)
{
    const double before = selfCpu();
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::duration<double>(secondsLong))
        std::this_thread::sleep_for(50ms);
    return {selfCpu() - before, NAN, std::chrono::duration<double>(Clock::now() - start).count()};
}

// The whole of pcm as one buffer.
WAVEHDR headerOf(std::vector<char>& pcm)
{
    WAVEHDR header{};
    header.lpData = pcm.data();
    header.dwBufferLength = DWORD(pcm.size());
    return header;
}

// A session of 44.1 kHz stereo on the default device with the buffer prepared, or null.
HWAVEOUT openPrepared(WAVEHDR& header)
{
    const WAVEFORMATEX format = bench::cdFormat();
    HWAVEOUT h = nullptr;
    if (waveOutOpen(&h, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return nullptr;
    waveOutPrepareHeader(h, &header, sizeof header);
    return h;
}

// Plays the buffer to its end as the player does: polling the position every 50 ms until it
// reaches the buffer's length.
Run engine(std::vector<char>& pcm, DWORD rate, DWORD pitch = 0x10000)
{
    WAVEHDR header = headerOf(pcm);
    const HWAVEOUT h = openPrepared(header);
    if (!h)
        return {};
    waveOutSetPlaybackRate(h, rate);
    waveOutSetPitch(h, pitch);
    Run run;
    const double before = selfCpu();
    const auto start = Clock::now();
    waveOutWrite(h, &header, sizeof header);
    MMTIME t{TIME_BYTES, {}};
    do {
        std::this_thread::sleep_for(50ms);
        waveOutGetPosition(h, &t, sizeof t);
    } while (t.u.cb < header.dwBufferLength && Clock::now() - start < 60s);
    run.client = selfCpu() - before;
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    waveOutReset(h);
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
    return run;
}

Run paplay(const std::string& wav)
{
    Run run;
    const auto start = Clock::now();
    const pid_t child = bench::spawn("paplay", {wav});
    if (child < 0)
        return run;
    int status = 0;
    rusage r{};
    wait4(child, &status, 0, &r);
    run.client = cpuOf(r);
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

// What the server granted the stream of `application` while both it and paplay play, asked
// apart from the measured runs (asking is a client of its own).
std::string latencyOf(const std::vector<bench::StreamLatency>& streams, const char* application)
{
    for (const bench::StreamLatency& s : streams)
        if (s.application == application) {
            char text[96];
            std::snprintf(text, sizeof text, "queue %.0f ms, the sink %.0f ms ahead", s.bufferMs, s.sinkMs);
            return text;
        }
    return "not seen";
}

std::vector<bench::StreamLatency> grantedLatencies(std::vector<char>& pcm, const std::string& wav)
{
    WAVEHDR header = headerOf(pcm);
    const HWAVEOUT h = openPrepared(header);
    if (!h)
        return {};
    waveOutWrite(h, &header, sizeof header);
    const pid_t child = bench::spawn("paplay", {wav});
    std::this_thread::sleep_for(1s);
    std::vector<bench::StreamLatency> streams = bench::streamLatencies();
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    waveOutReset(h);
    waveOutUnprepareHeader(h, &header, sizeof header);
    waveOutClose(h);
    return streams;
}

// Milliseconds of CPU per second of sound: the player's and the server's, less the idle
// sink's share of the server over the same time.
struct PerSecond {
    double client, server;
    double total() const { return client + server; }
};

PerSecond perSecond(const Run& run, double soundSeconds, double idleServerPerSecond, double idleClientPerSecond)
{
    return {(run.client - idleClientPerSecond * run.wall) * 1000 / soundSeconds,
            (run.server - idleServerPerSecond * run.wall) * 1000 / soundSeconds};
}

double median(const std::vector<PerSecond>& costs, double PerSecond::*part)
{
    std::vector<double> values;
    for (const PerSecond& cost : costs)
        values.push_back(cost.*part);
    return bench::summarise(values).median;
}

double medianTotal(const std::vector<PerSecond>& costs)
{
    std::vector<double> values;
    for (const PerSecond& cost : costs)
        values.push_back(cost.total());
    return bench::summarise(values).median;
}

struct Configuration {
    const char* name;
    bool neighbour;  // a low-latency stream of another process beside the measured one
};

}  // namespace

int main(int argc, char** argv)
{
    double audioSeconds = 8;
    int runs = 3;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke")) {
            smoke = true;
            audioSeconds = 0.6;
            runs = 1;
        }
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            audioSeconds = std::atof(argv[++i]);
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    setenv("TARVELO_AUDIO", "pulse", 0);
    if (const std::string why = SinkRecorder::notHanded(); !why.empty()) {
        std::cerr << "skipped: " << why << "\n";
        return 77;
    }
    const pid_t server = bench::soundServerPid();
    if (server < 0) {
        std::cerr << "failed: the sound server's process cannot be found from PULSE_SERVER\n";
        return 1;
    }
    std::vector<char> pcm = bench::tone(audioSeconds);
    std::vector<char> second = bench::tone(1.0);
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "tone.wav").string();
    bench::writeWav(wav, pcm);
    // Silence long enough for every run, all of it a hole in the file.
    const std::string silence = (dir / "silence.wav").string();
    bench::writeLongWav(silence, std::uint64_t(runs * (3 * audioSeconds + 6) + 20) * 176400, second, 0);

    bool endsFound = true;
    const Configuration configurations[] = {{"beside a 20 ms stream (as a busy desktop's sink)", true},
                                            {"alone on the sink", false}};
    std::printf("%.1f s of 44.1 kHz stereo, median of %d runs; CPU in ms per second of sound: player + sound "
                "server\n",
                audioSeconds, runs);
    for (const Configuration& configuration : configurations) {
        SinkRecorder sink(SinkRecorder::Beside::Nothing);
        if (!sink.unavailable().empty()) {
            std::cerr << "failed: " << sink.unavailable() << "\n";
            return 1;
        }
        // paplay of silence at 20 ms, in a process of its own, so that this one's CPU is the
        // engine's alone; its share of the server is part of the idle figure.
        const pid_t neighbour = configuration.neighbour
                                    ? bench::spawn("paplay", {"--latency-msec=20", "--client-name=neighbour", silence})
                                    : 0;
        std::this_thread::sleep_for(200ms);
        if (neighbour > 0)
            sink.restart();
        std::this_thread::sleep_for(100ms);

        std::vector<PerSecond> ones, oneAndHalfs, pitches, boths, paplays;
        std::vector<double> idleClients, idleServers;
        for (int run = 0; run < runs; ++run) {
            const Run still = measured(server, [&] { return idle(std::min(audioSeconds, 2.0)); });
            const double idleClient = still.client / still.wall, idleServer = still.server / still.wall;
            idleClients.push_back(idleClient * 1000);
            idleServers.push_back(idleServer * 1000);
            const Run one = measured(server, [&] { return engine(pcm, 0x10000); });
            const Run oneAndHalf = measured(server, [&] { return engine(pcm, 0x18000); });
            const Run pitch = measured(server, [&] { return engine(pcm, 0x10000, 0x18000); });
            const Run both = measured(server, [&] { return engine(pcm, 0x18000, 0x18000); });
            const Run anchor = measured(server, [&] { return paplay(wav); });
            ones.push_back(perSecond(one, audioSeconds, idleServer, idleClient));
            oneAndHalfs.push_back(perSecond(oneAndHalf, audioSeconds / 1.5, idleServer, idleClient));
            pitches.push_back(perSecond(pitch, audioSeconds, idleServer, idleClient));
            boths.push_back(perSecond(both, audioSeconds / 1.5, idleServer, idleClient));
            paplays.push_back(perSecond(anchor, audioSeconds, idleServer, 0));
            // The end is found when the sound has ended: neither before what is still queued
            // has played, nor long after (the position is polled every 50 ms). A lone null sink
            // may hold a first stream back by up to 2 s of silence it had rendered before.
            const double slack = configuration.neighbour ? 0.3 : 2.3;
            for (const auto& [played, expected] :
                 {std::pair{one, audioSeconds}, std::pair{oneAndHalf, audioSeconds / 1.5},
                  std::pair{pitch, audioSeconds}, std::pair{both, audioSeconds / 1.5}}) {
                const double late = played.wall - expected;
                if (std::isnan(played.wall) || late < -0.05 || late > slack) {
                    std::fprintf(stderr, "%s: the end was found after %.2f s of a %.2f s sound\n", configuration.name,
                                 played.wall, expected);
                    endsFound = false;
                }
            }
        }
        const std::vector<bench::StreamLatency> streams =
            smoke ? std::vector<bench::StreamLatency>{} : grantedLatencies(pcm, wav);
        if (neighbour > 0) {
            kill(neighbour, SIGTERM);
            int status = 0;
            waitpid(neighbour, &status, 0);
        }

        std::printf("%s; with nothing playing: the 50 ms position timer %.2f, the server %.2f ms/s, taken off below\n",
                    configuration.name, bench::summarise(idleClients).median, bench::summarise(idleServers).median);
        const double anchor = medianTotal(paplays);
        const auto report = [&](const char* what, const std::vector<PerSecond>& costs, bool compared) {
            std::printf("  %-16s %5.2f + %5.2f = %5.2f ms/s", what, median(costs, &PerSecond::client),
                        median(costs, &PerSecond::server), medianTotal(costs));
            if (compared)
                std::printf("  %.2f x paplay (aim <= 1.5 x)", medianTotal(costs) / anchor);
            std::printf("\n");
        };
        report("engine, rate 1.0", ones, true);
        report("engine, rate 1.5", oneAndHalfs, true);
        report("engine, pitch 1.5", pitches, true);
        report("engine, both 1.5", boths, true);
        report("paplay, default", paplays, false);
        if (!smoke)
            std::printf("  granted: the engine's stream %s; paplay's %s\n", latencyOf(streams, "Tarvelo").c_str(),
                        latencyOf(streams, "paplay").c_str());
    }
    std::filesystem::remove_all(dir);
    if (smoke)
        std::printf("(smoke: too short to compare, and the server may be shared)\n");
    return endsFound ? 0 : 1;
}
