#include "platform/system/drive_type.h"

#include "platform/system/drive_map.h"
#include "platform/system/mount_table.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// "c:" or "c:\" (either case) -> the letter; anything else is not a drive root.
std::optional<QChar> rootLetter(const QString& root)
{
    const bool shape =
        (root.size() == 2 || (root.size() == 3 && root.at(2) == QLatin1Char('\\'))) && root.at(1) == QLatin1Char(':');
    if (!shape)
        return std::nullopt;
    return root.at(0);
}

std::optional<QString> realDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(native.constData(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return QFile::decodeName(resolved.get());
}

}  // namespace

UINT GetDriveTypeW(const QString& rootPath)
{
    using namespace tarvelo::sys;
    const std::optional<QChar> letter = rootLetter(rootPath);
    if (!letter)
        return DRIVE_NO_ROOT_DIR;
    const std::optional<QString> directory = driveDirectory(*letter);
    if (!directory)
        return DRIVE_NO_ROOT_DIR;
    const std::optional<QString> real = realDirectory(*directory);
    if (!real || !QFileInfo(*real).isDir())
        return DRIVE_NO_ROOT_DIR;

    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return DRIVE_FIXED;
    // /proc files report a size of 0: read to the end.
    const QList<Mount> mounts = parseMountInfo(table.readAll());
    const Mount* mount = mountHolding(mounts, *real);
    return mount ? driveTypeOfMount(mount->mountPoint, mount->fsType) : DRIVE_FIXED;
}
