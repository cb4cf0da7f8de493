#include "platform/system/file_ops.h"

#include "platform/system/drive_map.h"
#include "platform/system/no_replace_rename.h"
#include "platform/system/paths.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::sys {

namespace {

// A system path that does not convert: on no mapped drive the path is not found; otherwise
// its form is wrong ("..", an empty component).
FileResult unconvertible(const QString& systemPath)
{
    const bool mapped =
        systemPath.size() >= 2 && systemPath.at(1) == QLatin1Char(':') && driveDirectory(systemPath.at(0)).has_value();
    const int error = mapped ? EINVAL : ENOENT;
    return FileResult{error, error, FileException::badPath};
}

std::optional<QByteArray> nativeOf(const QString& systemPath)
{
    const std::optional<QString> native = toNativePath(systemPath);
    if (!native)
        return std::nullopt;
    return encodeNativePath(*native);
}

bool parentIsDirectory(const QByteArray& nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray parent = slash <= 0 ? QByteArray("/") : nativePath.left(slash);
    struct stat st {};
    return ::stat(parent.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT covers both a missing file and a missing directory on the way; the file exception
// tells them apart ("was not found" against "contains an invalid path").
FileResult failure(int error, const QByteArray& missingCandidate)
{
    FileResult result = FileResult::fromErrno(error);
    if (error == ENOENT && !parentIsDirectory(missingCandidate))
        result.cause = FileException::badPath;
    return result;
}

// A name of only blanks is no name: a Windows volume drops trailing blanks, which leaves
// none, so a new entry is never given one. An entry that has one (made elsewhere) still works.
bool isBlankName(const QString& systemPath)
{
    return systemPath.mid(systemPath.lastIndexOf(QLatin1Char('\\')) + 1).trimmed().isEmpty();
}

FileResult blankName()
{
    return FileResult{EINVAL, EINVAL, FileException::badPath};
}

bool exists(const QByteArray& nativePath)
{
    struct stat st {};
    return ::lstat(nativePath.constData(), &st) == 0;
}

}  // namespace

FileStatus fileStatus(const QString& systemPath)
{
    FileStatus status;
    const std::optional<QByteArray> native = nativeOf(systemPath);
    if (!native) {
        status.error = unconvertible(systemPath);
        return status;
    }
    struct stat st {};
    if (::stat(native->constData(), &st) != 0 && ::lstat(native->constData(), &st) != 0) {
        status.error = failure(errno, *native);
        return status;
    }
    status.exists = true;
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isRegularFile = S_ISREG(st.st_mode);
    status.size = status.isDirectory ? 0 : std::uint64_t(st.st_size);
    status.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return status;
}

FileResult removeFile(const QString& systemPath)
{
    const std::optional<QByteArray> native = nativeOf(systemPath);
    if (!native)
        return unconvertible(systemPath);
    if (::unlink(native->constData()) != 0)
        return failure(errno, *native);
    return {};
}

FileResult renameEntry(const QString& oldSystemPath, const QString& newSystemPath)
{
    const std::optional<QByteArray> oldNative = nativeOf(oldSystemPath);
    if (!oldNative)
        return unconvertible(oldSystemPath);
    const std::optional<QByteArray> newNative = nativeOf(newSystemPath);
    if (!newNative)
        return unconvertible(newSystemPath);
    if (isBlankName(newSystemPath))
        return blankName();
    const int error = renameNoReplace(oldNative->constData(), newNative->constData());
    if (error == 0)
        return {};
    // Not found: the old entry itself, or a directory on the way to the new one.
    return failure(error, exists(*oldNative) ? *newNative : *oldNative);
}

FileResult makeDirectory(const QString& systemPath)
{
    const std::optional<QByteArray> native = nativeOf(systemPath);
    if (!native)
        return unconvertible(systemPath);
    if (isBlankName(systemPath))
        return blankName();
    if (::mkdir(native->constData(), 0777) != 0)
        return failure(errno, *native);
    return {};
}

FileResult removeDirectory(const QString& systemPath)
{
    const std::optional<QByteArray> native = nativeOf(systemPath);
    if (!native)
        return unconvertible(systemPath);
    if (::rmdir(native->constData()) != 0) {
        // POSIX lets a file system say EEXIST for a directory that is not empty.
        const int error = errno == EEXIST ? ENOTEMPTY : errno;
        return failure(error, *native);
    }
    return {};
}

}  // namespace tarvelo::sys
