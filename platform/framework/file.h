#pragma once
// The framework's file operations by system path, and its file exception: the error of a
// file call, named by its cause, with the file's path in its text.
//
// Where the platform's framework throws the exception and its message loop reports it, these
// calls report it themselves in the same box and return FALSE, so that the caller stops
// where the call failed.

#include "wintypes.h"

#include <QString>

class CFileException {
public:
    CFileException(int cause, LONG osError, const QString& fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {}

    // The text of the cause (tarvelo::sys::FileException) with the path in place of %1.
    QString GetErrorMessage() const;
    // The application's box with that text, a stop icon and the application's title.
    int ReportError() const;

    int m_cause;
    LONG m_lOsError;  // the errno of the failed call
    QString m_strFileName;
};

class CFile {
public:
    // Deletes a file at once, not into any waste bin. A directory is refused.
    static BOOL Remove(const QString& fileName);
    // Renames or moves a file; never over an existing entry (access denied, with the old path).
    static BOOL Rename(const QString& oldName, const QString& newName);
};
