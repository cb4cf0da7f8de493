// The desktop's media controls on the started player, each command pressing the panel's own
// button: a file that does not load gives the button's message; a seek is the thumb's, and
// plays on from there; Next while stopped only moves; a file that ends by itself is told as it
// stops; nothing while a dialog waits; Raise brings back the minimized window.

#include "tests/support/app_fixture.h"
#include "tests/support/bus_monitor.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wav_builder.h"

#include "panes/audio_controls.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QTest>

#include <optional>

class DesktopControlsTest : public AppFixture {
protected:
    void SetUp() override
    {
        if (const std::string missing = PrivateSessionBus::missingMediaKeyTool(); !missing.empty())
            GTEST_SKIP() << missing;
        m_bus.emplace();
        ASSERT_EQ(m_bus->unavailable(), "");
        m_monitor.emplace(*m_bus);
        ASSERT_EQ(m_monitor->unavailable(), "");
        AppFixture::SetUp();
        m_sessionBus.emplace("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8().constData());
        // The drive's root is the first play list, in name order.
        MakeFile(QStringLiteral("one.wav"), testsupport::toneWav({{440, 2.0}}));
        MakeFile(QStringLiteral("two.wav"), testsupport::toneWav({{880, 0.4}}));
        MakeFile(QStringLiteral("zz-not-a-wave.wav"), QByteArray("plain text, no RIFF header"));
        ASSERT_TRUE(Start());
        ASSERT_EQ(Document()->m_fileList.size(), 3);
    }
    void TearDown() override
    {
        if (m_bus)
            AppFixture::TearDown();
        m_monitor.reset();
        m_bus.reset();
    }

    // A tool on the test's bus, while the player's event loop runs to answer it; its output.
    QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_bus->environment());
        tool.start(program, arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000))
            << program.toStdString() << " hung";
        // A command runs after its reply, from the player's queue, and queues the telling of what it
        // changed: both are done before the test looks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    QString Playerctl(const QStringList& arguments)
    {
        return Run(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=tarvelo")} + arguments);
    }
    QString Call(const QStringList& method)
    {
        return Run(QStringLiteral("dbus-send"),
                   QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.mpris.MediaPlayer2.tarvelo"),
                               QStringLiteral("/org/mpris/MediaPlayer2")} +
                       method);
    }
    bool CanSeek()
    {
        return Call({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:CanSeek")})
            .contains(QStringLiteral("boolean true"));
    }
    CAudioControls& Panel() { return *Document()->FindTransportPanel(); }
    bool Playing()
    {
        return QTest::qWaitFor([&] { return Panel().IsPlaying(); }, 5000);
    }

    std::optional<PrivateSessionBus> m_bus;
    std::optional<BusMonitor> m_monitor;
};

TEST_F(DesktopControlsTest, PlayPauseOnAFileThatDoesNotLoadShowsTheButtonsMessage)
{
    Playerctl({QStringLiteral("previous")});
    ASSERT_EQ(Document()->m_nCurrent, 2);
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}), QString())
        << "a file that does not load has no length";
    Playerctl({QStringLiteral("play-pause")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_messages.empty(); }, 5000)) << "no message";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("The file specified is not a wav format file"));
    EXPECT_EQ(m_messages[0].caption, Document()->m_fileList.at(2));
    EXPECT_EQ(Panel().GetDlgItem(IDC_PLAY)->property("text").toString(), QStringLiteral("Pause"))
        << "the captions after a failed start, as the button leaves them";
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
}

TEST_F(DesktopControlsTest, SetPositionIsThePanelsSeekAndPlaysOnFromThere)
{
    // Before the first start the thumb's range is not this file's: nothing to seek on.
    EXPECT_FALSE(CanSeek());
    Playerctl({QStringLiteral("play")});
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(CanSeek());
    Playerctl({QStringLiteral("position"), QStringLiteral("1.5")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_monitor->told("Seeked").empty(); }, 5000)) << "no Seeked";
    EXPECT_EQ(Document()->m_dwPausePosition, 1500u) << "the thumb's release stores the place";
    EXPECT_TRUE(Panel().IsPlaying()) << "a desktop's seek plays on";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().GetSliderPos() > 1500; }, 5000));
    const double position = Playerctl({QStringLiteral("position")}).toDouble();
    EXPECT_GE(position, 1.5);
    EXPECT_LT(position, 2.0);
    // Beyond the end is no place in the file.
    Playerctl({QStringLiteral("position"), QStringLiteral("9")});
    // The player answers the next request only once it has taken the one before it.
    EXPECT_LT(Playerctl({QStringLiteral("position")}).toDouble(), 9.0);
    EXPECT_EQ(m_monitor->told("Seeked").size(), 1u);
    EXPECT_EQ(Document()->m_dwPausePosition, 1500u);
}

TEST_F(DesktopControlsTest, NextWhileStoppedOnlyMovesAndAFileThatEndsIsToldAsItStops)
{
    Playerctl({QStringLiteral("next")});
    EXPECT_EQ(Document()->m_nCurrent, 1);
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_EQ(Playerctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), QStringLiteral("two.wav"));
    EXPECT_EQ(Playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}), QStringLiteral("400000"))
        << "the length from the header, before the file was ever played";
    EXPECT_FALSE(CanSeek());

    Playerctl({QStringLiteral("play")});
    ASSERT_TRUE(Playing());
    const std::size_t toldWhilePlaying = m_monitor->told("PropertiesChanged").size();
    // Told without anyone asking, when the position timer finds the end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto told = m_monitor->told("PropertiesChanged");
            return told.size() > toldWhilePlaying && told.back().value("PlaybackStatus") == QLatin1String("Stopped");
        },
        5000))
        << "the end was not told";
    EXPECT_FALSE(Panel().IsPlaying());
}

// With repeat on, the end starts the file again: nothing a desktop sees changes but the place,
// which is told as a seek to the start; so is a seek in the window while paused.
TEST_F(DesktopControlsTest, ARestartWithRepeatAndASeekWhilePausedAreToldAsSeeks)
{
    ASSERT_TRUE(Frame()->RouteCommand(ID_PLAY_REPEAT));
    Playerctl({QStringLiteral("next")});
    Playerctl({QStringLiteral("play")});
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_monitor->told("Seeked").empty(); }, 5000))
        << "the restart was not told";
    EXPECT_TRUE(Panel().IsPlaying());
    EXPECT_LT(Playerctl({QStringLiteral("position")}).toDouble(), 0.4);

    Playerctl({QStringLiteral("pause")});
    ASSERT_FALSE(Panel().IsPlaying());
    const std::size_t seeks = m_monitor->told("Seeked").size();
    // Somewhere else in the 400 ms file than where the pause halted it.
    const LONG target = LONG((Document()->m_dwPausePosition + 200) % 400);
    Panel().SetSliderPos(target);
    Panel().OnNotify(IDC_SLIDER, NM_RELEASEDCAPTURE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_monitor->told("Seeked").size() > seeks; }, 5000))
        << "the seek while paused was not told";
    EXPECT_NE(m_monitor->told("Seeked").back().text.indexOf(QStringLiteral("int64 %1").arg(target * 1000)), -1)
        << m_monitor->told("Seeked").back().text.toStdString();
}

// As the window's buttons and menus take nothing while a dialog waits for the user.
TEST_F(DesktopControlsTest, WhileADialogWaitsACommandDoesNothing)
{
    QDialog dialog(Frame());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    Playerctl({QStringLiteral("play")});
    // The player answers the next request only once it has taken the one before it.
    EXPECT_NE(Playerctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    EXPECT_FALSE(Panel().IsPlaying());
    EXPECT_EQ(Panel().GetDlgItem(IDC_PLAY)->property("text").toString(), QStringLiteral("Play"));
    dialog.close();
    Playerctl({QStringLiteral("play")});
    EXPECT_TRUE(Playing());
}

TEST_F(DesktopControlsTest, RaiseBringsBackTheMinimizedWindowActive)
{
    Frame()->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frame()->isMinimized(); }, 5000));
    Call({QStringLiteral("org.mpris.MediaPlayer2.Raise")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Frame()->isMinimized() && Frame()->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(Frame()));
}
