// The external command from the list's popup, on a program of the test's own that records
// what it was given; and "Set External Command", which names it.

#include "tests/support/started_player.h"

#include "player/set_path.h"
#include "platform/framework/winapp.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const QString kOptions = QStringLiteral("Options");

class ExternalCommandTest : public StartedPlayer {
protected:
    void TearDown() override
    {
        m_dialogWatch.reset();
        StartedPlayer::TearDown();
    }

    // The player with one file of this name in c:\music, current.
    void Begin(const QString& name = QStringLiteral("song.wav"))
    {
        m_song = MakeFile(QStringLiteral("music/") + name, "RIFF");
        Doc().m_strDirectory = QStringLiteral("c:\\music");
        Doc().ScanDirectory();
        ASSERT_EQ(Doc().m_fileList.size(), 1);
        m_messages.clear();
    }

    // c:\tools\record: writes its arguments (NUL-separated), its show hint and its process id
    // into c:\out, then marks that it is done.
    QString MakeRecorder()
    {
        const QByteArray out = QFile::encodeName(Out(QString()));
        const QString script =
            MakeFile(QStringLiteral("tools/record"), "#!/bin/sh\n"
                                                     "printf '%s\\0' \"$@\" > '" +
                                                         out +
                                                         "args'\n"
                                                         "printf '%s' \"$TARVELO_SHOW_COMMAND\" > '" +
                                                         out +
                                                         "show'\n"
                                                         "printf '%s' $$ > '" +
                                                         out +
                                                         "pid'\n"
                                                         "touch '" +
                                                         out + "done'\n");
        EXPECT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EXPECT_TRUE(QDir().mkpath(Out(QString())));
        return QStringLiteral("c:\\tools\\record");
    }

    QString Out(const QString& name) const { return m_drive.path() + QStringLiteral("/out/") + name; }
    QByteArray Recorded(const QString& name) const
    {
        QFile file(Out(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the recorder was given, once it has run; then ready for the next run.
    struct Run {
        QStringList arguments;
        QByteArray show;
        pid_t pid = 0;
    };
    std::optional<Run> Recording()
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(Out(QStringLiteral("done"))); }, 10000))
            return std::nullopt;
        Run run;
        QByteArray args = Recorded(QStringLiteral("args"));
        args.chop(1);
        for (const QByteArray& a : args.split('\0'))
            run.arguments << QString::fromUtf8(a);
        run.show = Recorded(QStringLiteral("show"));
        run.pid = pid_t(Recorded(QStringLiteral("pid")).toInt());
        for (const char* name : {"args", "show", "pid", "done"})
            QFile::remove(Out(QString::fromLatin1(name)));
        return run;
    }

    void Store(const QString& command, int run)
    {
        m_app->WriteProfileString(kOptions, QStringLiteral("Command"), command);
        m_app->WriteProfileInt(kOptions, QStringLiteral("Run"), run);
    }
    QString StoredCommand() { return m_app->GetProfileString(kOptions, QStringLiteral("Command")); }
    int StoredRun() { return m_app->GetProfileInt(kOptions, QStringLiteral("Run"), 12345); }

    // Acts on "Set External Command" once it is open; m_dialogs counts the times it opened.
    void WhenDialogOpens(std::function<void(CSetPath&)> act)
    {
        m_dialogWatch = std::make_unique<QTimer>();
        QObject::connect(m_dialogWatch.get(), &QTimer::timeout, [this, act] {
            auto* dialog = dynamic_cast<CSetPath*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_dialogWatch->stop();
            ++m_dialogs;
            act(*dialog);
        });
        m_dialogWatch->start(10);
    }

    static void Press(CSetPath& dialog, UINT id)
    {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id)), Qt::LeftButton);
    }

    void RunCommand() { Frame()->RouteCommand(ID_POPUPFILE_RUNEXTERNALCOMMAND); }

    QString m_song;
    std::unique_ptr<QTimer> m_dialogWatch;
    int m_dialogs = 0;
};

TEST_F(ExternalCommandTest, TheQuotedPathArrivesAsOneNativeArgumentWithTheWindowMode)
{
    Begin(QStringLiteral("a \"b\" $HOME; c\nd.wav"));
    const QString recorder = MakeRecorder();
    const struct {
        int run;
        const char* show;
    } modes[] = {{1, "6"}, {0, "5"}, {-1, "5"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.run);
        Store(recorder, mode.run);
        RunCommand();
        const std::optional<Run> run = Recording();
        ASSERT_TRUE(run);
        EXPECT_EQ(run->arguments, QStringList{m_song});
        EXPECT_EQ(run->show, QByteArray(mode.show));
        // Not waited for, and gone once it ends: no zombie is left.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(run->pid, 0) != 0 && errno == ESRCH; }, 10000));
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ExternalCommandTest, AFailedStartSaysWhy)
{
    Begin();
    MakeFile(QStringLiteral("tools/notes"), "not a program");
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {"c:\\tools\\missing", "The specified file was not found."},
        {"c:\\nodir\\program", "The specified path was not found."},
        {"c:\\tools\\notes", "The operating system denied access to the specified file. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Store(QString::fromUtf8(c.command), 0);
        m_messages.clear();
        RunCommand();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages.front().text, QString::fromUtf8(c.text));
        EXPECT_EQ(m_messages.front().caption, QStringLiteral("Tarvelo"));
        EXPECT_EQ(m_messages.front().type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(Doc().m_fileList.size(), 1) << "nothing else changes";
        EXPECT_EQ(StoredCommand(), QString::fromUtf8(c.command));
    }
}

TEST_F(ExternalCommandTest, AnEmptyListRunsNothingAndAsksNothing)
{
    ASSERT_TRUE(Doc().m_fileList.isEmpty());
    WhenDialogOpens([](CSetPath& dialog) { dialog.reject(); });
    RunCommand();
    // Anything the command had posted for later is delivered here.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialogs, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ExternalCommandTest, TheFirstRunAsksForTheProgramAndOkStartsIt)
{
    Begin();
    const QString recorder = MakeRecorder();
    std::vector<FileDialogRequest> browsed;
    setFileDialogHook([&](const FileDialogRequest& request) -> std::optional<QString> {
        browsed.push_back(request);
        return m_drive.path() + QStringLiteral("/tools/record");
    });

    // Cancel ends quietly and stores nothing.
    WhenDialogOpens([](CSetPath& dialog) { Press(dialog, IDC_CANCEL); });
    RunCommand();
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(StoredCommand().isEmpty());
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("done"))));

    QString shownPath;
    bool normalChecked = false;
    WhenDialogOpens([&](CSetPath& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set External Command"));
        normalChecked = qobject_cast<QRadioButton*>(dialog.GetDlgItem(IDC_RUN_NORMAL))->isChecked();
        Press(dialog, IDC_BROWSE);
        shownPath = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_COMMAND_PATH))->text();
        Press(dialog, IDC_OK);
    });
    RunCommand();
    EXPECT_EQ(m_dialogs, 2);
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed.front().title, QStringLiteral("Set external command"));
    EXPECT_TRUE(browsed.front().open);
    EXPECT_EQ(shownPath, recorder) << "the chosen file, as the player names it";
    EXPECT_TRUE(normalChecked) << "no stored mode reads 0";
    const std::optional<Run> run = Recording();
    ASSERT_TRUE(run) << "OK starts the program at once";
    EXPECT_EQ(run->arguments, QStringList{m_song});
    EXPECT_EQ(StoredCommand(), recorder);
    EXPECT_EQ(StoredRun(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ExternalCommandTest, TheStoredModeSelectsItsButtonOrNone)
{
    Begin();
    enum class Gesture { None, Click, DoubleClick, Space };
    const struct {
        int stored;
        UINT button;  // 0: none
        Gesture gesture;
        bool normal;
        bool minimized;
        int saved;
    } cases[] = {
        {0, 0, Gesture::None, true, false, 0},
        {1, 0, Gesture::None, false, true, 1},
        {7, 0, Gesture::None, false, false, -1},
        {-1, 0, Gesture::None, false, false, -1},
        {0, IDC_RUN_MINIMIZED, Gesture::Click, false, true, 1},
        {1, IDC_RUN_NORMAL, Gesture::Click, true, false, 0},
        {7, IDC_RUN_MINIMIZED, Gesture::Space, false, true, 1},
        // The selected button stays selected, however it is chosen again.
        {1, IDC_RUN_MINIMIZED, Gesture::Click, false, true, 1},
        {1, IDC_RUN_MINIMIZED, Gesture::DoubleClick, false, true, 1},
        {1, IDC_RUN_MINIMIZED, Gesture::Space, false, true, 1},
        {0, IDC_RUN_NORMAL, Gesture::Space, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " button " + std::to_string(c.button) + " gesture " +
                     std::to_string(int(c.gesture)));
        Store(QStringLiteral("c:\\tools\\x"), c.stored);
        bool normal = false;
        bool minimized = false;
        WhenDialogOpens([&](CSetPath& dialog) {
            auto* button = c.button ? qobject_cast<QAbstractButton*>(dialog.GetDlgItem(c.button)) : nullptr;
            switch (c.gesture) {
            case Gesture::None:
                break;
            case Gesture::Click:
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            case Gesture::DoubleClick:
                // As a window system delivers one: a click, then a press that is a double-click.
                QTest::mouseClick(button, Qt::LeftButton);
                QTest::mouseDClick(button, Qt::LeftButton);
                QTest::mouseRelease(button, Qt::LeftButton);
                break;
            case Gesture::Space:
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
                break;
            }
            normal = qobject_cast<QRadioButton*>(dialog.GetDlgItem(IDC_RUN_NORMAL))->isChecked();
            minimized = qobject_cast<QRadioButton*>(dialog.GetDlgItem(IDC_RUN_MINIMIZED))->isChecked();
            Press(dialog, IDC_OK);
        });
        Frame()->RouteCommand(ID_OPTIONS_SETEXTERNALCOMMANDPATH);
        EXPECT_EQ(normal, c.normal);
        EXPECT_EQ(minimized, c.minimized);
        EXPECT_EQ(StoredRun(), c.saved);
        EXPECT_EQ(StoredCommand(), QStringLiteral("c:\\tools\\x"));
    }
}

}  // namespace
