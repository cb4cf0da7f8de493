#include "platform/system/file_search.h"
#include "platform/system/name_pattern.h"

#include "temp_drives.h"

using namespace tarvelo::sys;

TEST(NamePattern, MatchesLikeAWindowsVolume)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.wav", "a.wav", true},
        {"*.wav", "A.WAV", true},
        {"*.wav", "song.Wav", true},
        {"*.wav", ".wav", true},
        {"*.wav", "a.wave", false},
        {"*.wav", "a.wav.txt", false},
        {"*.wav", "wav", false},
        {"*.wav", "a.b.wav", true},
        {"*.*", "README", true},
        {"*.*", "a.txt", true},
        {"*", "anything at all", true},
        {"**", ".", true},
        {"*", "\xC3\xA9", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "ABC", true},
        {"*b*", "aBc", true},
        {"x*.*", "xyz", true},
        {"x*.*", "yz", false},
        {"\xC3\xA9*", "\xC3\x89t\xC3\xA9.wav", true},  // é matches É
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesNamePattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches)
            << c.pattern << " / " << c.name;
}

class FileSearchTest : public TempDriveTest {
protected:
    QStringList names(const QString& pattern) const
    {
        const std::optional<QList<FileEntry>> entries = findFiles(pattern);
        if (!entries)
            return {QStringLiteral("<not started>")};
        QStringList out;
        for (const FileEntry& e : *entries)
            out << e.name;
        return out;
    }
};

TEST_F(FileSearchTest, ListsMatchesInCaseInsensitiveOrdinalOrder)
{
    for (const char* name : {"b.wav", "A.wav", "c.WAV", "_x.wav", "a.txt", "B2.wav", ".hidden.wav"})
        writeFile(QString::fromUtf8(name), "RIFF");
    makeDir(QStringLiteral("dir.wav"));
    makeDir(QStringLiteral("Sub"));

    // Upper-case ordering: '_' (0x5F) comes after the letters, '.' before them.
    EXPECT_EQ(names(QStringLiteral("t:\\*.wav")),
              QStringList({".hidden.wav", "A.wav", "b.wav", "B2.wav", "c.WAV", "dir.wav", "_x.wav"}));
    EXPECT_EQ(names(QStringLiteral("T:\\*")),
              QStringList({".hidden.wav", "a.txt", "A.wav", "b.wav", "B2.wav", "c.WAV", "dir.wav", "Sub", "_x.wav"}));
    EXPECT_EQ(names(QStringLiteral("t:\\Sub\\*.*")), QStringList({".", ".."}));
    EXPECT_EQ(names(QStringLiteral("t:\\Sub\\*.wav")), QStringList());
}

TEST_F(FileSearchTest, EntriesCarryPathAndKind)
{
    makeDir(QStringLiteral("Music"));
    writeFile(QStringLiteral("Music/song.wav"), QByteArray(1234, 'x'));
    writeFile(QStringLiteral("Music/.secret"), "");
    writeFile(QStringLiteral("Music/back\\slash.wav"), "12");
    makeDir(QStringLiteral("Music/Album"));
    // A link lists as what it leads to; a dangling one as a file.
    ASSERT_TRUE(QFile::link(native(QStringLiteral("Music/Album")), native(QStringLiteral("Music/linked"))));
    ASSERT_TRUE(QFile::link(native(QStringLiteral("Music/gone")), native(QStringLiteral("Music/nowhere.wav"))));

    const std::optional<QList<FileEntry>> entries = findFiles(QStringLiteral("t:\\Music\\*"));
    ASSERT_TRUE(entries.has_value());
    struct Expected {
        const char* name;
        bool isDirectory;
        bool isDots;
        bool isHidden;
    };
    const Expected expected[] = {
        {".", true, true, false},
        {"..", true, true, false},
        {".secret", false, false, true},
        {"Album", true, false, false},
        {"back\xEF\xBC\xBCslash.wav", false, false, false},
        {"linked", true, false, false},
        {"nowhere.wav", false, false, false},
        {"song.wav", false, false, false},
    };
    ASSERT_EQ(entries->size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const FileEntry& e = entries->at(i);
        const Expected& x = expected[i];
        EXPECT_EQ(e.name, QString::fromUtf8(x.name));
        EXPECT_EQ(e.path, QStringLiteral("t:\\Music\\") + QString::fromUtf8(x.name));
        EXPECT_EQ(e.isDirectory, x.isDirectory) << x.name;
        EXPECT_EQ(e.isDots, x.isDots) << x.name;
        EXPECT_EQ(e.isHidden, x.isHidden) << x.name;
    }

    // The directories alone: the same entries as the full search's directories, a link to
    // one included, in the same order.
    makeDir(QStringLiteral("Music/.hiddenDir"));
    const auto all = findFiles(QStringLiteral("t:\\Music\\*"));
    const auto directories = findFiles(QStringLiteral("t:\\Music\\*"), SearchEntries::DirectoriesOnly);
    ASSERT_TRUE(all && directories);
    QStringList expectedDirectories;
    for (const FileEntry& e : *all)
        if (e.isDirectory)
            expectedDirectories << e.path;
    QStringList listed;
    for (const FileEntry& e : *directories) {
        EXPECT_TRUE(e.isDirectory) << e.name.toStdString();
        listed << e.path;
    }
    EXPECT_EQ(listed, expectedDirectories);
    EXPECT_EQ(expectedDirectories.size(), 5) << "., .., .hiddenDir, Album, linked";
}

TEST_F(FileSearchTest, SearchesThatCannotStartOrFindNothing)
{
    makeDir(QStringLiteral("empty"));
    writeFile(QStringLiteral("plain"), "x");
    struct Case {
        const char* pattern;
        bool started;
    };
    const Case cases[] = {
        {"t:\\empty\\*.wav", true}, {"t:\\missing\\*.wav", false},
        {"t:\\plain\\*", false},  // a file is no directory
        {"q:\\*.wav", false},     // not mapped
        {"t:\\..\\*", false},       {"t:*.wav", false},
        {"t:\\empty\\", false},
    };
    for (const Case& c : cases) {
        const std::optional<QList<FileEntry>> entries = findFiles(QString::fromUtf8(c.pattern));
        EXPECT_EQ(entries.has_value(), c.started) << c.pattern;
        if (entries) {
            EXPECT_TRUE(entries->isEmpty()) << c.pattern;
        }
    }
}

TEST_F(FileSearchTest, DanglingLinkIsAnEntryNotAnError)
{
    ASSERT_TRUE(QFile::link(native("nowhere"), native("gone.wav")));
    EXPECT_EQ(names(QStringLiteral("t:\\*.wav")), QStringList({"gone.wav"}));
}
