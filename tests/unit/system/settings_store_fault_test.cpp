// The settings store under faults a user's machine has: a file-size limit (`ulimit -f`) with
// SIGXFSZ at its default or ignored, and a process killed in the middle of a save. Each save
// runs in a child process, so that the limit, the signal and the kill are the child's alone.

#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using tarvelo::sys::SettingsStore;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings a player leaves after a while: a directory, four recent files, a command.
void storeAUsersSettings()
{
    SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:\\Music"));
    for (int i = 1; i <= 4; ++i)
        SettingsStore::writeString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(i),
                                   QStringLiteral("c:\\Music\\Albums\\Album %1\\Track %1.wav").arg(i));
    SettingsStore::writeString(QStringLiteral("Options"), QStringLiteral("Command"), QStringLiteral("/usr/bin/sox"));
    SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 1);
}

// A directory name long enough that the new file is several times the old one.
QString aLongDirectory()
{
    return QStringLiteral("d:\\") + QString(2000, QLatin1Char('x'));
}

struct ChildEnd {
    bool exited = false;  // by itself, not by a signal
    int code = -1;
    int signal = 0;
    std::string said;  // its stderr
};

// Runs `body` in a child whose stderr is kept; the child's exit code is what body returns.
ChildEnd inAChild(const std::function<int()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::dup2(channel[1], STDERR_FILENO);
        ::_exit(body());
    }
    ::close(channel[1]);
    ChildEnd end;
    char chunk[256];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        end.said.append(chunk, std::size_t(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return end;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

constexpr int kWrote = 1;
constexpr int kReadsTheNewValue = 2;

class SettingsStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()).constData());
    }

    QString folder() const { return m_home.path() + QStringLiteral("/kovra"); }
    QString iniPath() const { return folder() + QStringLiteral("/Tarvelo.ini"); }
    QStringList entriesInFolder() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_home;
    std::optional<ScopedEnv> m_configHome;
};

}  // namespace

TEST_F(SettingsStoreFaultTest, ASaveOverTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    storeAUsersSettings();
    const QByteArray old = bytesOf(iniPath());
    ASSERT_GT(old.size(), 200);

    // The size of the new file, from the same save made where nothing limits it.
    QTemporaryDir scratch;
    ASSERT_TRUE(QDir().mkpath(scratch.path() + QStringLiteral("/kovra")));
    ASSERT_TRUE(QFile::copy(iniPath(), scratch.path() + QStringLiteral("/kovra/Tarvelo.ini")));
    qsizetype newSize = 0;
    {
        const ScopedEnv scratchHome("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()).constData());
        ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), aLongDirectory()));
        newSize = bytesOf(SettingsStore::filePath()).size();
    }
    ASSERT_GT(newSize, 2 * old.size());

    const struct {
        const char* name;
        rlim_t limit;
        bool saved;
    } limits[] = {
        {"below the size of a lock file", 16, false},
        {"the old file's size, below the new one's", rlim_t(old.size()), false},
        {"half the new file", rlim_t(newSize / 2), false},
        {"one byte short of the new file", rlim_t(newSize - 1), false},
        {"the new file's size exactly", rlim_t(newSize), true},
    };
    const struct {
        const char* name;
        void (*disposition)(int);
    } signalCases[] = {{"SIGXFSZ at its default", SIG_DFL}, {"SIGXFSZ ignored", SIG_IGN}};

    for (const auto& limit : limits) {
        for (const auto& signalCase : signalCases) {
            const std::string row = std::string(limit.name) + ", " + signalCase.name;
            {
                QFile file(iniPath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size()) << row;
            }
            const ChildEnd end = inAChild([&] {
                std::signal(SIGXFSZ, signalCase.disposition);
                const rlimit cap{limit.limit, limit.limit};
                if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
                    return 99;
                const bool wrote =
                    SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), aLongDirectory());
                const bool readsNew = SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"),
                                                                QString()) == aLongDirectory();
                return (wrote ? kWrote : 0) | (readsNew ? kReadsTheNewValue : 0);
            });
            ASSERT_TRUE(end.exited) << row << ": the save ended the process with signal " << end.signal;
            ASSERT_NE(end.code, 99) << row << ": the limit could not be set";
            EXPECT_EQ(entriesInFolder(), QStringList{QStringLiteral("Tarvelo.ini")})
                << row << ": nothing but the settings file is left";
            if (limit.saved) {
                EXPECT_EQ(end.code, kWrote | kReadsTheNewValue) << row;
                EXPECT_EQ(bytesOf(iniPath()).size(), newSize) << row;
                EXPECT_EQ(end.said, "") << row;
                continue;
            }
            EXPECT_EQ(end.code, 0) << row << ": the save reports failure and the old value stands";
            const QByteArray left = bytesOf(iniPath());
            EXPECT_TRUE(left == old) << row << ": the old file is not as it was (" << left.size() << " bytes)";
            EXPECT_EQ(std::count(end.said.begin(), end.said.end(), '\n'), 1) << row << ": " << end.said;
            EXPECT_NE(end.said.find(iniPath().toStdString()), std::string::npos) << row << ": " << end.said;
            EXPECT_NE(end.said.find(std::strerror(EFBIG)), std::string::npos) << row << ": " << end.said;
        }
    }
}

// A save killed at any point leaves the old file or the new one, whole; never a part of one.
TEST_F(SettingsStoreFaultTest, AKillDuringASaveLeavesAWholeFile)
{
    storeAUsersSettings();
    const QString shortName = QStringLiteral("d:\\short");
    const auto textWith = [&](const QString& directory) {
        QTemporaryDir scratch;
        const ScopedEnv scratchHome("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()).constData());
        QDir().mkpath(scratch.path() + QStringLiteral("/kovra"));
        QFile::copy(iniPath(), SettingsStore::filePath());
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), directory);
        return bytesOf(SettingsStore::filePath());
    };
    const QByteArray withLong = textWith(aLongDirectory());
    const QByteArray withShort = textWith(shortName);
    ASSERT_FALSE(withLong.isEmpty() || withShort.isEmpty() || withLong == withShort);
    ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), shortName));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int saves = 0;
    for (int round = 0; round < 40; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(progress[0]);
            for (;;) {
                SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), aLongDirectory());
                SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), shortName);
                [[maybe_unused]] const ssize_t told = ::write(progress[1], "2", 1);
            }
        }
        ::close(progress[1]);
        ASSERT_GT(child, 0);
        ::usleep(useconds_t(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char told[512];
        for (ssize_t n; (n = ::read(progress[0], told, sizeof told)) > 0;)
            saves += 2 * int(n);
        ::close(progress[0]);
        const QByteArray left = bytesOf(iniPath());
        ASSERT_TRUE(left == withLong || left == withShort)
            << "seed " << seed << ", round " << round << ": " << left.size() << " bytes, neither whole file";
    }
    // The kills fell during saves, not only before the first one began.
    EXPECT_GT(saves, 0) << "seed " << seed;
}
