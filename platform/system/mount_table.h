#pragma once
// The mount table (/proc/self/mountinfo): which mount holds a directory, and what kind of
// drive a mount looks like to a user.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace tarvelo::sys {

struct Mount {
    QString mountPoint;  // unescaped ("\040" is a space again)
    QString fsType;      // "ext4", "nfs4", "fuse.sshfs", ...
};

// The mounts that a mountinfo text lists, in its order; malformed lines are skipped.
QList<Mount> parseMountInfo(const QByteArray& text);

// The mount that holds an absolute, symlink-free path: the longest mount point that contains
// it, the later one of equal mount points (a mount on top of another hides it).
const Mount* mountHolding(const QList<Mount>& mounts, const QString& path);

// The drive type (DRIVE_REMOVABLE ... DRIVE_RAMDISK, as GetDriveTypeW answers) of a mount.
std::uint32_t driveTypeOfMount(const QString& mountPoint, const QString& fsType);

}  // namespace tarvelo::sys
