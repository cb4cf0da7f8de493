// The player on a real PulseAudio server: Play, Pause and Play again continue the sound from
// where it halted, and Forward with Play gives the next file. The first file's tone steps up
// every second, so the recording tells where in the file the sound resumed.

#include "tests/support/app_fixture.h"

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/audio/waveout/sink_recorder.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using tarvelo::waveout::testing::loudness;
using tarvelo::waveout::testing::rmsBetween;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;

constexpr double kRecordRate = SinkRecorder::kRate;

std::size_t framesIn(double seconds) { return std::size_t(seconds * kRecordRate); }

struct Step {
    double hz;
    double seconds;
};

// A 44.1 kHz 16-bit stereo file of sine tones one after another, without phase jumps.
QByteArray toneWav(std::initializer_list<Step> steps)
{
    constexpr int kRate = 44100;
    QByteArray data;
    double phase = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < int(step.seconds * kRate); ++i) {
            const auto sample = std::int16_t(std::lround(0.5 * 32767 * std::sin(phase)));
            phase += 2 * M_PI * step.hz / kRate;
            for (int channel = 0; channel < 2; ++channel) {
                data.append(char(sample & 0xFF));
                data.append(char((sample >> 8) & 0xFF));
            }
        }
    }
    const auto littleEndian = [](std::uint32_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
        return out;
    };
    const auto le32 = [&](std::uint32_t v) { return littleEndian(v, 4); };
    const auto le16 = [&](std::uint16_t v) { return littleEndian(v, 2); };
    return "RIFF" + le32(36 + std::uint32_t(data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(kRate)
        + le32(kRate * 4) + le16(4) + le16(16) + "data" + le32(std::uint32_t(data.size())) + data;
}

}  // namespace

class PlayerOnPulse : public AppFixture {
protected:
    void SetUp() override
    {
        if (const std::string why = SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        m_recorder = std::make_unique<SinkRecorder>();
        ASSERT_EQ(m_recorder->unavailable(), "");
        AppFixture::SetUp();
        qputenv("TARVELO_AUDIO", "pulse");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        if (m_recorder && m_recorder->unavailable().empty())
            AppFixture::TearDown();
        m_recorder.reset();
        unsetenv("PULSE_SINK");
    }

    void Command(UINT id) { ASSERT_TRUE(Frame()->RouteCommand(id)); }

    std::unique_ptr<SinkRecorder> m_recorder;
};

TEST_F(PlayerOnPulse, PlayPausePlayContinuesTheToneAndForwardPlaysTheNextFile)
{
    const QString steps = MakeFile(QStringLiteral("steps.wav"), toneWav({{400, 1.0}, {600, 1.0}, {800, 1.0}}));
    const QString other = MakeFile(QStringLiteral("other.wav"), toneWav({{1000, 0.8}}));
    setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> { return QStringList{steps, other}; });
    Command(ID_DATA_SELECTFILES);
    setMultiFileDialogHook({});
    auto* doc = dynamic_cast<CTarveloDoc*>(Frame()->GetActiveDocument());
    ASSERT_EQ(doc->m_fileList.size(), 2);

    QTest::qWait(100);
    const std::size_t playAt = m_recorder->frames();
    Command(IDC_PLAY);
    QTest::qWait(1300);
    Command(IDC_PLAY);
    const double pausedAtMs = doc->m_dwPausePosition;
    const std::size_t pauseAt = m_recorder->frames();
    QTest::qWait(500);
    const std::size_t resumeAt = m_recorder->frames();
    Command(IDC_PLAY);
    QTest::qWait(2000);
    const std::size_t forwardAt = m_recorder->frames();
    Command(ID_PLAY_FORWARD);
    Command(IDC_PLAY);
    QTest::qWait(1100);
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
