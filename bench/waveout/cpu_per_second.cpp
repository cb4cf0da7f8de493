// CPU time per second of sound of the real program as a user runs it: the built tarvelo with its
// window mapped on a private X server, TARVELO_AUDIO=pulse on the server of PULSE_SERVER, a
// drive of its own holding one file, its rate or pitch set in its own dialogs and Play pressed
// in its menu, all by real keys through the X input path (xdotool, XTest). Counted: every
// thread of the player (/proc/PID/stat, the ended ones too) and of the sound server, and the
// X server's time beside them. On a null sink of its own, alone on it and beside a 20 ms stream
// of another process; at rate 1.0, rate 1.5 and pitch 1.5. Anchors in the same run: paplay at
// its defaults for rate 1.0, `sox f.wav -t wav - tempo 1.5 | paplay` for rate 1.5 (the same
// work) and `sox ... pitch 701.955 | paplay` for pitch 1.5.
//   bench_cpu_per_second [--smoke] [--seconds N] [--runs N] [--program PATH]
// The smoke form fails when a Play never reaches the sink, a window never maps, or an anchor
// does not run; never on a figure.

#include "bench/waveout/bench_support.h"
#include "bench/waveout/real_program.h"
#include "bench/waveout/sound_server.h"
#include "tests/support/sink_recorder.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tarvelo::waveout::testing::SinkRecorder;
namespace bench = tarvelo::bench;

namespace {

#ifndef TARVELO_EXECUTABLE
#define TARVELO_EXECUTABLE "tarvelo"
#endif

struct Setting {
    const char* name;
    const char* rate;                       // typed into the Playback Rate dialog, or null
    const char* pitch;                      // typed into the Pitch dialog, or null
    double speed;                           // how much faster than the file the sound plays
    std::vector<std::string> anchorEffect;  // sox's effect for the anchor; empty: paplay of the file
    const char* anchorName;
};

const Setting kSettings[] = {
    {"rate 1.0", nullptr, nullptr, 1.0, {}, "paplay at its defaults"},
    {"rate 1.5", "1.5", nullptr, 1.5, {"tempo", "1.5"}, "sox tempo 1.5 | paplay"},
    {"pitch 1.5", nullptr, "1.5", 1.0, {"pitch", "701.955"}, "sox pitch 701.955 | paplay"},
};

// Seconds of CPU over one measured play.
struct Cost {
    double player = NAN, server = NAN, x = NAN;
    double wall = NAN;  // seconds the measure took
    bool reachedSink = false;
};

double seconds(const rusage& r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Whether a stream of `application` plays (uncorked) on the server now.
bool playing(const char* application)
{
    for (const bench::StreamLatency& s : bench::streamLatencies())
        if (s.application == application && !s.corked)
            return true;
    return false;
}

struct Context {
    std::string program, display, drive;
    pid_t server, x;
    double soundSeconds;
};

// The program started afresh (settings of its own), the folder listed, the setting typed into
// its dialog, then Play: measured from the Play keys to the end of the sound and a second more.
Cost engine(const Context& c, const Setting& setting)
{
    Cost cost;
    const std::string config = c.drive + "/config-" + std::to_string(Clock::now().time_since_epoch().count());
    std::filesystem::create_directories(config);
    bench::RunningProgram player(
        c.program, c.display,
        {{"TARVELO_AUDIO", "pulse"}, {"TARVELO_DRIVES", "c=" + c.drive + "/drive"}, {"XDG_CONFIG_HOME", config}});
    if (player.window().empty()) {
        std::cerr << "the program's window was not mapped\n";
        return cost;
    }
    // The list has the focus at first: Shift+F6 to the tree, Down to the folder, Enter lists it.
    player.keys({"shift+F6", "Down", "Return"});
    for (const auto& [value, keys, title] :
         {std::tuple{setting.rate, "d", "^Playback Rate$"}, std::tuple{setting.pitch, "p", "^Pitch$"}}) {
        if (!value)
            continue;
        player.keys({"alt+o", keys});
        if (!player.focusWindowNamed(title)) {
            std::cerr << "the dialog " << title << " did not open\n";
            return cost;
        }
        player.keys({"ctrl+a"});
        player.type(value);
        player.keys({"Return"});
        player.focusMainWindow();
    }
    std::this_thread::sleep_for(500ms);
    const double playerBefore = bench::processTicksSeconds(player.pid());
    const double serverBefore = bench::processCpuSeconds(c.server), xBefore = bench::processCpuSeconds(c.x);
    const auto start = Clock::now();
    player.keys({"alt+p", "p"});
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(1.0, c.soundSeconds / setting.speed / 2)));
    cost.reachedSink = playing("Tarvelo");
    std::this_thread::sleep_until(start + std::chrono::duration<double>(c.soundSeconds / setting.speed + 1.0));
    cost.player = bench::processTicksSeconds(player.pid()) - playerBefore;
    cost.server = bench::processCpuSeconds(c.server) - serverBefore;
    cost.x = bench::processCpuSeconds(c.x) - xBefore;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return cost;
}

// The anchor: paplay of the file, or sox's effect piped into paplay, to its end.
Cost anchor(const Context& c, const Setting& setting, const std::string& wav)
{
    Cost cost;
    const double serverBefore = bench::processCpuSeconds(c.server), xBefore = bench::processCpuSeconds(c.x);
    const auto start = Clock::now();
    std::vector<pid_t> children;
    int fds[2] = {-1, -1};
    if (setting.anchorEffect.empty()) {
        children.push_back(bench::spawn("paplay", {wav}));
    } else if (pipe2(fds, O_CLOEXEC) == 0) {  // each end only where it is given
        std::vector<std::string> sox{"sox", "-V1", wav, "-t", "wav", "-"};
        sox.insert(sox.end(), setting.anchorEffect.begin(), setting.anchorEffect.end());
        children.push_back(bench::spawnRedirected(sox, -1, fds[1]));
        children.push_back(bench::spawnRedirected({"paplay"}, fds[0], -1));
        close(fds[0]);
        close(fds[1]);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(1.0, c.soundSeconds / setting.speed / 2)));
    cost.reachedSink = playing("paplay");
    double clients = 0;
    for (pid_t child : children) {
        int status = 0;
        rusage r{};
        if (child <= 0 || wait4(child, &status, 0, &r) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            cost.reachedSink = false;
        clients += seconds(r);
    }
    cost.player = clients;
    cost.server = bench::processCpuSeconds(c.server) - serverBefore;
    cost.x = bench::processCpuSeconds(c.x) - xBefore;
    cost.wall = std::chrono::duration<double>(Clock::now() - start).count();
    return cost;
}

// Milliseconds of CPU per second of sound.
double medianOf(const std::vector<Cost>& costs, double Cost::*part, double soundSeconds)
{
    std::vector<double> values;
    for (const Cost& cost : costs)
        values.push_back(cost.*part * 1000 / soundSeconds);
    return bench::summarise(values).median;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double soundSeconds = 12;
    int runs = 2;
    bool smoke = false;
    std::string program = TARVELO_EXECUTABLE;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke")) {
            smoke = true;
            soundSeconds = 1.0;
            runs = 1;
        }
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            soundSeconds = std::atof(argv[++i]);
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--program") && i + 1 < argc)
            program = argv[++i];
    }
    if (const std::string why = SinkRecorder::notHanded(); !why.empty()) {
        std::cerr << "skipped: " << why << "\n";
        return 77;
    }
    for (const char* tool : {"Xvfb", "xdotool", "sox", "paplay"})
        if (!bench::runCommand({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"})) {
            std::cerr << "skipped: " << tool << " is missing (Debian: xvfb, xdotool, sox, pulseaudio-utils)\n";
            return 77;
        }
    const pid_t server = bench::soundServerPid();
    if (server < 0) {
        std::cerr << "failed: the sound server's process cannot be found from PULSE_SERVER\n";
        return 1;
    }
    bench::PrivateDisplay display;
    if (display.display().empty()) {
        std::cerr << "failed: Xvfb did not start\n";
        return 1;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("tarvelo-cpu-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "drive" / "music");
    const std::string wav = (dir / "drive" / "music" / "tone.wav").string();
    bench::writeWav(wav, bench::tone(soundSeconds));
    const std::vector<char> second = bench::tone(1.0);
    const std::string silence = (dir / "silence.wav").string();
    bench::writeLongWav(silence, std::uint64_t(runs * 6 * (soundSeconds + 6) + 60) * 176400, second, 0);
    const Context context{program, display.display(), dir.string(), server, display.pid(), soundSeconds};

    bool allSounded = true;
    std::printf("%.1f s of 44.1 kHz stereo, median of %d runs; CPU in ms per second of sound: player + sound "
                "server (the X server beside); the idle sink's share of the server taken off both sides\n",
                soundSeconds, runs);
    // The smoke form: alone on the sink, at rate 1.0 and 1.5 (the plain chain and the stretcher).
    const std::vector<bool> conditions = smoke ? std::vector<bool>{false} : std::vector<bool>{false, true};
    const std::size_t settings = smoke ? 2 : std::size(kSettings);
    for (const bool beside : conditions) {
        SinkRecorder sink(SinkRecorder::Beside::Nothing);
        if (!sink.unavailable().empty()) {
            std::cerr << "failed: " << sink.unavailable() << "\n";
            return 1;
        }
        const pid_t neighbour =
            beside ? bench::spawn("paplay", {"--latency-msec=20", "--client-name=neighbour", silence}) : 0;
        std::this_thread::sleep_for(200ms);
        if (neighbour > 0)
            sink.restart();
        std::printf("%s\n", beside ? "beside a 20 ms stream of another process" : "alone on the sink");
        for (std::size_t s = 0; s < settings; ++s) {
            const Setting& setting = kSettings[s];
            std::vector<Cost> engines, anchors;
            std::vector<double> idles;
            // The idle sink's share of the server, once what the last measure left (its client's
            // leaving) has settled, measured just before each measure and taken off that one.
            const auto idleServer = [&] {
                std::this_thread::sleep_for(1s);
                const double before = bench::processCpuSeconds(server);
                const auto start = Clock::now();
                std::this_thread::sleep_for(smoke ? 500ms : 2s);
                idles.push_back((bench::processCpuSeconds(server) - before) /
                                std::chrono::duration<double>(Clock::now() - start).count());
                return idles.back();
            };
            for (int run = 0; run < runs; ++run) {
                const double engineIdle = idleServer();
                engines.push_back(engine(context, setting));
                engines.back().server -= engineIdle * engines.back().wall;
                const double anchorIdle = idleServer();
                anchors.push_back(anchor(context, setting, wav));
                anchors.back().server -= anchorIdle * anchors.back().wall;
                allSounded = allSounded && engines.back().reachedSink && anchors.back().reachedSink;
            }
            const double sound = soundSeconds / setting.speed;
            const double e[] = {medianOf(engines, &Cost::player, sound), medianOf(engines, &Cost::server, sound),
                                medianOf(engines, &Cost::x, sound)};
            const double a[] = {medianOf(anchors, &Cost::player, sound), medianOf(anchors, &Cost::server, sound),
                                medianOf(anchors, &Cost::x, sound)};
            std::printf("  %-10s the program %5.2f + %5.2f = %5.2f ms/s (X %4.2f); %s %5.2f + %5.2f = %5.2f ms/s; "
                        "%.2f x (the idle server %.1f ms/s taken off)\n",
                        setting.name, e[0], e[1], e[0] + e[1], e[2], setting.anchorName, a[0], a[1], a[0] + a[1],
                        (e[0] + e[1]) / (a[0] + a[1]), bench::summarise(idles).median);
        }
        bench::endChild(neighbour);
    }
    std::filesystem::remove_all(dir);
    if (smoke)
        std::printf("(smoke: too short to compare, and the server may be shared)\n");
    if (!allSounded)
        std::cerr << "a Play or an anchor never reached the sink\n";
    return allSounded ? 0 : 1;
}
