#include "platform/system/file_ops.h"
#include "platform/system/file_reader.h"
#include "platform/system/file_search.h"
#include "platform/system/paths.h"

#include "temp_drives.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvelo::sys;

namespace {

const QString kNone = QStringLiteral("<none>");

QString orNone(const std::optional<QString>& path)
{
    return path.value_or(kNone);
}

}  // namespace

TEST(Paths, SystemToNative)
{
    ScopedDrives drives("c=/;d=/home/ann;e=/media/x/");
    struct Case {
        const char* system;
        const char* native;
    };
    const Case cases[] = {
        {"c:", "/"},
        {"C:", "/"},
        {"c:\\", "/"},
        {"c:\\home\\ann\\a.wav", "/home/ann/a.wav"},
        {"D:\\Music\\b.WAV", "/home/ann/Music/b.WAV"},
        {"d:", "/home/ann"},
        {"e:\\y", "/media/x/y"},
        {"d:\\a\xEF\xBC\xBC"
         "b.wav",
         "/home/ann/a\\b.wav"},  // U+FF3C is a backslash of the name
        {"d:\\my song.wav", "/home/ann/my song.wav"},
        {"d:\\.hidden", "/home/ann/.hidden"},
        {"d:\\a\\..", "<none>"},  // never out of the drive's directory
        {"d:\\..\\bob", "<none>"},
        {"d:\\a/../../etc", "<none>"},  // a slash separates too
        {"d:\\a\\\\b", "<none>"},       // empty component
        {"d:\\a\\", "<none>"},          // trailing backslash
        {"d:a", "<none>"},              // relative to a current directory
        {"f:\\a", "<none>"},            // not mapped
        {"\\\\server\\share", "<none>"},
        {"/home/ann", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orNone(toNativePath(QString::fromUtf8(c.system))), QString::fromUtf8(c.native)) << c.system;
}

TEST(Paths, NativeToSystemByTheLongestDrive)
{
    ScopedDrives drives("c=/;d=/home/ann;e=/home/ann/Music;f=/home/ann");
    struct Case {
        const char* native;
        const char* system;
    };
    const Case cases[] = {
        {"/", "c:"},
        {"/usr/bin/true", "c:\\usr\\bin\\true"},
        {"/home/ann", "d:"},  // d before f for the same directory
        {"/home/ann/a.wav", "d:\\a.wav"},
        {"/home/ann/Music/b.wav", "e:\\b.wav"},
        {"/home/annie/x", "c:\\home\\annie\\x"},  // no partial component match
        {"/home/ann/a\\b.wav", "d:\\a\xEF\xBC\xBC"
                               "b.wav"},
        {"/home/ann//x/", "d:\\x"},
        {"/home/ann/../bob", "c:\\home\\bob"},
        {"relative/path", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orNone(toSystemPath(QString::fromUtf8(c.native))), QString::fromUtf8(c.system)) << c.native;
}

TEST(Paths, OutsideEveryDriveHasNoSystemPath)
{
    ScopedDrives drives("d=/home/ann");
    EXPECT_FALSE(toSystemPath(QStringLiteral("/etc/passwd")).has_value());
    EXPECT_FALSE(toSystemPath(QStringLiteral("/home/ann/../../etc")).has_value());
}

TEST(Paths, RoundTripKeepsOddNames)
{
    ScopedDrives drives("d=/srv/m");
    for (const char* name : {"a\\b\\c.wav", "  spaced  .wav", "quote\"d.wav", "caf\xC3\xA9.WAV", "x:y", "..."}) {
        const QString native = QStringLiteral("/srv/m/") + QString::fromUtf8(name);
        const std::optional<QString> system = toSystemPath(native);
        ASSERT_TRUE(system.has_value()) << name;
        EXPECT_EQ(system->count(QLatin1Char('\\')), 1) << name;
        EXPECT_EQ(orNone(toNativePath(*system)), native) << name;
    }
}

// Names no other name's system form can be mistaken for: each native byte string has one
// system form, and only that form leads back to it.
TEST(Paths, EveryNativeNameHasItsOwnSystemForm)
{
    struct Case {
        QByteArray native;
        QString system;
    };
    const Case cases[] = {
        {"plain.wav", QStringLiteral("plain.wav")},
        {"a\\b", QStringLiteral("a\uFF3Cb")},
        {"a\xEF\xBC\xBC"
         "b",
         QStringLiteral("a") + QChar(0xDCEF) + QChar(0xDCBC) + QChar(0xDCBC) + "b"},
        {"a\xEF\xBF\xBD"
         "b",
         QStringLiteral("a\uFFFDb")},
        {"a\xFF"
         "b",
         QStringLiteral("a") + QChar(0xDCFF) + "b"},
        {"a\xC3", QStringLiteral("a") + QChar(0xDCC3)},                            // cut short
        {"\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},                      // overlong '/'
        {"\xED\xA0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},  // a surrogate
        {"caf\xC3\xA9 \xF0\x9F\x8E\xB5", QStringLiteral("caf\u00E9 ") + QString::fromUcs4(U"\U0001F3B5", 1)},
    };
    std::set<QString> forms;
    for (const Case& c : cases) {
        EXPECT_EQ(systemNameOf(c.native), c.system) << c.native.toHex().constData();
        EXPECT_EQ(encodeNativePath(decodeNativePath(c.native)), c.native) << c.native.toHex().constData();
        forms.insert(c.system);
    }
    EXPECT_EQ(forms.size(), std::size(cases));

    ScopedDrives drives("d=/srv/m");
    for (const Case& c : cases) {
        const std::optional<QString> native = toNativePath(QStringLiteral("d:\\") + c.system);
        ASSERT_TRUE(native) << c.native.toHex().constData();
        EXPECT_EQ(encodeNativePath(*native), "/srv/m/" + c.native);
        EXPECT_EQ(toSystemPath(*native), QStringLiteral("d:\\") + c.system);
    }
    // Texts that are no name's form: an escaped byte that is valid UTF-8 where it stands, and
    // surrogates that escape nothing.
    const QString noForms[] = {
        QString(QChar(0xDCC3)) + QChar(0xDCA9),  // "é" written as escapes
        QString(QChar(0xDC41)),                  // an escape of ASCII
        QString(QChar(0xD800)) + "x",            // half a pair
    };
    for (const QString& text : noForms)
        EXPECT_FALSE(toNativePath(QStringLiteral("d:\\") + text).has_value()) << text.size();
}

// The names that used to list as one entry, side by side in one folder: each entry is its own
// file, read, renamed and deleted as itself.
class OddNamesTest : public TempDriveTest {
protected:
    const QList<QByteArray> kNames{
        "a\\b.wav",
        "a\xEF\xBC\xBC"
        "b.wav",
        "a\xEF\xBF\xBD"
        "b.wav",
        "a\xFF"
        "b.wav",
        "a\xFE"
        "b.wav",
        "a\xC3"
        "b.wav",
        " a  b .wav",
        "a\nb.wav",
        "\\\xEF\xBC\xBC\xFF.wav",
    };

    // Qt's own removal of the folder reads these names as text and cannot find them.
    void TearDown() override
    {
        for (const QByteArray& name : kNames)
            ::unlink(nativeOf(name).constData());
    }

    QByteArray nativeOf(const QByteArray& name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

    void makeAll()
    {
        for (qsizetype i = 0; i < kNames.size(); ++i) {
            const int fd = ::open(nativeOf(kNames[i]).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0) << i;
            const QByteArray content = QByteArray::number(i);
            ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
            ::close(fd);
        }
    }

    // The names still on disk.
    std::set<QByteArray> present() const
    {
        std::set<QByteArray> names;
        for (const QByteArray& name : kNames) {
            struct stat st {};
            if (::lstat(nativeOf(name).constData(), &st) == 0)
                names.insert(name);
        }
        return names;
    }

    QByteArray contentOf(const QString& systemPath) const
    {
        FileReader reader;
        if (!reader.open(systemPath))
            return "<unreadable>";
        QByteArray data(qsizetype(reader.size()), '\0');
        data.resize(qsizetype(reader.readAt(0, data.data(), size_t(data.size()))));
        return data;
    }

    QList<FileEntry> list() const { return findFiles(QStringLiteral("t:\\*.wav")).value_or(QList<FileEntry>{}); }
};

TEST_F(OddNamesTest, EachEntryReadsRenamesAndDeletesItsOwnFile)
{
    makeAll();
    const QList<FileEntry> entries = list();
    ASSERT_EQ(entries.size(), kNames.size());
    std::set<QString> paths;
    for (const FileEntry& entry : entries)
        paths.insert(entry.path);
    EXPECT_EQ(paths.size(), size_t(kNames.size())) << "no two entries share a path";

    for (qsizetype i = 0; i < kNames.size(); ++i) {
        SCOPED_TRACE(kNames[i].toHex().constData());
        const QString path = QStringLiteral("t:\\") + systemNameOf(kNames[i]);
        EXPECT_EQ(contentOf(path), QByteArray::number(i));

        std::set<QByteArray> others = present();
        others.erase(kNames[i]);
        ASSERT_TRUE(renameEntry(path, QStringLiteral("t:\\moved.wav")).ok());
        EXPECT_EQ(present(), others) << "only this entry's file moved";
        EXPECT_EQ(readFile(QStringLiteral("moved.wav")), QByteArray::number(i));
        ASSERT_TRUE(renameEntry(QStringLiteral("t:\\moved.wav"), path).ok());
        EXPECT_EQ(contentOf(path), QByteArray::number(i)) << "and back under its own name";

        ASSERT_TRUE(removeFile(path).ok());
        EXPECT_EQ(present(), others) << "only this entry's file is gone";
        makeAll();
    }
}
