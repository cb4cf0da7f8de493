#include "platform/system/paths.h"
#include "platform/system/shell_start.h"

#include "temp_drives.h"
#include "tests/support/polling.h"
#include "tests/support/print_qstring.h"
#include "tests/support/scoped_env.h"

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace tarvelo::sys;

namespace {

constexpr int kShowNormal = 5;
constexpr int kShowMinimized = 6;

bool waitFor(const std::function<bool()>& done)
{
    return testsupport::pollFor(done, std::chrono::seconds(10), std::chrono::milliseconds(10));
}

// Gone from the process table: reaped, not a zombie waiting for us.
bool reaped(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

class ShellStartTest : public TempDriveTest {
protected:
    // A script that writes its arguments (NUL-separated), its show hint and the environment it
    // was started with (as the kernel holds it, duplicates and all) to files, then marks that
    // it is done.
    QString makeRecorder(const QString& relative)
    {
        const QString out = native(QStringLiteral("argv.out"));
        const QByteArray script = "#!/bin/sh\n"
                                  "printf '%s\\0' \"$@\" > '" +
                                  QFile::encodeName(out) +
                                  "'\n"
                                  "printf '%s' \"$TARVELO_SHOW_COMMAND\" > '" +
                                  QFile::encodeName(out) +
                                  ".show'\n"
                                  "cat /proc/$$/environ > '" +
                                  QFile::encodeName(out) +
                                  ".env'\n"
                                  "touch '" +
                                  QFile::encodeName(out) + ".done'\n";
        writeFile(relative, script);
        EXPECT_TRUE(QFile::setPermissions(native(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return QStringLiteral("t:\\") + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }

    QStringList recordedArguments()
    {
        EXPECT_TRUE(waitFor([&] { return QFile::exists(native(QStringLiteral("argv.out.done"))); }));
        QByteArray text = readFile(QStringLiteral("argv.out"));
        QStringList arguments;
        if (text.isEmpty())
            return arguments;
        text.chop(1);
        for (const QByteArray& a : text.split('\0'))
            arguments << QString::fromUtf8(a);
        return arguments;
    }
};

TEST_F(ShellStartTest, QuotedPathArrivesAsOneNativeArgument)
{
    makeDir(QStringLiteral("my tools"));
    const QString command = makeRecorder(QStringLiteral("my tools/record"));
    const QString song = QStringLiteral("say \"hi\" to me.wav");
    writeFile(song, "RIFF");
    const QString systemSong = toSystemPath(native(song)).value();

    const StartedProgram started =
        startProgram(command, QLatin1Char('"') + systemSong + QLatin1Char('"'), kShowMinimized);
    ASSERT_GT(started.result, 32);
    EXPECT_EQ(started.program, native(QStringLiteral("my tools/record")));
    EXPECT_EQ(recordedArguments(), QStringList({native(song)}));
    EXPECT_EQ(readFile(QStringLiteral("argv.out.show")), QByteArray("6"));
    EXPECT_TRUE(waitFor([&] { return reaped(started.pid); }));
}

TEST_F(ShellStartTest, OtherParametersAreSplitAndSystemPathsConverted)
{
    const QString command = makeRecorder(QStringLiteral("record"));
    makeDir(QStringLiteral("a b"));
    const StartedProgram started = startProgram(
        command, QStringLiteral("--flag \"t:\\a b\" q:\\unmapped t:\\..\\x plain$HOME `id` ;"), kShowNormal);
    ASSERT_GT(started.result, 32);
    EXPECT_EQ(recordedArguments(), QStringList({"--flag", native(QStringLiteral("a b")), "q:\\unmapped", "t:\\..\\x",
                                                "plain$HOME", "`id`", ";"}));
    EXPECT_EQ(readFile(QStringLiteral("argv.out.show")), QByteArray("5"));
}

// A hint inherited from whoever started the player is replaced, not passed on beside the
// program's own: a program that reads the first of two entries would take the stale one.
TEST_F(ShellStartTest, AnInheritedShowHintIsReplacedByTheOneGiven)
{
    const ScopedEnv inherited("TARVELO_SHOW_COMMAND", "9");
    const QString command = makeRecorder(QStringLiteral("record"));
    ASSERT_GT(startProgram(command, QString(), kShowMinimized).result, 32);
    recordedArguments();
    QStringList hints;
    for (const QByteArray& entry : readFile(QStringLiteral("argv.out.env")).split('\0'))
        if (entry.startsWith("TARVELO_SHOW_COMMAND="))
            hints << QString::fromUtf8(entry);
    EXPECT_EQ(hints, QStringList({QStringLiteral("TARVELO_SHOW_COMMAND=6")}));
}

TEST_F(ShellStartTest, RealProgramsByPathAndByName)
{
    ScopedDrives drives("c=/;t=" + QFile::encodeName(m_dir.path()));
    for (const char* command : {"c:\\bin\\true", "C:\\usr\\bin\\true", "/bin/true", "true"}) {
        const StartedProgram started = startProgram(QString::fromUtf8(command), QString(), kShowNormal);
        EXPECT_GT(started.result, 32) << command;
        EXPECT_TRUE(waitFor([&] { return reaped(started.pid); })) << command;
    }
    EXPECT_GT(shellStart(QStringLiteral("c:\\bin\\true"), QStringLiteral("\"c:\\x\""), kShowNormal), 32);
}

TEST_F(ShellStartTest, FailuresGiveTheShellsCodes)
{
    writeFile(QStringLiteral("notes.txt"), "not a program");
    writeFile(QStringLiteral("garbage"), QByteArray("\x7f"
                                                    "ELF garbage",
                                                    12));
    ASSERT_TRUE(QFile::setPermissions(native(QStringLiteral("garbage")), QFile::ReadOwner | QFile::ExeOwner));
    writeFile(QStringLiteral("noshell"), "#!/no/such/interpreter\n");
    ASSERT_TRUE(QFile::setPermissions(native(QStringLiteral("noshell")), QFile::ReadOwner | QFile::ExeOwner));
    makeDir(QStringLiteral("folder"));
    // A directory on the search path that we may not enter makes a missing name "access
    // denied", as exec's search does; keep the search to the system's own directories.
    const ScopedEnv path("PATH", "/usr/bin:/bin");

    struct Case {
        const char* command;
        int expected;
    };
    const Case cases[] = {
        {"t:\\missing", 2},      {"t:\\nodir\\missing", 3},
        {"t:\\notes.txt\\x", 3},  // a file on the way
        {"q:\\prog", 3},          // unmapped drive
        {"t:\\..\\prog", 3},     {"no-such-program-anywhere-tarvelo", 2},
        {"t:\\notes.txt", 5},  // no execute right
        {"t:\\folder", 5},       {"t:\\garbage", 11},
        {"t:\\noshell", 2},      {"", 2},
    };
    for (const Case& c : cases) {
        const StartedProgram started =
            startProgram(QString::fromUtf8(c.command), QStringLiteral("\"t:\\x\""), kShowNormal);
        EXPECT_EQ(started.result, c.expected) << c.command;
        EXPECT_EQ(started.pid, 0) << c.command;
    }
}
