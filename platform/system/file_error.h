#pragma once
// The error of a file or directory call, in the two views its callers choose messages by:
// the C library's errno classes (directory calls) and the framework's file exception causes
// (file delete and rename).

namespace tarvelo::sys {

// The framework's CFileException causes.
struct FileException {
    enum Cause : int {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
};

struct FileResult {
    int systemError = 0;  // the errno the Linux call set; 0 on success
    int errnoValue = 0;   // its C-library class: ENOENT, EACCES, EEXIST, ENOTEMPTY, EXDEV, EINVAL, ...
    int cause = FileException::none;

    bool ok() const { return systemError == 0; }
    bool operator==(const FileResult&) const = default;

    // Both views of an errno value, by the table.
    static FileResult fromErrno(int systemError);
};

// The C-library class of a Linux errno, as that library classes the system's errors: not
// found, access refused (also sharing, locks, write protection, devices not ready), exists,
// not empty, other device; EINVAL for an error without a class of its own.
int errnoClassOf(int systemError);

// The file exception cause of a Linux errno.
int fileExceptionCauseOf(int systemError);

}  // namespace tarvelo::sys
