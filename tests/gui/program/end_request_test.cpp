// A desktop session's logout and `kill` (SIGTERM), a lost terminal (SIGHUP) and Ctrl+C
// (SIGINT) end the program as closing its main window does: it exits normally and writes the
// settings that the close writes.

#include "tests/support/polling.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 30s;

// Polls until done() holds or the deadline passes.
template <typename Done>
bool waitFor(Done done)
{
    return testsupport::pollFor(done, kDeadline, 10ms);
}

// The program started with its own settings folder, drive and runtime folder.
class Program {
public:
    Program(const QTemporaryDir& home, const std::vector<std::string>& arguments)
        : m_stderr(home.filePath(QStringLiteral("stderr.txt")).toStdString())
    {
        const std::string dir = home.path().toStdString();
        const std::vector<std::string> own{"QT_QPA_PLATFORM=offscreen", "TARVELO_AUDIO=null",
                                           "TARVELO_DRIVES=c=" + dir + "/drive", "XDG_CONFIG_HOME=" + dir + "/config",
                                           "XDG_RUNTIME_DIR=" + dir + "/runtime"};
        // The program's own variables replace the inherited ones (a lookup takes the first of
        // two entries), and never a user's own session bus.
        const auto replaced = [&own](std::string_view entry) {
            if (entry.starts_with("DBUS_SESSION_BUS_ADDRESS="))
                return true;
            for (const std::string& set : own)
                if (entry.starts_with(std::string_view(set).substr(0, set.find('=') + 1)))
                    return true;
            return false;
        };
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!replaced(*e))
                env.emplace_back(*e);
        env.insert(env.end(), own.begin(), own.end());
        std::vector<std::string> argv{TARVELO_EXECUTABLE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned =
            posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, pointers(argv).data(), pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            m_pid = -1;
    }
    ~Program()
    {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_pid > 0; }

    // Its handlers of the three signals are in place: from here on a signal asks it to end.
    bool catchesEndSignals() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0)
                continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
                if (!(caught & (1ull << (signalNumber - 1))))
                    return false;
            return true;
        }
        return false;
    }

    void send(int signalNumber) const { kill(m_pid, signalNumber); }

    bool ended()
    {
        int status = 0;
        if (!m_status && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = status;
        return m_status.has_value();
    }
    int status() const { return m_status.value_or(-1); }

    std::string errors() const
    {
        std::ifstream file(m_stderr);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> result;
        for (std::string& s : strings)
            result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    }

    pid_t m_pid = -1;
    std::string m_stderr;
    std::optional<int> m_status;
};

struct EndCase {
    const char* name;
    std::vector<int> sent;  // sent at once: the later ones come while the first one is taken
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndRequestTest : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        for (const char* dir : {"drive", "config/kovra", "runtime"})
            ASSERT_TRUE(QDir(m_home.path()).mkpath(QString::fromUtf8(dir)));
        // The runtime folder is the user's alone, or Qt refuses it.
        ASSERT_TRUE(QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile song(m_home.filePath(QStringLiteral("drive/song.wav")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        // A recent file from an earlier run, which the close writes back after the new one.
        QSettings earlier(settingsFile(), QSettings::IniFormat);
        earlier.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("c:\\earlier.wav"));
        earlier.sync();
        ASSERT_EQ(earlier.status(), QSettings::NoError);
    }

    QString settingsFile() const { return m_home.filePath(QStringLiteral("config/kovra/Tarvelo.ini")); }
    QString recentFile(int number) const
    {
        return QSettings(settingsFile(), QSettings::IniFormat)
            .value(QStringLiteral("Recent File List/File%1").arg(number))
            .toString();
    }

    // Starts the program with these arguments, waits until it takes the signal, sends it and
    // waits for the end; the exit status.
    void EndWith(const std::vector<std::string>& arguments, const EndCase& c, int& exitStatus)
    {
        Program program(m_home, arguments);
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(waitFor([&] { return program.ended() || program.catchesEndSignals(); })) << program.errors();
        ASSERT_FALSE(program.ended()) << "ended before any signal: " << program.errors();
        for (const int signalNumber : c.sent)
            program.send(signalNumber);
        ASSERT_TRUE(waitFor([&] { return program.ended(); })) << "still running: " << program.errors();
        ASSERT_TRUE(WIFEXITED(program.status()))
            << "ended by signal " << WTERMSIG(program.status()) << ": " << program.errors();
        exitStatus = WEXITSTATUS(program.status());
    }

    QTemporaryDir m_home;
};

TEST_P(EndRequestTest, EndsAsTheMainWindowsCloseDoesAndSavesTheRecentFiles)
{
    int exitStatus = -1;
    EndWith({m_home.filePath(QStringLiteral("drive/song.wav")).toStdString()}, GetParam(), exitStatus);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(recentFile(1), QStringLiteral("c:\\song.wav"));
    EXPECT_EQ(recentFile(2), QStringLiteral("c:\\earlier.wav"));
}

// A message box of the start-up (here: a file outside every drive) is dismissed as its OK
// would be, so the start-up ends as it then does, keeping the recent files.
TEST_P(EndRequestTest, DismissesAStartUpMessageBoxAndEnds)
{
    int exitStatus = -1;
    EndWith({"/nonexistent-tarvelo-test/x.wav"}, GetParam(), exitStatus);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(recentFile(1), QStringLiteral("c:\\earlier.wav"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequestTest,
                         ::testing::Values(EndCase{"sigterm", {SIGTERM}}, EndCase{"sighup", {SIGHUP}},
                                           EndCase{"sigint", {SIGINT}},
                                           EndCase{"one_after_another", {SIGTERM, SIGTERM, SIGHUP, SIGINT, SIGTERM}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
