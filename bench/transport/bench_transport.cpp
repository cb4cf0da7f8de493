// The player's transport as a user hears it, on a null sink's monitor: from the Play command
// to the first sound (load, open and write of a new session), from Pause to silence, and the
// silence a resume adds (Pause, then Play: the file is reloaded from the pause position into a
// new session). The anchor is paplay's start-up, launch to first sound, on the same sink.
// Every figure is read off one recording, in frames from the frame recorded at the command.
//   bench_transport [--smoke] [--runs N]

#include "app/main_frame.h"
#include "app/tarvelo_app.h"
#include "bench/waveout/bench_support.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/messagebox.h"
#include "res/resource_ids.h"
#include "tests/support/sink_recorder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tarvelo::waveout::testing::SinkRecorder;
namespace bench = tarvelo::bench;

namespace {

constexpr float kLoud = 0.05f;
constexpr std::size_t kNone = std::size_t(-1);

double framesToMs(std::size_t frames) { return double(frames) * 1000.0 / SinkRecorder::kRate; }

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

double paplayOnset(const SinkRecorder& recorder, const std::string& wav)
{
    const std::size_t mark = recorder.frames();
    const pid_t child = bench::spawn("paplay", {wav});
    if (child < 0)
        return NAN;
    const double onset = onsetAfter(recorder, mark);
    int status = 0;
    waitpid(child, &status, 0);
    return onset;
}

void report(const char* what, const std::vector<double>& values)
{
    const bench::Summary s = bench::summarise(values);
    std::printf("%-40s median %6.1f ms  (min %6.1f, max %6.1f, %zu runs)\n", what, s.median, s.min, s.max, values.size());
}

bool anyMissing(const std::vector<double>& values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--smoke"))
            runs = 2;
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    setenv("TARVELO_AUDIO", "pulse", 0);
    SinkRecorder recorder;
    if (!recorder.unavailable().empty()) {
        // Skipped only where no server was handed over; one that was handed must work.
        std::cerr << (SinkRecorder::notHanded().empty() ? "failed: " : "skipped: ") << recorder.unavailable() << "\n";
        return SinkRecorder::notHanded().empty() ? 1 : 77;
    }

    // The player in a settings folder and a drive of its own.
    QTemporaryDir config;
    QTemporaryDir drive;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("TARVELO_DRIVES", ("c=" + drive.path()).toUtf8());
    int messages = 0;
    setMessageBoxHook([&messages](const MessageBoxRequest& request) {
        std::cerr << "message: " << request.text.toStdString() << "\n";
        ++messages;
        return IDOK;
    });
    const std::vector<char> pcm = bench::tone(3.0);
    const QStringList files{QDir(drive.path()).filePath(QStringLiteral("a.wav")), QDir(drive.path()).filePath(QStringLiteral("b.wav"))};
    for (const QString& file : files)
        bench::writeWav(file.toStdString(), pcm);
    const std::string anchorWav = QDir(drive.path()).filePath(QStringLiteral("anchor.wav")).toStdString();
    bench::writeWav(anchorWav, bench::tone(0.3));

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

    std::vector<double> playCommand, playToSound, pauseToSilence, resumeToSound, paplay;
    for (int i = 0; i < runs; ++i) {
        // Forward makes the other file current and stopped, so Play starts it from its beginning.
        frame->RouteCommand(ID_PLAY_FORWARD);
        pumpFor(150ms);
        std::size_t mark = recorder.frames();
        const auto before = Clock::now();
        frame->RouteCommand(IDC_PLAY);
        playCommand.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        playToSound.push_back(onsetAfter(recorder, mark));
        pumpFor(400ms);

        mark = recorder.frames();
        frame->RouteCommand(IDC_PLAY);
        pumpFor(300ms);
        pauseToSilence.push_back(lastSoundAfter(recorder, mark));

        mark = recorder.frames();
        frame->RouteCommand(IDC_PLAY);
        resumeToSound.push_back(onsetAfter(recorder, mark));
        pumpFor(200ms);
        frame->RouteCommand(ID_PLAY_STOP);
        pumpFor(150ms);

        paplay.push_back(paplayOnset(recorder, anchorWav));
        pumpFor(100ms);
    }

    setMultiFileDialogHook({});
    frame->close();
    app.ExitInstance();
    setMessageBoxHook({});

    report("Play command (load, open, write) itself", playCommand);
    report("Play -> first sound", playToSound);
    report("Pause -> silence", pauseToSilence);
    report("resume: Play after Pause -> sound again", resumeToSound);
    report("paplay launch -> first sound", paplay);
    const bool measured = !anyMissing(playToSound) && !anyMissing(resumeToSound) && messages == 0;
    if (!measured)
        std::cerr << "some commands never sounded or reported an error\n";
    return measured ? 0 : 1;
}
