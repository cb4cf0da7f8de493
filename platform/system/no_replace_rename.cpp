#include "platform/system/no_replace_rename.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::sys {

namespace {

bool flagUnsupported(int error)
{
    // EINVAL is also the answer for moving a directory into itself; the fallback's own
    // rename() gives it again in that case.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool linksUnsupported(int error)
{
    // EPERM: no hard links on the file system (FAT) or the kernel's protected_hardlinks.
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

}  // namespace

int renameAfterCheck(const char* oldPath, const char* newPath)
{
    struct stat st {};
    if (::lstat(oldPath, &st) != 0)
        return errno;  // what is missing is reported before what is in the way
    if (::lstat(newPath, &st) == 0)
        return EEXIST;
    return ::rename(oldPath, newPath) == 0 ? 0 : errno;
}

int renameOverClaim(const char* oldDirectory, const char* newPath)
{
    struct stat st {};
    if (::lstat(oldDirectory, &st) != 0)
        return errno;
    // Fails for whatever is at the new name, empty directories included.
    if (::mkdir(newPath, 0700) != 0)
        return errno;
    if (::rename(oldDirectory, newPath) == 0)
        return 0;
    const int error = errno;
    // Only the claim goes: should anything have been put into it meanwhile, it stays.
    ::rmdir(newPath);
    return error;
}

int renameByLink(const char* oldPath, const char* newPath)
{
    struct stat st {};
    if (::lstat(oldPath, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return renameOverClaim(oldPath, newPath);
    if (::link(oldPath, newPath) != 0) {
        const int error = errno;
        return linksUnsupported(error) ? renameAfterCheck(oldPath, newPath) : error;
    }
    if (::unlink(oldPath) != 0) {
        const int error = errno;
        ::unlink(newPath);  // back to one name, the old one
        return error;
    }
    return 0;
}

int renameNoReplace(const char* oldPath, const char* newPath)
{
    if (std::strcmp(oldPath, newPath) == 0) {
        struct stat st {};
        return ::lstat(oldPath, &st) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    return flagUnsupported(error) ? renameByLink(oldPath, newPath) : error;
}

}  // namespace tarvelo::sys
