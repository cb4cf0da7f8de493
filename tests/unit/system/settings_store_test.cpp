#include "platform/system/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/support/scoped_env.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using tarvelo::sys::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_configHome.emplace("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()).constData());
    }

    // A save of "d:\\new" over the stored "d:\\old", made as an unprivileged user once `refuse` has
    // taken the right to save away: {whether it was reported done, whether the old value reads}.
    std::optional<std::vector<int>> SaveAsUnprivileged(const std::function<void()>& refuse, std::string* why)
    {
        return testsupport::runUnprivileged(
            m_home.path(),
            [&] {
                refuse();
                const bool wrote = SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"),
                                                              QStringLiteral("d:\\new"));
                const bool oldKept = SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"),
                                                               QString()) == QStringLiteral("d:\\old");
                return std::vector<int>{wrote, oldKept};
            },
            why);
    }

    QString iniPath() const { return m_home.path() + QStringLiteral("/kovra/Tarvelo.ini"); }

    QTemporaryDir m_home;
    std::optional<ScopedEnv> m_configHome;
};

TEST_F(SettingsStoreTest, LivesUnderTheConfigHomeOfTheMoment)
{
    EXPECT_EQ(SettingsStore::filePath(), iniPath());
    ASSERT_TRUE(
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x")));
    EXPECT_TRUE(QFile::exists(iniPath()));

    QTemporaryDir other;
    const ScopedEnv otherHome("XDG_CONFIG_HOME", QFile::encodeName(other.path()).constData());
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 0), 0);
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 7), 7);
}

TEST_F(SettingsStoreTest, StringsRoundTripWhateverTheyHold)
{
    const char* values[] = {"c:\\Music\\My Songs", "", "a, b, c", "@Variant(x)", "  padded  ", "x=y;z#w", "\"quoted\"",
                            "caf\xC3\xA9 \xE2\x99\xAB", "line1\nline2", "true", "42",
                            // what the file's own escapes and markers would take
                            "@at", "@@twice", "@ByteArray(x)", "back\\slash\\", "tab\there", "\001af", "semi;colon",
                            "\xF0\x9F\x8E\xB5 beyond the first plane", " ", "\"", "a=b", "%20 [Section]"};
    for (const char* value : values) {
        const QString v = QString::fromUtf8(value);
        ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("Options"), QStringLiteral("Command"), v));
        EXPECT_EQ(
            SettingsStore::readString(QStringLiteral("Options"), QStringLiteral("Command"), QStringLiteral("<d>")), v)
            << value;
    }
}

TEST_F(SettingsStoreTest, NumbersAreStoredAsNumbers)
{
    for (int value : {0, 1, -1, 2147483647}) {
        ASSERT_TRUE(SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), value));
        EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 99), value);
    }
    SettingsStore::writeInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 2);
    SettingsStore::writeString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                               QStringLiteral("c:\\a.wav"));
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("Run=2147483647")) << text.constData();
    EXPECT_TRUE(text.contains("PreviewPages=2")) << text.constData();

    // A value that is no number reads as the default.
    SettingsStore::writeString(QStringLiteral("Options"), QStringLiteral("Run"), QStringLiteral("fast"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 3), 3);
}

TEST_F(SettingsStoreTest, RemoveAllLeavesNothingAndTheDefaultsReturn)
{
    EXPECT_TRUE(SettingsStore::removeAll());  // nothing there is nothing left
    SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x"));
    SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 1);
    ASSERT_TRUE(SettingsStore::removeAll());
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 0), 0);
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldValue)
{
    ASSERT_TRUE(
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\old")));
    const QString dir = m_home.path() + QStringLiteral("/kovra");
    std::string why;
    // The folder takes no new file, so the save cannot be made.
    const auto results =
        SaveAsUnprivileged([&] { QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner); }, &why);
    ASSERT_TRUE(results) << why;
    EXPECT_EQ(*results, (std::vector<int>{false, true})) << "the write fails and the old value stands";
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QString()),
              QStringLiteral("d:\\old"));
}

namespace {

// A name as lstat and readlink see it, with a regular file's bytes.
struct Entry {
    mode_t type = 0;  // 0: nothing there
    dev_t rdev = 0;
    QByteArray linkText;
    QByteArray bytes;
    bool operator==(const Entry&) const = default;
};

Entry entryAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return {};
    Entry entry{st.st_mode & S_IFMT, st.st_rdev, {}, {}};
    if (S_ISLNK(st.st_mode))
        entry.linkText = QFile::encodeName(QFile::symLinkTarget(path));
    QFile file(path);
    if (S_ISREG(st.st_mode) && file.open(QIODevice::ReadOnly))
        entry.bytes = file.readAll();
    return entry;
}

std::string describe(const Entry& entry)
{
    return "type " + std::to_string(entry.type) + ", rdev " + std::to_string(entry.rdev) + ", link \"" +
           entry.linkText.toStdString() + "\", bytes \"" + entry.bytes.toStdString() + "\"";
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeBytes(const QByteArray& nativePath, const QByteArray& bytes)
{
    return writeBytes(QFile::decodeName(nativePath), bytes);
}

// What a start and an exit do with the store: read, write a string and a number, read again.
struct Use {
    QString before;
    bool wroteString = false;
    bool wroteInt = false;
    QString after;
};

Use useTheStore()
{
    const QString section = QStringLiteral("File");
    const QString key = QStringLiteral("Directory");
    Use use;
    use.before = SettingsStore::readString(section, key, QStringLiteral("c:"));
    use.wroteString = SettingsStore::writeString(section, key, QStringLiteral("d:\\new"));
    use.wroteInt = SettingsStore::writeInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 2);
    use.after = SettingsStore::readString(section, key, QStringLiteral("c:"));
    return use;
}

// Uses the store in a thread of its own. An open of a FIFO that waits for a writer is set free
// by opening its other end, so a store that blocks fails the test instead of hanging it.
std::optional<Use> useTheStoreWithin(std::chrono::seconds deadline, const QString& fifo)
{
    std::future<Use> use = std::async(std::launch::async, useTheStore);
    if (use.wait_for(deadline) == std::future_status::ready)
        return use.get();
    while (use.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    use.get();
    return std::nullopt;
}

// A config home of a table row's own, with the folder the store's file is in and one beside it.
struct ConfigHome {
    QString path;
    QByteArray ini;  // kovra/Tarvelo.ini

    QByteArray at(const char* relative) const { return QFile::encodeName(path + QLatin1Char('/') + relative); }
};

const QByteArray kOldSettings = "[File]\nDirectory=d:\\\\old\n";

// 0, or the errno of a step that failed.
int done(bool ok)
{
    return ok ? 0 : errno ? errno : EIO;
}

int linkTheStoreTo(const ConfigHome& home, const char* target)
{
    return done(::symlink(target, home.ini.constData()) == 0);
}

}  // namespace

TEST_F(SettingsStoreTest, OnlyARegularFileOrNothingAtTheEndOfTheNameIsReadOrWritten)
{
    const struct {
        const char* name;
        int (*make)(const ConfigHome&);
        const char* end;     // where the name's links end, from the config home (null: the name itself)
        const char* before;  // what the first read gives
        bool used;           // read and written; else left as it is, with one line on stderr
    } cases[] = {
        {"nothing", [](const ConfigHome&) { return 0; }, nullptr, "c:", true},
        {"a regular file", [](const ConfigHome& h) { return done(writeBytes(h.ini, kOldSettings)); }, nullptr,
         "d:\\old", true},
        {"a link to a regular file",
         [](const ConfigHome& h) {
             const int error = done(writeBytes(h.at("elsewhere/entry"), kOldSettings));
             return error ? error : linkTheStoreTo(h, "../elsewhere/entry");
         },
         "elsewhere/entry", "d:\\old", true},
        {"a link to nothing yet in a folder that is there",
         [](const ConfigHome& h) { return linkTheStoreTo(h, "../elsewhere/entry"); }, "elsewhere/entry", "c:", true},
        {"a link to a device node",
         [](const ConfigHome& h) {
             const int error = done(::mknod(h.at("elsewhere/entry").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0);
             return error ? error : linkTheStoreTo(h, "../elsewhere/entry");
         },
         "elsewhere/entry", "c:", false},
        {"a FIFO", [](const ConfigHome& h) { return done(::mkfifo(h.ini.constData(), 0600) == 0); }, nullptr,
         "c:", false},
        {"a directory", [](const ConfigHome& h) { return done(::mkdir(h.ini.constData(), 0700) == 0); }, nullptr,
         "c:", false},
        {"a link into a missing folder", [](const ConfigHome& h) { return linkTheStoreTo(h, "../gone/Tarvelo.ini"); },
         "gone/Tarvelo.ini", "c:", false},
        {"a file that starts with a byte-order mark",
         [](const ConfigHome& h) { return done(writeBytes(h.ini, "\xEF\xBB\xBF" + kOldSettings)); }, nullptr, "d:\\old",
         true},
        {"garbage",
         [](const ConfigHome& h) {
             return done(writeBytes(h.ini, "\x01\x02\xFF no settings\n[unclosed\nDirectory\n=\n"));
         },
         nullptr, "c:", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(home.path()).constData());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("kovra")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("elsewhere")));
        const QString ini = SettingsStore::filePath();
        if (const int error = c.make({home.path(), QFile::encodeName(ini)})) {
            if (error == EPERM && std::string(c.name) == "a link to a device node") {
                std::printf("[ SKIPPED  ] %s: mknod was refused here\n", c.name);
                continue;
            }
            FAIL() << c.name << ": " << std::strerror(error);
        }
        const QString end = c.end ? home.path() + QLatin1Char('/') + QLatin1String(c.end) : ini;
        const Entry nameBefore = entryAt(ini);
        const Entry endBefore = entryAt(end);

        testing::internal::CaptureStderr();
        const std::optional<Use> use = useTheStoreWithin(std::chrono::seconds(20), ini);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(use) << c.name << ": the store blocked on the file";

        EXPECT_EQ(use->before, QString::fromUtf8(c.before)) << c.name;
        EXPECT_EQ(use->wroteString, c.used) << c.name;
        EXPECT_EQ(use->wroteInt, c.used) << c.name;
        EXPECT_EQ(use->after, c.used ? QStringLiteral("d:\\new") : QStringLiteral("c:")) << c.name;
        const Entry nameAfter = entryAt(ini);
        const Entry endAfter = entryAt(end);
        if (c.used) {
            EXPECT_TRUE(said.empty()) << c.name << ": " << said;
            EXPECT_EQ(endAfter.type, mode_t(S_IFREG)) << c.name;
            EXPECT_TRUE(endAfter.bytes.contains("Directory=d:\\\\new")) << c.name << ": " << endAfter.bytes.constData();
            EXPECT_TRUE(endAfter.bytes.contains("PreviewPages=2")) << c.name << ": " << endAfter.bytes.constData();
            if (c.end) {
                EXPECT_EQ(nameAfter, nameBefore) << c.name << ": the link stays a link to the same name";
            }
        } else {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
            EXPECT_NE(said.find(ini.toStdString()), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(nameAfter, nameBefore) << c.name << ": " << describe(nameAfter);
            EXPECT_EQ(endAfter, endBefore) << c.name << ": " << describe(endAfter);
        }
    }
}

TEST_F(SettingsStoreTest, AValueAlreadyStoredLeavesTheFileAlone)
{
    auto identity = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(iniPath()).constData(), &st) == 0
                   ? std::make_pair(st.st_ino, st.st_mtim.tv_nsec)
                   : std::make_pair(ino_t(0), long(0));
    };
    ASSERT_TRUE(
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x")));
    ASSERT_TRUE(SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 1));
    const auto saved = identity();
    EXPECT_TRUE(
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x")));
    EXPECT_TRUE(SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 1));
    EXPECT_EQ(identity(), saved) << "nothing changed, nothing saved";
    EXPECT_TRUE(SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 2));
    EXPECT_NE(identity(), saved);
}

// A save that cannot be made (here the linked folder takes no new file) fails and keeps the old
// value, also where the read met a format error first.
TEST_F(SettingsStoreTest, ASaveThatCannotBeMadeFailsWhateverTheReadMet)
{
    const struct {
        const char* name;
        QByteArray start;
    } cases[] = {{"a plain file", ""}, {"a file with a byte-order mark", "\xEF\xBB\xBF"}};
    const QDir home(m_home.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral("kovra")) && home.mkpath(QStringLiteral("linked")));
    ASSERT_EQ(::symlink("../linked/Tarvelo.ini", QFile::encodeName(iniPath()).constData()), 0);
    const QString linked = home.filePath(QStringLiteral("linked/Tarvelo.ini"));
    const QByteArray folder = QFile::encodeName(home.filePath(QStringLiteral("linked")));
    for (const auto& c : cases) {
        const QByteArray settings = c.start + "[File]\nDirectory=d:\\\\old\n";
        ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
        ASSERT_TRUE(writeBytes(linked, settings));
        std::string why;
        // The linked folder takes no new file.
        const auto results = SaveAsUnprivileged([&] { ::chmod(folder.constData(), 0555); }, &why);
        ASSERT_TRUE(results) << why;
        EXPECT_EQ(*results, (std::vector<int>{false, true})) << c.name << ": the save fails and the old value stands";
        EXPECT_EQ(entryAt(linked).bytes, settings) << c.name;
    }
    ::chmod(folder.constData(), 0755);
}

// A save rewrites the whole file: what else the file holds, as QSettings itself wrote it, keys
// of no section, nested keys, lists and typed values included, reads back the same after it.
TEST_F(SettingsStoreTest, ASaveKeepsEverythingElseInTheFile)
{
    ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("kovra")));
    QVariantMap others;
    others[QStringLiteral("TopLevel")] = QStringLiteral("no section");
    others[QStringLiteral("General/Key")] = QStringLiteral("in a section named General");
    others[QStringLiteral("Deep/Er/Key")] = QStringLiteral("nested");
    others[QStringLiteral("Recent File List/File1")] = QStringLiteral("c:\\a, b.wav");
    others[QStringLiteral("Lists/Several")] = QStringList{QStringLiteral("a"), QStringLiteral(" b "), QString()};
    others[QStringLiteral("Typed/Bytes")] = QByteArray("\x00\xFFraw", 5);
    others[QStringLiteral("Typed/Stamp")] = QDateTime(QDate(2026, 12, 26), QTime(6, 0), Qt::UTC);
    others[QStringLiteral("Typed/Number")] = 1.5;
    others[QStringLiteral("Typed/Rect")] = QRect(1, 2, 3, 4);
    others[QStringLiteral("Caf\u00e9 \u266b/K\u00e9y")] = QStringLiteral("names beyond ASCII");
    {
        QSettings written(iniPath(), QSettings::IniFormat);
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            written.setValue(it.key(), it.value());
        written.sync();
        ASSERT_EQ(written.status(), QSettings::NoError);
    }
    QVariantMap before;
    {
        const QSettings read(iniPath(), QSettings::IniFormat);
        for (const QString& key : read.allKeys())
            before[key] = read.value(key);
    }
    ASSERT_EQ(before.size(), others.size());

    ASSERT_TRUE(
        SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\new")));
    const QSettings after(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(after.value(QStringLiteral("File/Directory")).toString(), QStringLiteral("d:\\new"));
    EXPECT_EQ(after.allKeys().size(), before.size() + 1);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}
