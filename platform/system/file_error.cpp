#include "platform/system/file_error.h"

#include <array>
#include <cerrno>

namespace tarvelo::sys {

namespace {

struct ErrorRow {
    int systemError;
    int errnoClass;
    int cause;
};

using FE = FileException;

constexpr std::array kErrors{
    ErrorRow{ENOENT, ENOENT, FE::fileNotFound},
    ErrorRow{ENOTDIR, ENOENT, FE::badPath},
    ErrorRow{ENAMETOOLONG, ENOENT, FE::badPath},
    ErrorRow{ELOOP, ENOENT, FE::badPath},
    ErrorRow{EINVAL, EINVAL, FE::badPath},
    ErrorRow{EXDEV, EXDEV, FE::badPath},
    ErrorRow{EACCES, EACCES, FE::accessDenied},
    ErrorRow{EPERM, EACCES, FE::accessDenied},
    ErrorRow{EROFS, EACCES, FE::accessDenied},
    ErrorRow{EISDIR, EACCES, FE::accessDenied},
    ErrorRow{EEXIST, EEXIST, FE::accessDenied},
    ErrorRow{ENOTEMPTY, ENOTEMPTY, FE::accessDenied},
    ErrorRow{EBUSY, EACCES, FE::sharingViolation},
    ErrorRow{ETXTBSY, EACCES, FE::sharingViolation},
    ErrorRow{ENOLCK, EACCES, FE::lockViolation},
    ErrorRow{EDEADLK, EACCES, FE::lockViolation},
    ErrorRow{EIO, EACCES, FE::hardIO},
    ErrorRow{ENXIO, EACCES, FE::hardIO},
    ErrorRow{ENODEV, EACCES, FE::hardIO},
    ErrorRow{ENOMEDIUM, EACCES, FE::hardIO},
    ErrorRow{EMEDIUMTYPE, EACCES, FE::hardIO},
    ErrorRow{EMFILE, EMFILE, FE::tooManyOpenFiles},
    ErrorRow{ENFILE, EMFILE, FE::tooManyOpenFiles},
    ErrorRow{ENOSPC, ENOSPC, FE::diskFull},
    ErrorRow{EDQUOT, ENOSPC, FE::diskFull},
    ErrorRow{EMLINK, EMLINK, FE::directoryFull},
    ErrorRow{EBADF, EBADF, FE::invalidFile},
    ErrorRow{ESPIPE, EINVAL, FE::badSeek},
    ErrorRow{ENOMEM, ENOMEM, FE::genericException},
};

const ErrorRow* rowOf(int systemError)
{
    for (const ErrorRow& row : kErrors) {
        if (row.systemError == systemError)
            return &row;
    }
    return nullptr;
}

}  // namespace

int errnoClassOf(int systemError)
{
    if (systemError == 0)
        return 0;
    const ErrorRow* row = rowOf(systemError);
    return row ? row->errnoClass : EINVAL;
}

int fileExceptionCauseOf(int systemError)
{
    if (systemError == 0)
        return FE::none;
    const ErrorRow* row = rowOf(systemError);
    return row ? row->cause : FE::genericException;
}

FileResult FileResult::fromErrno(int systemError)
{
    return FileResult{systemError, errnoClassOf(systemError), fileExceptionCauseOf(systemError)};
}

}  // namespace tarvelo::sys
