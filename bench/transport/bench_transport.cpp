// The player's transport as a user hears it, on a null sink's monitor, for files of 3 s,
// 100 MiB and 1 GiB (and 4 GiB, mostly a hole, where memory allows): from the Play command to
// the first sound (load, open and write of a new session), from Pause to silence, and the
// silence a resume adds (Pause, then Play: the file is loaded again from the pause position
// into a new session); and the peak resident size while the 1 GiB file plays. The anchor is
// paplay's start-up, launch to first sound, on the same sink in the same run. Every onset is
// read off one recording, in frames from the frame recorded at the command.
//   bench_transport [--smoke] [--runs N]

#include "app/main_frame.h"
#include "app/tarvelo_app.h"
#include "bench/support/paplay_onset.h"
#include "bench/waveout/bench_support.h"
#include "bench/waveout/real_program.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/messagebox.h"
#include "res/resource_ids.h"
#include "tests/support/sink_recorder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tarvelo::waveout::testing::SinkRecorder;
namespace bench = tarvelo::bench;

#ifndef TARVELO_EXECUTABLE
#define TARVELO_EXECUTABLE "tarvelo"
#endif

namespace {

constexpr float kLoud = 0.05f;
constexpr std::size_t kNone = std::size_t(-1);
constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
// The monitor is recorded at 2 ms, which the sink then renders in steps of (its latency is the
// least that its streams and its monitor's recorders ask for); no onset is resolved finer.
constexpr auto kRecordLatency = std::chrono::milliseconds(2);
constexpr double kRenderStepMs = 2.0;
// What a playing file may hold beyond what has played: the fill thread reads this far ahead.
constexpr std::uint64_t kReadAheadBytes = std::uint64_t(32) << 20;
// A pause still sounding this long after the command is a pause that does not work.
constexpr double kBrokenPauseMs = 500;

double framesToMs(std::size_t frames)
{
    return double(frames) * 1000.0 / SinkRecorder::kRate;
}

// Runs the player's event loop (its position timer included) for a while.
void pumpFor(std::chrono::milliseconds span)
{
    const auto deadline = Clock::now() + span;
    while (Clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        std::this_thread::sleep_for(1ms);
    }
}

// Milliseconds from `mark` to the first loud frame, pumping events for up to 3 s.
double onsetAfter(const SinkRecorder& recorder, std::size_t mark)
{
    const auto deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        const std::size_t loud = recorder.firstLoudFrame(mark, kLoud);
        if (loud != kNone)
            return framesToMs(loud - mark);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(1ms);
    }
    return NAN;
}

// Milliseconds from `mark` to the last loud frame after it (0: silent from the mark on).
double lastSoundAfter(const SinkRecorder& recorder, std::size_t mark)
{
    const std::vector<float> rec = recorder.samples();
    std::size_t last = mark;
    for (std::size_t i = mark * SinkRecorder::kChannels; i < rec.size(); ++i)
        if (std::fabs(rec[i]) > kLoud)
            last = i / SinkRecorder::kChannels;
    return framesToMs(last - mark);
}

bool anyMissing(const std::vector<double>& values)
{
    return values.empty() || std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

// An onset against paplay's, both read in the sink's render steps.
void reportOnset(const char* what, const std::vector<double>& values, double anchorMs)
{
    const bench::Summary s = bench::summarise(values);
    std::printf("  %-34s median %5.1f ms (min %5.1f, max %5.1f)", what, s.median, s.min, s.max);
    if (s.median <= anchorMs + kRenderStepMs)
        std::printf("  within one %.0f ms render step of paplay or better\n", kRenderStepMs);
    else
        std::printf("  %.1f x paplay's %.1f ms (aim <= 2 x)\n", s.median / anchorMs, anchorMs);
}

// The same commands given to the real program on a private X server, each through the X input
// path as a user's key (xdotool, XTest): its Play menu opened with Alt+P, then P pressed at the
// mark (Play, again Pause, again the resume), Alt+P T to stop. The onset counts xdotool's own
// start too (given apart: a key that does nothing, launch to exit).
struct ProgramFigures {
    std::vector<double> playToSound, pauseToSilence, resumeToSound, xdotoolLaunch;
    bool started = false;
};

ProgramFigures programFigures(const SinkRecorder& recorder, const std::string& root, int runs)
{
    ProgramFigures f;
    bench::PrivateDisplay display;
    if (display.display().empty())
        return f;
    const std::string drive = root + "/program-drive";
    std::filesystem::create_directories(drive + "/music");
    std::filesystem::create_directories(root + "/program-config");
    bench::writeWav(drive + "/music/tone.wav", bench::tone(3.0));
    bench::RunningProgram program(
        TARVELO_EXECUTABLE, display.display(),
        {{"TARVELO_AUDIO", "pulse"}, {"TARVELO_DRIVES", "c=" + drive}, {"XDG_CONFIG_HOME", root + "/program-config"}});
    if (program.window().empty())
        return f;
    f.started = true;
    program.keys({"shift+F6", "Down", "Return"});
    std::this_thread::sleep_for(300ms);
    const auto press = [&](const char* key) {
        program.keys({"alt+p"});
        std::this_thread::sleep_for(300ms);  // the menu open
        const std::size_t mark = recorder.frames();
        program.keys({key});
        return mark;
    };
    for (int run = 0; run < runs; ++run) {
        f.playToSound.push_back(onsetAfter(recorder, press("p")));
        std::this_thread::sleep_for(400ms);
        const std::size_t paused = press("p");
        std::this_thread::sleep_for(300ms);
        f.pauseToSilence.push_back(lastSoundAfter(recorder, paused));
        f.resumeToSound.push_back(onsetAfter(recorder, press("p")));
        std::this_thread::sleep_for(200ms);
        press("t");
        std::this_thread::sleep_for(300ms);
        const auto before = Clock::now();
        program.keys({"shift"});
        f.xdotoolLaunch.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count() - 120);
    }
    return f;
}

struct Size {
    const char* name;
    std::uint64_t dataBytes;
    std::uint64_t writtenBytes;  // the rest of the data is a hole
};

struct Figures {
    std::vector<double> command, playToSound, pauseToSilence, resumeToSound;
};

}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke")) {
            smoke = true;
            runs = 1;
        }
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setenv("TARVELO_AUDIO", "pulse", 0);
    std::optional<SinkRecorder> onsets(std::in_place, SinkRecorder::Beside::SilenceAndRecording, kRecordLatency);
    SinkRecorder& recorder = *onsets;
    if (!recorder.unavailable().empty()) {
        // Skipped only where no server was handed over; one that was handed must work.
        std::cerr << (SinkRecorder::notHanded().empty() ? "failed: " : "skipped: ") << recorder.unavailable() << "\n";
        return SinkRecorder::notHanded().empty() ? 1 : 77;
    }

    // The player in a settings folder and a drive of its own.
    QTemporaryDir config;
    QTemporaryDir drive(QDir::tempPath() + QStringLiteral("/tarvelo-bench-transport-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("TARVELO_DRIVES", ("c=" + drive.path()).toUtf8());
    int messages = 0;
    setMessageBoxHook([&messages](const MessageBoxRequest& request) {
        std::cerr << "message: " << request.text.toStdString() << "\n";
        ++messages;
        return IDOK;
    });

    // One second of tone, whole cycles of 440 Hz, so that it repeats without a seam.
    const std::vector<char> second = bench::tone(1.0);
    const std::uint64_t threeSeconds = 3 * second.size();
    std::vector<Size> sizes;
    if (smoke) {
        sizes = {{"3 s", threeSeconds, threeSeconds}, {"24 MiB", 24 * kMiB, 24 * kMiB}};
    } else {
        sizes = {{"3 s", threeSeconds, threeSeconds},
                 {"100 MiB", 100 * kMiB, 100 * kMiB},
                 {"1 GiB", 1024 * kMiB, 1024 * kMiB}};
        // The largest a WAV header can hold, the first 30 s tone and the rest a hole; its block
        // takes 4 GiB of memory.
        if (bench::availableMiB() > 12 * 1024)
            sizes.push_back({"4 GiB, sparse", 0xFFFFFFFCu, 30 * second.size()});
        else
            std::printf("4 GiB file left out: %ld MiB of memory available\n", bench::availableMiB());
    }
    QStringList files;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QString path = QDir(drive.path()).filePath(QStringLiteral("f%1.wav").arg(i));
        if (!bench::writeLongWav(path.toStdString(), sizes[i].dataBytes, second, sizes[i].writtenBytes)) {
            std::printf("%s file left out: the disk does not hold it as a sparse file\n", sizes[i].name);
            sizes.resize(i);
            break;
        }
        files.append(path);
    }
    const std::string anchorWav = QDir(drive.path()).filePath(QStringLiteral("anchor.wav")).toStdString();
    bench::writeWav(anchorWav, bench::tone(0.3));
    for (const QString& file : files) {
        // Into the page cache, as a file played a second time is.
        std::ifstream in(file.toStdString(), std::ios::binary);
        std::vector<char> chunk(std::size_t(4) << 20);
        while (in.read(chunk.data(), std::streamsize(chunk.size())))
            ;
    }

    CTarveloApp app;
    app.m_commandLine = QStringList{QStringLiteral("tarvelo")};
    if (!app.InitInstance()) {
        std::cerr << "the player did not start\n";
        return 1;
    }
    CFrameWnd* frame = app.m_pMainWnd;
    setMultiFileDialogHook([&files](const FileDialogRequest&) -> std::optional<QStringList> { return files; });
    frame->RouteCommand(ID_DATA_SELECTFILES);
    pumpFor(200ms);

    std::vector<Figures> figures(sizes.size());
    std::vector<double> paplay;
    bool pausesWork = true;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t step = 0; step < sizes.size(); ++step) {
            // Forward makes the next file current and stopped, so Play starts it from its
            // beginning: after the last, the first.
            const std::size_t index = (step + 1) % sizes.size();
            Figures& f = figures[index];
            frame->RouteCommand(ID_PLAY_FORWARD);
            pumpFor(150ms);
            std::size_t mark = recorder.frames();
            const auto before = Clock::now();
            frame->RouteCommand(IDC_PLAY);
            f.command.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            f.playToSound.push_back(onsetAfter(recorder, mark));
            pumpFor(400ms);

            mark = recorder.frames();
            frame->RouteCommand(IDC_PLAY);
            pumpFor(300ms);
            f.pauseToSilence.push_back(lastSoundAfter(recorder, mark));
            pausesWork = pausesWork && f.pauseToSilence.back() < kBrokenPauseMs;

            mark = recorder.frames();
            frame->RouteCommand(IDC_PLAY);
            f.resumeToSound.push_back(onsetAfter(recorder, mark));
            pumpFor(200ms);
            frame->RouteCommand(ID_PLAY_STOP);
            pumpFor(150ms);
        }
        paplay.push_back(bench::paplayOnset(recorder, anchorWav, onsetAfter));
        pumpFor(100ms);
    }

    // The peak resident size over a play in each state a desktop's sink can be in. A play of the
    // whole 1 GiB file lasts 100 minutes: the bound (what has played + 32 MiB + the program's
    // own) shows in its first seconds already, 3.4 MiB played against 1024 MiB of file, so each
    // state plays the largest file for a while (20 s; smoke: 1 s), its resident size sampled.
    // Keys ask no pane of this process for focus: the program is a process of its own.
    const bool xTools = bench::runCommand({"sh", "-c", "command -v Xvfb && command -v xdotool"});
    const ProgramFigures program =
        xTools ? programFigures(recorder, drive.path().toStdString(), runs) : ProgramFigures{};
    onsets.reset();
    const std::size_t largest =
        std::size_t(std::max_element(sizes.begin(), sizes.end(),
                                     [](const Size& a, const Size& b) { return a.writtenBytes < b.writtenBytes; }) -
                    sizes.begin());
    const auto playFor = smoke ? 1s : 20s;
    // Each listener and neighbour is a process of its own, as a level meter or another player is,
    // so that this process's resident size is the player's alone.
    struct Condition {
        const char* name;
        std::vector<std::string> other;  // started beside the player, with the sink's name appended
    };
    const Condition conditions[] = {
        {"alone, no listener", {}},
        {"alone, a 20 ms recorder", {"parec", "--raw", "--latency-msec=20", "--device="}},
        {"alone, a 1.5 s recorder", {"parec", "--raw", "--latency-msec=1500", "--device="}},
        {"beside a 20 ms stream", {"paplay", "--latency-msec=20", "--client-name=neighbour", "--device="}},
    };
    // The current file is the first: Forward to the largest.
    for (std::size_t i = 0; i < largest; ++i)
        frame->RouteCommand(ID_PLAY_FORWARD);
    pumpFor(150ms);
    const std::string silence = QDir(drive.path()).filePath(QStringLiteral("silence.wav")).toStdString();
    bench::writeLongWav(silence, std::uint64_t(4 * 60) * second.size(), second, 0);
    std::printf("peak resident over a play of the %s file (%.0f s in each state; the bound: what has played + "
                "%llu MiB + what the program held before)\n",
                sizes[largest].name, std::chrono::duration<double>(playFor).count(),
                (unsigned long long)(kReadAheadBytes >> 20));
    // What the program holds of its own: before the first of these plays, the 3 s file's block
    // in (each Play frees the block before it loads the file again).
    const long own = bench::statusKiB("VmRSS");
    for (const Condition& condition : conditions) {
        SinkRecorder sink(SinkRecorder::Beside::Nothing);
        pid_t other = 0;
        if (!condition.other.empty()) {
            std::vector<std::string> args = condition.other;
            const bool monitor = args.front() == "parec";
            args.back() += sink.sinkName() + (monitor ? ".monitor" : "");
            if (!monitor)
                args.push_back(silence);
            const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
            other = bench::spawnRedirected(args, -1, devNull);
            close(devNull);
            std::this_thread::sleep_for(200ms);
            sink.restart();
        }
        bench::resetPeakResident();
        const auto start = Clock::now();
        frame->RouteCommand(IDC_PLAY);
        double worstOverBound = -1e9;
        while (Clock::now() - start < playFor) {
            pumpFor(100ms);
            const double played = std::chrono::duration<double>(Clock::now() - start).count() * 176400;
            const double bound = own * 1024.0 + played + double(kReadAheadBytes);
            worstOverBound = std::max(worstOverBound, bench::statusKiB("VmRSS") * 1024.0 - bound);
        }
        const long peak = bench::statusKiB("VmHWM");
        frame->RouteCommand(ID_PLAY_STOP);
        pumpFor(150ms);
        bench::endChild(other);
        const double playedMiB = std::chrono::duration<double>(playFor).count() * 176400 / double(kMiB);
        std::printf("  %-24s peak %6.1f MiB: the program's own %.1f + %5.1f MiB (bound at the end: %.1f played + "
                    "%llu); sampled every 100 ms, at most %+.1f MiB against the bound at that time\n",
                    condition.name, peak / 1024.0, own / 1024.0, (peak - own) / 1024.0, playedMiB,
                    (unsigned long long)(kReadAheadBytes >> 20), worstOverBound / double(kMiB));
        // Back to the same file, stopped, so that the next Play starts it from its beginning.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            frame->RouteCommand(ID_PLAY_FORWARD);
        pumpFor(150ms);
    }

    setMultiFileDialogHook({});
    frame->close();
    app.ExitInstance();
    setMessageBoxHook({});

    const double anchor = bench::summarise(paplay).median;
    std::printf("paplay launch -> first sound: median %.1f ms (min %.1f, max %.1f), %d runs; onsets resolve to "
                "the null sink's render step of about %.0f ms\n",
                anchor, bench::summarise(paplay).min, bench::summarise(paplay).max, runs, kRenderStepMs);
    bool measured = !anyMissing(paplay) && messages == 0 && (program.started || !xTools);
    if (program.started) {
        std::printf("the real program on a private X server, keys through XTest (3 s file)\n");
        reportOnset("Play -> first sound", program.playToSound, anchor);
        const bench::Summary pause = bench::summarise(program.pauseToSilence);
        std::printf("  %-34s median %5.1f ms (min %5.1f, max %5.1f)  (aim <= 10 ms)\n", "Pause -> silence",
                    pause.median, pause.min, pause.max);
        reportOnset("resume: Play after Pause -> sound", program.resumeToSound, anchor);
        const bench::Summary launch = bench::summarise(program.xdotoolLaunch);
        std::printf("  %-34s median %5.1f ms (min %5.1f, max %5.1f)  (counted in each onset above)\n",
                    "xdotool's own launch to its key", launch.median, launch.min, launch.max);
        measured = measured && !anyMissing(program.playToSound) && !anyMissing(program.resumeToSound);
        pausesWork = pausesWork && std::all_of(program.pauseToSilence.begin(), program.pauseToSilence.end(),
                                               [](double ms) { return ms < kBrokenPauseMs; });
    } else if (xTools) {
        std::cerr << "the real program did not start on a private X server\n";
    } else {
        std::printf("the real program left out: Xvfb or xdotool is missing (Debian: xvfb, xdotool)\n");
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Figures& f = figures[i];
        std::printf("%s file\n", sizes[i].name);
        const bench::Summary command = bench::summarise(f.command);
        std::printf("  %-34s median %5.1f ms (min %5.1f, max %5.1f)\n", "Play command (load, open, write)",
                    command.median, command.min, command.max);
        reportOnset("Play -> first sound", f.playToSound, anchor);
        const bench::Summary pause = bench::summarise(f.pauseToSilence);
        std::printf("  %-34s median %5.1f ms (min %5.1f, max %5.1f)  (aim <= 10 ms)\n", "Pause -> silence",
                    pause.median, pause.min, pause.max);
        reportOnset("resume: Play after Pause -> sound", f.resumeToSound, anchor);
        measured = measured && !anyMissing(f.playToSound) && !anyMissing(f.resumeToSound);
    }
    if (!measured)
        std::cerr << "some commands never sounded or reported an error\n";
    if (!pausesWork)
        std::cerr << "a pause went on sounding for " << kBrokenPauseMs << " ms or more\n";
    return measured && pausesWork ? 0 : 1;
}
