#pragma once
// Listing a directory by a system pattern ("c:\music\*.wav", "c:\music\*.*", "c:\music\*"),
// in the order a Windows volume lists it: names without regard to case, code unit by code unit.

#include "platform/system/file_error.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvelo::sys {

struct FileEntry {
    QString name;  // its system form (see paths.h): a backslash in it reads U+FF3C
    QString path;  // the pattern's directory, a backslash, the name
    bool isDirectory = false;
    bool isDots = false;    // "." or ".."
    bool isHidden = false;  // the name starts with '.' (never for the dots)
};

// The entries of the pattern's directory whose names match its last component ('*' and '?';
// see matchesNamePattern), "." and ".." first where they match, except in a drive's root.
// Empty when the search cannot start: a pattern that is no system path, an unmapped drive, a
// directory that is missing or cannot be read. An empty list is a search that found nothing.
// Which entries a search answers: every one that matches, or only the directories among them
// (the dots included), for a caller that wants the subdirectories of a directory of 100 000
// files without making and sorting an entry for each file.
// With failure, a search that cannot start says there why (ENAMETOOLONG: a path longer than
// the system allows).
enum class SearchEntries { All, DirectoriesOnly };
std::optional<QList<FileEntry>> findFiles(const QString& systemPattern, SearchEntries kinds = SearchEntries::All,
                                          FileResult* failure = nullptr);

}  // namespace tarvelo::sys
