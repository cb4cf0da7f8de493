#include "platform/system/mount_table.h"

#include "platform/system/drive_type.h"

#include <array>

namespace tarvelo::sys {

namespace {

// mountinfo escapes space, tab, newline and backslash in paths as a backslash and three
// octal digits.
QString unescapeOctal(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromLocal8Bit(out);
}

bool isUnder(const QString& path, const QString& directory)
{
    if (directory == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == directory || (path.startsWith(directory) && path.at(directory.size()) == QLatin1Char('/'));
}

bool isStrictlyUnder(const QString& path, const QString& directory)
{
    return path != directory && isUnder(path, directory);
}

struct FsTypeRule {
    const char* fsType;
    UINT driveType;
};

// What the file system's type says, before where it is mounted: a CD under /media is a CD.
constexpr std::array kFsTypeRules{
    FsTypeRule{"iso9660", DRIVE_CDROM}, FsTypeRule{"udf", DRIVE_CDROM},         FsTypeRule{"nfs", DRIVE_REMOTE},
    FsTypeRule{"nfs4", DRIVE_REMOTE},   FsTypeRule{"cifs", DRIVE_REMOTE},       FsTypeRule{"smb3", DRIVE_REMOTE},
    FsTypeRule{"sshfs", DRIVE_REMOTE},  FsTypeRule{"fuse.sshfs", DRIVE_REMOTE}, FsTypeRule{"tmpfs", DRIVE_RAMDISK},
    FsTypeRule{"ramfs", DRIVE_RAMDISK},
};

// Where desktops mount media that a user plugs in.
constexpr std::array kRemovableParents{"/media", "/run/media"};

}  // namespace

QList<Mount> parseMountInfo(const QByteArray& text)
{
    // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext3 /dev/root rw": the mount point
    // is the fifth field, the type the first after the lone "-".
    QList<Mount> mounts;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size())
            continue;
        mounts.append(Mount{unescapeOctal(fields[4]), QString::fromLatin1(fields[separator + 1])});
    }
    return mounts;
}

const Mount* mountHolding(const QList<Mount>& mounts, const QString& path)
{
    const Mount* best = nullptr;
    for (const Mount& mount : mounts) {
        if (isUnder(path, mount.mountPoint) && (!best || mount.mountPoint.size() >= best->mountPoint.size()))
            best = &mount;
    }
    return best;
}

UINT driveTypeOfMount(const QString& mountPoint, const QString& fsType)
{
    for (const FsTypeRule& rule : kFsTypeRules) {
        if (fsType == QLatin1String(rule.fsType))
            return rule.driveType;
    }
    for (const char* parent : kRemovableParents) {
        if (isStrictlyUnder(mountPoint, QLatin1String(parent)))
            return DRIVE_REMOVABLE;
    }
    return DRIVE_FIXED;
}

}  // namespace tarvelo::sys
