// The built program on a session bus and a PulseAudio server of the test's own: playerctl
// plays, pauses, moves on and stops it as a desktop's media keys do, the status it reads back
// is what the sink heard, a monitor of the test's own hears each change told as it happens;
// the player names its installed desktop entry, and Quit ends it as File, Exit does.

#include "tests/support/bus_monitor.h"
#include "tests/support/polling.h"
#include "tests/support/print_qstring.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace {

using tarvelo::waveout::testing::rmsBetween;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;
using testsupport::toneWav;
using namespace std::chrono_literals;

constexpr std::size_t kNone = std::size_t(-1);

std::size_t framesIn(double seconds)
{
    return std::size_t(seconds * SinkRecorder::kRate);
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s)
{
    return testsupport::pollFor(done, deadline, 10ms);
}

}  // namespace

class MediaKeysOnTheProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = PrivateSessionBus::missingMediaKeyTool(); !missing.empty())
            GTEST_SKIP() << missing;
        if (const std::string why = SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        m_recorder = std::make_unique<SinkRecorder>();
        ASSERT_EQ(m_recorder->unavailable(), "");
        m_bus.emplace();
        ASSERT_EQ(m_bus->unavailable(), "");
        ASSERT_TRUE(m_home.isValid());
        for (const char* dir : {"drive", "config", "runtime"})
            ASSERT_TRUE(QDir(m_home.path()).mkpath(QString::fromLatin1(dir)));
        ASSERT_TRUE(QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The drive's root is the first play list, in name order.
        WriteFile(QStringLiteral("drive/first.wav"), toneWav({{500, 6.0}}));
        WriteFile(QStringLiteral("drive/second.wav"), toneWav({{1000, 6.0}}));

        m_monitor.emplace(*m_bus);
        ASSERT_EQ(m_monitor->unavailable(), "");

        QProcessEnvironment environment = m_bus->environment();
        const QString home = m_home.path();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TARVELO_AUDIO"), QStringLiteral("pulse"));
        environment.insert(QStringLiteral("TARVELO_DRIVES"), QStringLiteral("c=") + home + QStringLiteral("/drive"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral(TARVELO_EXECUTABLE), {});
        ASSERT_TRUE(m_program.waitForStarted(10000));
        ASSERT_TRUE(waitFor([&] { return Playerctl({QStringLiteral("status")}) == QLatin1String("Stopped"); }))
            << "the player never appeared on the bus: " << m_program.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    void WriteFile(const QString& relative, const QByteArray& content)
    {
        QFile file(m_home.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // playerctl's answer for the player, on the test's bus.
    QString Playerctl(const QStringList& arguments)
    {
        QProcess playerctl;
        playerctl.setProcessEnvironment(m_bus->environment());
        playerctl.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=tarvelo")} + arguments);
        if (!playerctl.waitForFinished(10000))
            return QStringLiteral("(playerctl hung)");
        return QString::fromUtf8(playerctl.readAllStandardOutput()).trimmed();
    }

    std::vector<ToldSignal> ToldChanges() { return m_monitor->told("PropertiesChanged"); }

    // Presses a media key; the sink's frame at the press. The change is told before anyone
    // asks, and playerctl reads the status once the sink has had `seconds` since the press.
    std::size_t Press(const char* key, const char* status, double seconds)
    {
        const std::size_t toldBefore = ToldChanges().size();
        const std::size_t at = m_recorder->frames();
        Playerctl({QString::fromLatin1(key)});
        EXPECT_TRUE(waitFor([&] { return ToldChanges().size() > toldBefore; }, 5s)) << key << " was not told";
        m_recorder->awaitFrames(at + framesIn(seconds));
        EXPECT_EQ(Playerctl({QStringLiteral("status")}), QString::fromLatin1(status)) << "after " << key;
        return at;
    }

    std::unique_ptr<SinkRecorder> m_recorder;
    std::optional<PrivateSessionBus> m_bus;
    QTemporaryDir m_home;
    std::optional<BusMonitor> m_monitor;
    QProcess m_program;
};

TEST_F(MediaKeysOnTheProgram, PlayPauseNextStopAreHeardAndReadBackAndEachChangeIsTold)
{
    const std::size_t playAt = Press("play", "Playing", 1.0);
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("first.wav"));
    // A second of ticks that only move the thumb tells nothing.
    const std::size_t toldWhilePlaying = ToldChanges().size();
    m_recorder->awaitFrames(m_recorder->frames() + framesIn(1.0));
    EXPECT_EQ(ToldChanges().size(), toldWhilePlaying);
    const std::size_t pauseAt = Press("pause", "Paused", 0.8);
    const std::size_t resumeAt = Press("play", "Playing", 0.8);
    // A media key's Next goes on playing, the next file.
    const std::size_t nextAt = Press("next", "Playing", 1.0);
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("second.wav"));
    const std::size_t stopAt = Press("stop", "Stopped", 0.8);
    const std::vector<float> rec = m_recorder->samples();

    const std::size_t played = m_recorder->firstLoudFrame(playAt, 0.05);
    ASSERT_NE(played, kNone) << "play gave no sound";
    EXPECT_GT(toneShare(rec, 500, played + framesIn(0.05), played + framesIn(0.5)), 0.9);
    EXPECT_LT(rmsBetween(rec, pauseAt + framesIn(0.2), resumeAt), 0.01) << "the pause was not silent";
    const std::size_t resumed = m_recorder->firstLoudFrame(resumeAt, 0.05);
    ASSERT_NE(resumed, kNone) << "play after pause gave no sound";
    EXPECT_GT(toneShare(rec, 500, resumed + framesIn(0.05), resumed + framesIn(0.4)), 0.9);
    EXPECT_GT(toneShare(rec, 1000, nextAt + framesIn(0.4), nextAt + framesIn(0.9)), 0.9) << "next did not play on";
    EXPECT_LT(rmsBetween(rec, stopAt + framesIn(0.2), stopAt + framesIn(0.8)), 0.01) << "the stop was not silent";

    // Told in order: the status at each step and the new track with Next; the position never.
    const std::vector<ToldSignal> told = ToldChanges();
    QStringList statuses;
    for (const ToldSignal& change : told) {
        EXPECT_FALSE(change.names("Position")) << change.text.toStdString();
        if (change.names("PlaybackStatus"))
            statuses << change.value("PlaybackStatus");
    }
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Playing"), QStringLiteral("Paused"), QStringLiteral("Playing"),
                                     QStringLiteral("Stopped")}));
    EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                            [](const ToldSignal& c) { return c.value("xesam:title") == QLatin1String("second.wav"); }));
    EXPECT_EQ(told.size() - toldWhilePlaying, 4u) << "pause, play, next, stop: one change told for each";
}

TEST_F(MediaKeysOnTheProgram, NamesItselfByItsDesktopEntryAndQuitEndsItAsExitDoesSavingTheSettings)
{
    QProcess names;
    names.setProcessEnvironment(m_bus->environment());
    names.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.mpris.MediaPlayer2.tarvelo"), QStringLiteral("/org/mpris/MediaPlayer2"),
                 QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
                 QStringLiteral("string:org.mpris.MediaPlayer2")});
    ASSERT_TRUE(names.waitForFinished(10000));
    const ToldSignal root{QString::fromUtf8(names.readAllStandardOutput())};
    EXPECT_EQ(root.value("Identity"), QStringLiteral("Tarvelo")) << root.text.toStdString();
    // The entry the install puts in share/applications, without its ".desktop".
    EXPECT_EQ(root.value("DesktopEntry"), QStringLiteral(TARVELO_APP_ID)) << root.text.toStdString();

    const QString settingsFile = m_home.filePath(QStringLiteral("config/kovra/Tarvelo.ini"));
    ASSERT_FALSE(QFile::exists(settingsFile)) << "settings written before the close";
    QProcess quit;
    quit.setProcessEnvironment(m_bus->environment());
    quit.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.mpris.MediaPlayer2.tarvelo"), QStringLiteral("/org/mpris/MediaPlayer2"),
                QStringLiteral("org.mpris.MediaPlayer2.Quit")});
    ASSERT_TRUE(quit.waitForFinished(10000));
    EXPECT_EQ(quit.exitCode(), 0) << quit.readAllStandardError().toStdString();
    ASSERT_TRUE(m_program.waitForFinished(20000)) << "still running after Quit";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    // The close saves the tree's directory.
    const QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("File/Directory")).toString(), QStringLiteral("c:"));
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), QString()) << "still on the bus";
}
