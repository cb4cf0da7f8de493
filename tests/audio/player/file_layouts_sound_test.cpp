// Files as other programs write them, played on a real sound server: a 16-bit file in ffmpeg's
// layout (its LIST chunk between the format and the data) and a 24-bit WAVE_FORMAT_EXTENSIBLE
// file that sox writes are each heard at their pitch, for their length, with no message.

#include "tests/support/player_on_sound_server.h"

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>

namespace {

using tarvelo::waveout::testing::loudness;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;

std::size_t framesIn(double seconds)
{
    return std::size_t(seconds * SinkRecorder::kRate);
}

struct HeardFile {
    const char* name;
    double hz;
    double seconds;
};

constexpr HeardFile kFfmpegLayout{"ffmpeg_layout.wav", 600, 1.0};
constexpr HeardFile kSoxExtensible24{"sox_extensible24.wav", 1000, 1.5};

}  // namespace

class FileLayoutsOnPulse : public PlayerOnSoundServer {
protected:
    void Command(UINT id) { ASSERT_TRUE(Frame()->RouteCommand(id)); }
    static bool RunUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

    // Plays the current file to its end; the recording's frame where it started.
    std::size_t PlayToTheEnd()
    {
        const std::size_t playAt = m_recorder->frames();
        Command(IDC_PLAY);
        EXPECT_TRUE(RunUntil([&] { return Document()->m_hWaveOut == nullptr; })) << "the file never ended";
        const std::size_t endedAt = m_recorder->frames();
        EXPECT_TRUE(RunUntil([&] { return m_recorder->frames() >= endedAt + framesIn(0.3); }));
        return playAt;
    }

    void ExpectHeard(const std::vector<float>& rec, std::size_t from, std::size_t to, const HeardFile& file)
    {
        SCOPED_TRACE(file.name);
        const auto heard = loudness(rec, from, to);
        ASSERT_GE(heard.firstSecond, 0) << "nothing was heard";
        EXPECT_NEAR(heard.lastSecond - heard.firstSecond, file.seconds, 0.05) << "the length heard";
        const std::size_t first = std::size_t(heard.firstSecond * SinkRecorder::kRate);
        EXPECT_GT(toneShare(rec, file.hz, first + framesIn(0.1), first + framesIn(file.seconds - 0.1)), 0.9)
            << "the pitch heard";
    }
};

TEST_F(FileLayoutsOnPulse, FfmpegLayoutAndSoxExtensible24PlayAtTheirPitchForTheirLength)
{
    const std::vector<char> tone = testsupport::sine16(2, 44100, {{kFfmpegLayout.hz, kFfmpegLayout.seconds}});
    const QString ffmpeg = MakeFile(QString::fromLatin1(kFfmpegLayout.name),
                                    testsupport::ffmpegWavOf(testsupport::PcmFormat{}, tone.data(), tone.size()));
    const QString sox = MakeFile(QString::fromLatin1(kSoxExtensible24.name));
    const QStringList soxArguments = {QStringLiteral("-n"),    QStringLiteral("-r"),
                                      QStringLiteral("48000"), QStringLiteral("-b"),
                                      QStringLiteral("24"),    QStringLiteral("-c"),
                                      QStringLiteral("2"),     sox,
                                      QStringLiteral("synth"), QString::number(kSoxExtensible24.seconds),
                                      QStringLiteral("sine"),  QString::number(kSoxExtensible24.hz),
                                      QStringLiteral("vol"),   QStringLiteral("0.5")};
    const int soxStatus = QProcess::execute(QStringLiteral("sox"), soxArguments);
    ASSERT_NE(soxStatus, -2) << "sox is missing: install the Debian package sox";
    ASSERT_EQ(soxStatus, 0);
    {
        QFile written(sox);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_EQ(written.read(22).mid(20), QByteArray("\xFE\xFF", 2)) << "sox no longer writes EXTENSIBLE";
    }

    setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> {
        return QStringList{ffmpeg, sox};
    });
    Command(ID_DATA_SELECTFILES);
    setMultiFileDialogHook({});
    ASSERT_EQ(Document()->m_fileList.size(), 2);

    const std::size_t ffmpegAt = PlayToTheEnd();
    Command(ID_PLAY_FORWARD);
    const std::size_t soxAt = PlayToTheEnd();
    const std::vector<float> rec = m_recorder->samples();
    EXPECT_TRUE(m_messages.empty());

    ExpectHeard(rec, ffmpegAt, soxAt, kFfmpegLayout);
    ExpectHeard(rec, soxAt, rec.size() / 2, kSoxExtensible24);
}
