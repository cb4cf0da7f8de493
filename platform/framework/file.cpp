#include "platform/framework/file.h"

#include "platform/framework/messagebox.h"
#include "platform/system/file_ops.h"

#include <cerrno>

namespace {

using Cause = tarvelo::sys::FileException;

struct CauseText {
    int cause;
    const char* text;
};

constexpr CauseText kCauseTexts[] = {
    {Cause::fileNotFound, "%1 was not found."},
    {Cause::badPath, "%1 contains an invalid path."},
    {Cause::accessDenied, "Access to %1 was denied."},
    {Cause::sharingViolation, "A sharing violation occurred while accessing %1."},
    {Cause::lockViolation, "A locking violation occurred while accessing %1."},
    {Cause::hardIO, "A hardware I/O error was reported while accessing %1."},
};

constexpr const char* kUnknownText = "An unknown error occurred while accessing %1.";

// A name or path too long is an invalid path by its cause, but the path is well formed: the
// user needs to hear that it is its length.
constexpr const char* kTooLongText = "A file name or path was too long for the file system while accessing %1.";

BOOL reported(const tarvelo::sys::FileResult& result, const QString& fileName)
{
    if (result.ok())
        return TRUE;
    CFileException(result.cause, result.systemError, fileName).ReportError();
    return FALSE;
}

}  // namespace

QString CFileException::GetErrorMessage() const
{
    const char* text = kUnknownText;
    for (const CauseText& entry : kCauseTexts)
        if (entry.cause == m_cause)
            text = entry.text;
    if (m_lOsError == ENAMETOOLONG)
        text = kTooLongText;
    // The path goes in whole, whatever it holds: no second pass over it.
    return QString::fromUtf8(text).replace(QStringLiteral("%1"), m_strFileName);
}

int CFileException::ReportError() const
{
    return AfxMessageBox(GetErrorMessage(), MB_OK | MB_ICONHAND);
}

BOOL CFile::Remove(const QString& fileName)
{
    return reported(tarvelo::sys::removeFile(fileName), fileName);
}

BOOL CFile::Rename(const QString& oldName, const QString& newName)
{
    return reported(tarvelo::sys::renameEntry(oldName, newName), oldName);
}
