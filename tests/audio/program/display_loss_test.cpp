// The X server going away under the built program while it plays on the private sound server
// (a logout, an X server that ends, a dropped remote session), alone and with a SIGTERM at the
// same moment: the program ends by itself, promptly, with no signal, and saves the settings
// its exit saves.

#include "tests/support/polling.h"
#include "tests/support/print_qstring.h"
#include "tests/support/wav_builder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

struct LossCase {
    const char* name;
    bool alsoTerminated;  // a SIGTERM sent to the player as the X server is killed
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class DisplayLossTest : public ::testing::TestWithParam<LossCase> {
protected:
    void SetUp() override
    {
        m_pulseServer = qEnvironmentVariable("PULSE_SERVER");
        if (m_pulseServer.isEmpty())
            GTEST_SKIP() << "PULSE_SERVER names no private sound server";
        for (const char* tool : {"Xvfb", "xdotool", "pactl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(m_home.isValid());
        for (const char* dir : {"drive", "config", "runtime"})
            ASSERT_TRUE(QDir(m_home.path()).mkpath(QString::fromLatin1(dir)));
        ASSERT_TRUE(QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile song(m_home.filePath(QStringLiteral("drive/song.wav")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        song.write(testsupport::toneWav({{440, 30.0}}));
        song.close();

        // A display number of the server's own choosing, told on a descriptor it is handed.
        m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        m_xvfb.setStandardErrorFile(m_home.filePath(QStringLiteral("xvfb.log")));
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(m_xvfb.waitForStarted());
        ASSERT_TRUE(testsupport::pollFor(
            [&] {
                m_xvfb.waitForReadyRead(100);
                m_display += QString::fromLatin1(m_xvfb.readAllStandardOutput());
                return m_display.endsWith(QLatin1Char('\n'));
            },
            10s, 10ms))
            << "Xvfb told no display";
        m_display = QLatin1Char(':') + m_display.trimmed();

        m_tools = QProcessEnvironment::systemEnvironment();
        m_tools.insert(QStringLiteral("DISPLAY"), m_display);
    }

    void TearDown() override
    {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished();
        }
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished();
        }
    }

    void StartPlayer()
    {
        QProcessEnvironment environment = m_tools;
        const QString home = m_home.path();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("TARVELO_AUDIO"), QStringLiteral("pulse"));
        environment.insert(QStringLiteral("TARVELO_DRIVES"), QStringLiteral("c=") + home + QStringLiteral("/drive"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        m_player.setProcessEnvironment(environment);
        m_player.setStandardErrorFile(m_home.filePath(QStringLiteral("player.log")));
        // Named on the command line, the file becomes the first recent file (it is not played).
        m_player.start(QStringLiteral(TARVELO_EXECUTABLE), {m_home.filePath(QStringLiteral("drive/song.wav"))});
        ASSERT_TRUE(m_player.waitForStarted());
    }

    // A click on the panel's Play button, where it sits in a window at the screen's corner.
    void ClickPlay()
    {
        const QString window = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                    QStringLiteral("^Tarvelo$")},
                                   m_tools)
                                   .section(QLatin1Char('\n'), 0, 0);
        ASSERT_FALSE(window.isEmpty()) << "no window: " << PlayerLog();
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("491"),
             QStringLiteral("522"), QStringLiteral("click"), QStringLiteral("1")},
            m_tools);
    }

    // The player has a stream on the sound server.
    bool Plays() const
    {
        const QString streams = run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")},
                                    QProcessEnvironment::systemEnvironment());
        return streams.contains(QStringLiteral("application.process.id = \"%1\"").arg(m_player.processId()));
    }

    QString Setting(const QString& key) const
    {
        return QSettings(m_home.filePath(QStringLiteral("config/kovra/Tarvelo.ini")), QSettings::IniFormat)
            .value(key)
            .toString();
    }

    std::string PlayerLog() const
    {
        QFile log(m_home.filePath(QStringLiteral("player.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_home;
    QString m_pulseServer;
    QString m_display;
    QProcessEnvironment m_tools;
    QProcess m_xvfb;
    QProcess m_player;
};

TEST_P(DisplayLossTest, EndsByItselfWithinThreeSecondsAndSavesTheSettings)
{
    StartPlayer();
    ClickPlay();
    ASSERT_TRUE(testsupport::pollFor([&] { return Plays(); }, 10s, 50ms)) << "never played: " << PlayerLog();

    m_xvfb.terminate();
    if (GetParam().alsoTerminated)
        ::kill(pid_t(m_player.processId()), SIGTERM);

    ASSERT_TRUE(m_player.waitForFinished(3000)) << "still running 3 s after the display went: " << PlayerLog();
    EXPECT_EQ(m_player.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << PlayerLog();
    EXPECT_EQ(Setting(QStringLiteral("Recent File List/File1")), QStringLiteral("c:\\song.wav"));
    EXPECT_EQ(Setting(QStringLiteral("File/Directory")), QStringLiteral("c:"));
}

INSTANTIATE_TEST_SUITE_P(Loss, DisplayLossTest,
                         ::testing::Values(LossCase{"display_alone", false}, LossCase{"with_sigterm", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
