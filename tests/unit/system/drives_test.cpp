#include "platform/system/drive_map.h"
#include "platform/system/drive_type.h"
#include "platform/system/mount_table.h"

#include "temp_drives.h"
#include "tests/support/captured_stderr.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace tarvelo::sys;

namespace {

QString describe(const QList<Drive>& drives)
{
    QStringList parts;
    for (const Drive& d : drives)
        parts << QString(d.letter) + QLatin1Char('=') + d.directory;
    return parts.join(QLatin1Char(';'));
}

}  // namespace

TEST(DriveMap, ParsesEntriesIgnoringMalformedOnes)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"c=/home/ann;d=/media/ann/STICK", "c=/home/ann;d=/media/ann/STICK"},
        {"d=/media/x;c=/", "c=/;d=/media/x"},               // letter order
        {"C=/home/ann/", "c=/home/ann"},                    // lower case, clean
        {"c=/a;c=/b", "c=/b"},                              // the later entry wins
        {" c=/a ; d=/b", "c=/a;d=/b"},                      // blanks around entries
        {"c=relative;1=/x;cd=/x;=/x;e;f=;g=/ok", "g=/ok"},  // malformed entries dropped
        {"c=/a//b/./c", "c=/a/b/c"},
        {";;", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(parseDriveMap(QString::fromUtf8(c.text))), QString::fromUtf8(c.expected)) << c.text;
}

TEST(DriveMap, DefaultIsDriveCAtTheRootAndTheVariableReplacesIt)
{
    {
        ScopedDrives unset("");
        EXPECT_EQ(describe(mappedDrives()), QStringLiteral("c=/"));
    }
    {
        ScopedDrives set("e=/tmp;d=/usr");
        EXPECT_EQ(describe(mappedDrives()), QStringLiteral("d=/usr;e=/tmp"));
        EXPECT_EQ(driveDirectory(QLatin1Char('D')), QStringLiteral("/usr"));
        EXPECT_FALSE(driveDirectory(QLatin1Char('c')).has_value());
    }
    {
        ScopedDrives nothingUsable("c=relative");
        EXPECT_EQ(describe(mappedDrives()), QStringLiteral("c=/"));
    }
}

TEST(DriveMap, NamesEachSkippedEntryAndWhy)
{
    struct Case {
        const char* entry;
        const char* problem;
    };
    const Case cases[] = {
        {"e", "\"e\" skipped: it has no '='"},
        {"1=/x", "\"1=/x\" skipped: it does not name one drive letter a to z"},
        {"cd=/x", "\"cd=/x\" skipped: it does not name one drive letter a to z"},
        {"=/x", "\"=/x\" skipped: it does not name one drive letter a to z"},
        {"f=", "\"f=\" skipped: it names no directory"},
        {"c=relative", "\"c=relative\" skipped: it does not name an absolute directory"},
        {" c=music ", "\"c=music\" skipped: it does not name an absolute directory"},
    };
    for (const Case& c : cases) {
        QStringList problems;
        const QList<Drive> drives =
            parseDriveMap(QStringLiteral("g=/ok;") + QString::fromUtf8(c.entry) + ";;", &problems);
        EXPECT_EQ(describe(drives), QStringLiteral("g=/ok")) << c.entry;
        EXPECT_EQ(problems, QStringList{QString::fromUtf8(c.problem)}) << c.entry;
    }
}

// What the player is given and cannot use is said on its real stderr, once for each text.
TEST(DriveMap, SaysOnStderrOnceWhatItCannotUseAndWhatItUses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tmp = dir.path();
    struct Case {
        const char* text;  // "@" stands for the temporary directory
        const char* used;
        const char* stderrText;
    };
    const Case cases[] = {
        {"c=relative", "c=/",
         "tarvelo: TARVELO_DRIVES: \"c=relative\" skipped: it does not name an absolute directory\n"
         "tarvelo: TARVELO_DRIVES: \"c=relative\" has no usable entry; using c=/\n"},
        {"e;t=@", "t=@", "tarvelo: TARVELO_DRIVES: \"e\" skipped: it has no '='\n"},
        {"t=@;m=@/missing", "m=@/missing;t=@",
         "tarvelo: TARVELO_DRIVES: @/missing is not a directory now; drive m: has no root until it is\n"},
        {";", "c=/", "tarvelo: TARVELO_DRIVES: \";\" has no usable entry; using c=/\n"},
        {"t=@", "t=@", ""},
        {"", "c=/", ""},
    };
    for (const Case& c : cases) {
        auto withDir = [&](const char* s) { return QString::fromUtf8(s).replace(QLatin1Char('@'), tmp); };
        {
            // The map is read again when the text changes: from a good one to the case's.
            ScopedDrives good(("c=" + tmp).toLocal8Bit());
            mappedDrives();
        }
        ScopedDrives drives(withDir(c.text).toLocal8Bit());
        CapturedStderr first;
        EXPECT_EQ(describe(mappedDrives()), withDir(c.used)) << c.text;
        EXPECT_EQ(first.text(), withDir(c.stderrText).toStdString()) << c.text;
        CapturedStderr again;
        mappedDrives();
        driveDirectory(QLatin1Char('t'));
        EXPECT_EQ(again.text(), "") << c.text;
    }
}

TEST(MountTable, ClassifiesByFileSystemThenByPlace)
{
    struct Case {
        const char* mountPoint;
        const char* fsType;
        UINT expected;
    };
    const Case cases[] = {
        {"/", "ext4", DRIVE_FIXED},
        {"/home", "btrfs", DRIVE_FIXED},
        {"/media/ann/STICK", "vfat", DRIVE_REMOVABLE},
        {"/run/media/ann/DISK", "exfat", DRIVE_REMOVABLE},
        {"/media", "ext4", DRIVE_FIXED},  // the parent itself is no medium
        {"/mediaserver", "ext4", DRIVE_FIXED},
        {"/mnt/nas", "nfs", DRIVE_REMOTE},
        {"/mnt/nas4", "nfs4", DRIVE_REMOTE},
        {"/mnt/share", "cifs", DRIVE_REMOTE},
        {"/mnt/share3", "smb3", DRIVE_REMOTE},
        {"/home/ann/remote", "fuse.sshfs", DRIVE_REMOTE},
        {"/home/ann/remote2", "sshfs", DRIVE_REMOTE},
        {"/media/cdrom0", "iso9660", DRIVE_CDROM},
        {"/media/ann/DVD", "udf", DRIVE_CDROM},
        {"/tmp", "tmpfs", DRIVE_RAMDISK},
        {"/mnt/ram", "ramfs", DRIVE_RAMDISK},
        {"/media/ann/fuse", "fuse", DRIVE_REMOVABLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driveTypeOfMount(QString::fromUtf8(c.mountPoint), QString::fromUtf8(c.fsType)), c.expected)
            << c.mountPoint << " " << c.fsType;
}

TEST(MountTable, ParsesMountInfoAndFindsTheMountHoldingAPath)
{
    const QByteArray text = "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                            "40 28 0:40 / /media/ann/MY\\040STICK rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
                            "41 28 0:41 / /mnt/nas rw master:1 propagate_from:2 - nfs4 srv:/x rw\n"
                            "garbage line\n"
                            "42 28 0:42 / /mnt/nas rw - tmpfs tmpfs rw\n";  // mounted over the previous one
    const QList<Mount> mounts = parseMountInfo(text);
    ASSERT_EQ(mounts.size(), 4);
    EXPECT_EQ(mounts[1].mountPoint, QStringLiteral("/media/ann/MY STICK"));
    EXPECT_EQ(mounts[1].fsType, QStringLiteral("vfat"));
    EXPECT_EQ(mounts[2].fsType, QStringLiteral("nfs4"));

    struct Case {
        const char* path;
        const char* fsType;
    };
    const Case cases[] = {
        {"/", "ext4"},
        {"/home/ann", "ext4"},
        {"/media/ann/MY STICK", "vfat"},
        {"/media/ann/MY STICK/music", "vfat"},
        {"/media/ann/MY STICKER", "ext4"},
        {"/mnt/nas/a", "tmpfs"},
    };
    for (const Case& c : cases) {
        const Mount* mount = mountHolding(mounts, QString::fromUtf8(c.path));
        ASSERT_NE(mount, nullptr) << c.path;
        EXPECT_EQ(mount->fsType, QString::fromUtf8(c.fsType)) << c.path;
    }
}

class DriveTypeTest : public TempDriveTest {};

TEST_F(DriveTypeTest, AnswersForRootsOfTheMap)
{
    ASSERT_TRUE(QDir().mkpath(native("sub")));
    QFile file(native("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ScopedDrives drives("t=" + QFile::encodeName(m_dir.path()) + ";f=" + QFile::encodeName(native("file")) +
                        ";m=" + QFile::encodeName(native("missing")));

    const UINT tempType = GetDriveTypeW(QStringLiteral("t:"));
    EXPECT_GE(tempType, DRIVE_REMOVABLE);
    EXPECT_LE(tempType, DRIVE_RAMDISK);
    struct Case {
        const char* root;
        UINT expected;
    };
    const Case cases[] = {
        {"t:\\", tempType},
        {"T:", tempType},
        {"c:", DRIVE_NO_ROOT_DIR},       // not mapped
        {"f:", DRIVE_NO_ROOT_DIR},       // mapped to a file
        {"m:", DRIVE_NO_ROOT_DIR},       // mapped to nothing
        {"t:\\sub", DRIVE_NO_ROOT_DIR},  // no root
        {"t", DRIVE_NO_ROOT_DIR},
        {"", DRIVE_NO_ROOT_DIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDriveTypeW(QString::fromUtf8(c.root)), c.expected) << c.root;
}

TEST(DriveType, FollowsTheRealMountTable)
{
    // The mount table decides, as it does for the code: in a chroot whose /dev is a plain bind
    // mount, /dev/shm answers statfs as a tmpfs (devtmpfs is one) while the table lists it under
    // /dev's devtmpfs.
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QList<Mount> mounts = parseMountInfo(table.readAll());
    const auto tmpfs = std::find_if(mounts.begin(), mounts.end(), [&](const Mount& m) {
        const Mount* top = mountHolding(mounts, m.mountPoint);
        return m.fsType == QLatin1String("tmpfs") && top && top->fsType == m.fsType && QFileInfo(m.mountPoint).isDir();
    });
    if (tmpfs == mounts.end())
        GTEST_SKIP() << "no tmpfs is mounted here";
    ScopedDrives drives("r=" + tmpfs->mountPoint.toLocal8Bit());
    EXPECT_EQ(GetDriveTypeW(QStringLiteral("r:")), DRIVE_RAMDISK) << tmpfs->mountPoint.toStdString();
}
