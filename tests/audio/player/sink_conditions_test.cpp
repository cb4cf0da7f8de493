// The player on a real sound server in each state a desktop's server can be in: alone on the
// sink with no listener, alone with a quick (20 ms) or a slow (1.5 s) listener, a level meter's
// or a screen recorder's, and beside a low-latency stream. In every one the file is heard from
// its start to its end, once, in real time; the pause position is what was heard; the end is
// found when the sound ends; and the player holds what has played plus its read-ahead.

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/player_on_sound_server.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using tarvelo::waveout::testing::rmsBetween;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;
using Clock = std::chrono::steady_clock;

struct SinkCondition {
    const char* name;
    SinkRecorder::Beside beside;
    std::chrono::milliseconds recordLatency;
};

const SinkCondition kConditions[] = {
    {"AloneWithNoListener", SinkRecorder::Beside::Nothing, 0ms},
    {"AloneWithA20msRecorder", SinkRecorder::Beside::Recording, 20ms},
    {"AloneWithA1500msRecorder", SinkRecorder::Beside::Recording, 1500ms},
    {"BesideA20msStream", SinkRecorder::Beside::SilenceAndRecording, 20ms},
};

// The time-coded file: twelve steps of a quarter second, each its own tone.
constexpr int kSteps = 12;
constexpr double kStepSeconds = 0.25;
constexpr double kFileSeconds = kSteps * kStepSeconds;
double stepHz(int step)
{
    return 400.0 + 100.0 * step;
}

QByteArray timeCodedFile()
{
    std::vector<char> pcm;
    for (int s = 0; s < kSteps; ++s) {
        const std::vector<char> step = testsupport::sine16(2, 44100, {{stepHz(s), kStepSeconds}});
        pcm.insert(pcm.end(), step.begin(), step.end());
    }
    return testsupport::wavOf(testsupport::PcmFormat{}, pcm.data(), pcm.size());
}

constexpr std::size_t kWindow = SinkRecorder::kRate / 50;  // 20 ms
constexpr double kLoud = 0.01;

// The step that each loud 20 ms window of the recording holds, from its first loud window on;
// -1 for a window of silence, -2 for one that is no single step's tone.
std::vector<int> stepsHeard(const std::vector<float>& rec)
{
    std::vector<int> steps;
    const std::size_t frames = rec.size() / 2;
    bool started = false;
    for (std::size_t w = 0; w + kWindow <= frames; w += kWindow) {
        if (rmsBetween(rec, w, w + kWindow) < kLoud) {
            if (started)
                steps.push_back(-1);
            continue;
        }
        started = true;
        int best = -2;
        for (int s = 0; s < kSteps; ++s)
            if (toneShare(rec, stepHz(s), w, w + kWindow) > 0.8)
                best = s;
        steps.push_back(best);
    }
    while (!steps.empty() && steps.back() == -1)
        steps.pop_back();
    return steps;
}

std::size_t residentKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoul(line.substr(std::strlen(field)));
    return 0;
}

// What paplay of the file leaves in the recording: on a sink that renders far ahead of a slow
// listener, a stream that starts finds part of that render already gone to the listener, and
// its first tenths of a second are not in the recording, paplay's as much as the player's.
struct Anchor {
    int firstStep = -1;
    int windowsLost = 0;
};

// How long a listener is with the sink before a stream starts, as a desktop's meter or recorder
// has been.
constexpr std::chrono::milliseconds kSettle = 2500ms;

// The 20 ms windows that the whole file fills.
constexpr int kFileWindows = int(kFileSeconds * SinkRecorder::kRate / kWindow);

class SinkConditionTest : public PlayerOnSoundServer, public testing::WithParamInterface<SinkCondition> {
protected:
    std::unique_ptr<SinkRecorder> MakeRecorder() override
    {
        return std::make_unique<SinkRecorder>(GetParam().beside, GetParam().recordLatency);
    }
    void SetUp() override
    {
        PlayerOnSoundServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A recording's first two seconds on a sink that renders far ahead hold silence in
        // place of whatever plays then, paplay's sound as much as ours: the listener has been
        // there a while when the player starts, as a desktop's meter or recorder has.
        if (Recorded()) {
            ASSERT_TRUE(m_recorder->awaitFrames(SinkRecorder::framesIn(kSettle)));
        }
    }
    bool Recorded() const { return GetParam().beside != SinkRecorder::Beside::Nothing; }
    void Command(UINT id) { ASSERT_TRUE(Frame()->RouteCommand(id)); }
    // The file as the play list's one entry.
    void Select(const QString& path)
    {
        setMultiFileDialogHook(
            [&](const FileDialogRequest&) -> std::optional<QStringList> { return QStringList{path}; });
        Command(ID_DATA_SELECTFILES);
        setMultiFileDialogHook({});
        ASSERT_EQ(Document()->m_fileList.size(), 1);
    }
    static bool RunUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }
    static double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

    // The recording from a mark on.
    std::vector<float> RecordedSince(std::size_t mark) const
    {
        m_recorder->flushTail();
        std::vector<float> rec = m_recorder->samples();
        rec.erase(rec.begin(), rec.begin() + std::ptrdiff_t(mark * SinkRecorder::kChannels));
        return rec;
    }

    Anchor PlayTheAnchor(const QString& file)
    {
        const std::size_t from = m_recorder->frames();
        const std::string command = "paplay -d '" + m_recorder->sinkName() + "' '" + file.toStdString() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<int> heard = stepsHeard(RecordedSince(from));
        const auto whole = [](int s) { return s >= 0; };
        const auto first = std::find_if(heard.begin(), heard.end(), whole);
        const int loud = int(std::count_if(heard.begin(), heard.end(), [](int s) { return s != -1; }));
        return {first == heard.end() ? kSteps : *first, std::max(0, kFileWindows - loud)};
    }
};

TEST_P(SinkConditionTest, TheFileIsHeardWholeOnceInRealTimeWithItsPauseAndItsEnd)
{
    const QString file = MakeFile(QStringLiteral("steps.wav"), timeCodedFile());
    // paplay of the same file first, the anchor, and then the player in the same state of the
    // sink: the anchor's streams gone and the listener alone with it again for a while.
    Anchor anchor;
    if (Recorded()) {
        anchor = PlayTheAnchor(file);
        ASSERT_LT(anchor.firstStep, kSteps) << "paplay was not heard";
        ASSERT_TRUE(m_recorder->recordFor(kSettle));
    }
    const std::size_t playedFrom = m_recorder->frames();
    ASSERT_NO_FATAL_FAILURE(Select(file));
    CTarveloDoc* doc = Document();

    const Clock::time_point played = Clock::now();
    Command(IDC_PLAY);
    QTest::qWait(1100);
    Command(IDC_PLAY);  // Pause
    const double playedFor = SecondsSince(played);
    const double pausedAt = doc->m_dwPausePosition / 1000.0;
    // Never ahead of the time it has played, and behind it by no more than the start's onset.
    EXPECT_LE(pausedAt, playedFor + 0.01);
    EXPECT_GE(pausedAt, playedFor - 0.15);

    QTest::qWait(400);
    const Clock::time_point resumed = Clock::now();
    Command(IDC_PLAY);
    ASSERT_TRUE(RunUntil([&] { return doc->m_hWaveOut == nullptr; })) << "the file never ended";
    EXPECT_NEAR(SecondsSince(resumed), kFileSeconds - pausedAt, 0.1) << "the end is found when the sound ends";
    EXPECT_TRUE(m_messages.empty());
    if (!Recorded())
        return;

    const std::vector<int> heard = stepsHeard(RecordedSince(playedFrom));
    ASSERT_FALSE(heard.empty()) << "nothing was heard";
    std::string sequence;
    for (int s : heard)
        sequence += s == -1 ? "." : s == -2 ? "?" : std::string(1, char('a' + s));
    SCOPED_TRACE("the recording's 20 ms windows from the player's first sound: " + sequence);
    const auto first = std::find_if(heard.begin(), heard.end(), [](int s) { return s >= 0; });
    ASSERT_NE(first, heard.end()) << "no step was heard whole";
    EXPECT_LE(*first, anchor.firstStep) << "the first step heard, against paplay's";
    // Each step in order, once; only the pause is silent; and no more lost than paplay loses at
    // its start, at the start and again at the resume.
    int gaps = 0, previous = 0, windows = 0;  // windows: the loud ones
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const int s = heard[i];
        if (s == -1) {
            if (i == 0 || heard[i - 1] != -1)
                ++gaps;
            continue;
        }
        ++windows;
        if (s < 0)
            continue;  // a window across two steps
        EXPECT_GE(s, previous) << "step " << s << " came again after step " << previous << " at window " << i;
        previous = std::max(previous, s);
    }
    EXPECT_EQ(gaps, 1) << "silence inside the sound, besides the pause";
    EXPECT_GE(windows, kFileWindows - 2 * anchor.windowsLost - 4)
        << "the length heard; paplay lost " << anchor.windowsLost << " windows of 20 ms";
}

TEST_P(SinkConditionTest, ThePlayerHoldsWhatHasPlayedAndItsReadAheadOfALongFile)
{
    // Ten seconds of a tone, then a hole of zeros to 200 MiB: a server that took the file faster
    // than it plays would have the player read all of it.
    constexpr qint64 kSize = 200LL << 20;
    testsupport::WavLayout layout;
    layout.dataBytes = std::uint32_t(kSize) - std::uint32_t(testsupport::dataOffsetOf(layout));
    const std::vector<char> tone = testsupport::sine16(2, 44100, {{440, 10.0}});
    const QByteArray wav = testsupport::wavHeader(layout) + QByteArray(tone.data(), qsizetype(tone.size()));
    const QString path = MakeFile(QStringLiteral("long.wav"), wav);
    ASSERT_TRUE(QFile::resize(path, kSize));
    ASSERT_NO_FATAL_FAILURE(Select(path));

    const std::size_t before = residentKiB("VmRSS:");
    Command(IDC_PLAY);
    QTest::qWait(3000);
    const std::size_t peak = residentKiB("VmHWM:");
    Command(ID_PLAY_STOP);
    // 3 s of 44.1 kHz 16-bit stereo is 517 KiB; the read-ahead 32 MiB; the rest the session's
    // own (the queue, the library's buffers).
    constexpr std::size_t kReadAheadKiB = 32 * 1024, kOwnKiB = 24 * 1024;
    EXPECT_LT(peak, before + 517 + kReadAheadKiB + kOwnKiB) << "peak " << peak << " KiB, before " << before << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Sink, SinkConditionTest, testing::ValuesIn(kConditions),
                         [](const testing::TestParamInfo<SinkCondition>& info) { return info.param.name; });

}  // namespace
