// The player on a real PulseAudio server: Play, Pause and Play again continue the sound from
// where it halted, and Forward with Play gives the next file. The first file's tone steps up
// every second, so the recording tells where in the file the sound resumed.

#include "tests/support/player_on_sound_server.h"

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

using tarvelo::waveout::testing::loudness;
using tarvelo::waveout::testing::rmsBetween;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;
using testsupport::toneWav;

constexpr double kRecordRate = SinkRecorder::kRate;

std::size_t framesIn(double seconds)
{
    return std::size_t(seconds * kRecordRate);
}

constexpr std::size_t kNone = std::size_t(-1);

}  // namespace

class PlayerOnPulse : public PlayerOnSoundServer {
protected:
    void Command(UINT id) { ASSERT_TRUE(Frame()->RouteCommand(id)); }

    // The waits run the player's event loop and read the recording, the sink's own clock: a
    // stretch of sound or silence is one when the recording holds it, however busy the machine.
    static bool RunUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // The recording runs `seconds` past the frame `from`.
    bool Recorded(std::size_t from, double seconds) const { return m_recorder->frames() >= from + framesIn(seconds); }
    // Sound came after `mark`, and the recording runs `seconds` past its first loud frame.
    bool HeardFor(std::size_t mark, double seconds) const
    {
        const std::size_t first = m_recorder->firstLoudFrame(mark, 0.05);
        return first != kNone && Recorded(first, seconds);
    }
    // Runs until the file has played to its end and the player stopped, then records the
    // sink's tail (what it played after the position reached the end).
    void PlayToTheEnd(const CTarveloDoc& doc)
    {
        ASSERT_TRUE(RunUntil([&] { return doc.m_hWaveOut == nullptr; })) << "the file never ended";
        const std::size_t endedAt = m_recorder->frames();
        ASSERT_TRUE(RunUntil([&] { return Recorded(endedAt, 0.3); }));
    }
};

TEST_F(PlayerOnPulse, PlayPausePlayContinuesTheToneAndForwardPlaysTheNextFile)
{
    const QString steps = MakeFile(QStringLiteral("steps.wav"), toneWav({{400, 1.0}, {600, 1.0}, {800, 1.0}}));
    const QString other = MakeFile(QStringLiteral("other.wav"), toneWav({{1000, 0.8}}));
    setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> {
        return QStringList{steps, other};
    });
    Command(ID_DATA_SELECTFILES);
    setMultiFileDialogHook({});
    auto* doc = dynamic_cast<CTarveloDoc*>(Frame()->GetActiveDocument());
    ASSERT_EQ(doc->m_fileList.size(), 2);

    // A stretch of recorded silence before the sound.
    const std::size_t selectedAt = m_recorder->frames();
    ASSERT_TRUE(RunUntil([&] { return Recorded(selectedAt, 0.1); }));
    const std::size_t playAt = m_recorder->frames();
    Command(IDC_PLAY);
    ASSERT_TRUE(RunUntil([&] { return HeardFor(playAt, 1.3); })) << "1.3 s of the tone";
    Command(IDC_PLAY);
    const double pausedAtMs = doc->m_dwPausePosition;
    const std::size_t pauseAt = m_recorder->frames();
    ASSERT_TRUE(RunUntil([&] { return Recorded(pauseAt, 0.5); })) << "0.5 s of the pause";
    const std::size_t resumeAt = m_recorder->frames();
    Command(IDC_PLAY);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(*doc));
    const std::size_t forwardAt = m_recorder->frames();
    Command(ID_PLAY_FORWARD);
    Command(IDC_PLAY);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(*doc));
    const std::vector<float> rec = m_recorder->samples();
    EXPECT_TRUE(m_messages.empty());

    ASSERT_NEAR(pausedAtMs, 1300, 150) << "the pause position is where the device halted";
    const std::size_t firstSound = m_recorder->firstLoudFrame(playAt, 0.05);
    ASSERT_NE(firstSound, std::size_t(-1)) << "nothing was heard";
    EXPECT_GT(toneShare(rec, 400, firstSound + framesIn(0.05), firstSound + framesIn(0.5)), 0.9);
    // Silence through the pause.
    EXPECT_LT(rmsBetween(rec, pauseAt + framesIn(0.15), resumeAt), 0.01);

    const std::size_t resumed = m_recorder->firstLoudFrame(resumeAt, 0.05);
    ASSERT_NE(resumed, std::size_t(-1)) << "nothing after the resume";
    // The second second's tone, not the first one's again: the file goes on where it paused.
    EXPECT_GT(toneShare(rec, 600, resumed + framesIn(0.02), resumed + framesIn(0.3)), 0.9);
    EXPECT_LT(toneShare(rec, 400, resumed + framesIn(0.02), resumed + framesIn(0.3)), 0.05);
    // What was heard before the pause and after it adds up to the file once: nothing replayed,
    // nothing skipped.
    const auto before = loudness(rec, firstSound, resumeAt);
    const auto after = loudness(rec, resumed, forwardAt);
    ASSERT_GE(before.firstSecond, 0);
    ASSERT_GE(after.firstSecond, 0);
    EXPECT_NEAR((before.lastSecond - before.firstSecond) + (after.lastSecond - after.firstSecond), 3.0, 0.08);
    EXPECT_NEAR(before.lastSecond - before.firstSecond, pausedAtMs / 1000, 0.08);
    const std::size_t lastStep = std::size_t(after.lastSecond * kRecordRate);
    EXPECT_GT(toneShare(rec, 800, lastStep - framesIn(0.4), lastStep - framesIn(0.05)), 0.9);

    const std::size_t next = m_recorder->firstLoudFrame(forwardAt, 0.05);
    ASSERT_NE(next, std::size_t(-1)) << "Forward and Play gave no sound";
    EXPECT_GT(toneShare(rec, 1000, next + framesIn(0.05), next + framesIn(0.5)), 0.9);
}
