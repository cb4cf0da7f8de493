#include "platform/system/whole_file_write.h"

#include "platform/system/file_size_signal.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::sys {

namespace {

constexpr int kNameTries = 16;

// Opened for writing only by this process: a name of its own, made new (O_EXCL), never a link.
int createBeside(const QString& target, QByteArray* name)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const QString candidate = QStringLiteral("%1/.%2.new-%3")
                                      .arg(info.path(), info.fileName())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        *name = QFile::encodeName(candidate);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& contents)
{
    const char* next = contents.constData();
    for (qsizetype left = contents.size(); left > 0;) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

long long millisecondsOf(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Readers that cache a file by its size and its time of change to the millisecond (QSettings
// does) would take a new file of the old size, saved within the same millisecond, for the old
// one. The new file is dated at least a millisecond after the one it replaces.
void dateAfter(int fd, const struct stat& replaced)
{
    struct stat written {};
    if (::fstat(fd, &written) != 0 || millisecondsOf(written.st_mtim) > millisecondsOf(replaced.st_mtim))
        return;
    const long long later = millisecondsOf(replaced.st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(later / 1000), (later % 1000) * 1000000}};
    ::futimens(fd, times);
}

// The rename is in the folder's own data; without this a crash may still bring the old name back.
void flushFolder(const QString& target)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<WriteFailure> replaceFileWhole(const QString& target, const QByteArray& contents,
                                             const std::function<bool(const QString&)>& check)
{
    // Past a file-size limit a write must fail, not end the process.
    ignoreFileSizeSignal();
    QByteArray temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0)
        return WriteFailure{"create", errno};
    const auto failed = [&](const char* step, int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        return WriteFailure{step, error};
    };
    const QByteArray targetName = QFile::encodeName(target);
    struct stat replaced {};
    const bool replacing = ::stat(targetName.constData(), &replaced) == 0;
    if (replacing && ::fchmod(fd, replaced.st_mode & 07777) != 0)
        return failed("create", errno, true);
    if (!writeAll(fd, contents))
        return failed("write", errno, true);
    if (replacing)
        dateAfter(fd, replaced);
    if (::fsync(fd) != 0)
        return failed("flush", errno, true);
    if (::close(fd) != 0)
        return failed("close", errno, false);
    if (check && !check(QFile::decodeName(temporary)))
        return failed("check", EIO, false);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return failed("rename", errno, false);
    flushFolder(target);
    return std::nullopt;
}

}  // namespace tarvelo::sys
