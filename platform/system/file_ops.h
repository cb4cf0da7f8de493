#pragma once
// File and directory operations by system path. None of them ever replaces an existing entry.

#include "platform/system/file_error.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tarvelo::sys {

struct FileStatus {
    bool exists = false;
    bool isDirectory = false;
    bool isRegularFile = false;
    std::uint64_t size = 0;  // 0 for directories
    QDateTime modified;
    FileResult error;  // why it does not exist (or could not be examined)
};

// What a path names: any existing file or directory (a dangling symbolic link counts as a
// file).
FileStatus fileStatus(const QString& systemPath);

// Removes a file; a directory is refused (access denied).
FileResult removeFile(const QString& systemPath);

// Renames or moves a file or a directory. Fails with EEXIST (access denied) when the new
// path names an existing entry, and leaves both entries as they were. A new name of only
// blanks is refused (EINVAL), for a directory made as well.
FileResult renameEntry(const QString& oldSystemPath, const QString& newSystemPath);

FileResult makeDirectory(const QString& systemPath);

// Removes an empty directory.
FileResult removeDirectory(const QString& systemPath);

}  // namespace tarvelo::sys
