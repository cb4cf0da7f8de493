#include "platform/system/paths.h"

#include "temp_drives.h"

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
        {"d:\\a\xEF\xBC\xBC" "b.wav", "/home/ann/a\\b.wav"},   // U+FF3C is a backslash of the name
        {"d:\\my song.wav", "/home/ann/my song.wav"},
        {"d:\\.hidden", "/home/ann/.hidden"},
        {"d:\\a\\..", "<none>"},                 // never out of the drive's directory
        {"d:\\..\\bob", "<none>"},
        {"d:\\a/../../etc", "<none>"},          // a slash separates too
        {"d:\\a\\\\b", "<none>"},               // empty component
        {"d:\\a\\", "<none>"},                  // trailing backslash
        {"d:a", "<none>"},                       // relative to a current directory
        {"f:\\a", "<none>"},                     // not mapped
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
        {"/home/ann", "d:"},                       // d before f for the same directory
        {"/home/ann/a.wav", "d:\\a.wav"},
        {"/home/ann/Music/b.wav", "e:\\b.wav"},
        {"/home/annie/x", "c:\\home\\annie\\x"},   // no partial component match
        {"/home/ann/a\\b.wav", "d:\\a\xEF\xBC\xBC" "b.wav"},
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
