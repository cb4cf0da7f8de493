#include "platform/system/file_search.h"

#include "platform/system/name_pattern.h"
#include "platform/system/paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace tarvelo::sys {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

FileEntry dotsEntry(const QString& directory, const QString& name)
{
    FileEntry entry;
    entry.name = name;
    entry.path = directory + QLatin1Char('\\') + name;
    entry.isDirectory = true;
    entry.isDots = true;
    return entry;
}

// Keys made once per entry, not once per comparison: directories can hold 100 000 names.
void sortByName(QList<FileEntry>& entries)
{
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(std::size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys.emplace_back(nameOrderKey(entries[i].name), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int byKey = QString::compare(a.first, b.first, Qt::CaseSensitive);
        if (byKey != 0)
            return byKey < 0;
        return QString::compare(entries[a.second].name, entries[b.second].name, Qt::CaseSensitive) < 0;
    });
    QList<FileEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.append(std::move(entries[key.second]));
    entries = std::move(sorted);
}

}  // namespace

std::optional<QList<FileEntry>> findFiles(const QString& systemPattern, SearchEntries kinds, FileResult* failure)
{
    const auto cannotStart = [failure](int error) -> std::optional<QList<FileEntry>> {
        if (failure)
            *failure = FileResult::fromErrno(error);
        return std::nullopt;
    };
    const bool directoriesOnly = kinds == SearchEntries::DirectoriesOnly;
    const qsizetype slash = systemPattern.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        return cannotStart(ENOENT);
    const QString directory = systemPattern.left(slash);
    const QString namePattern = systemPattern.mid(slash + 1);
    const std::optional<QString> native = toNativePath(directory);
    if (!native || namePattern.isEmpty())
        return cannotStart(ENOENT);

    std::unique_ptr<DIR, DirCloser> dir(::opendir(encodeNativePath(*native).constData()));
    if (!dir)
        return cannotStart(errno);

    QList<FileEntry> entries;
    while (const dirent* d = ::readdir(dir.get())) {
        // Most file systems say in the entry itself what it is; only a link (which lists as
        // what it leads to) and a file system that does not say need a look of their own.
        const bool needsLook = d->d_type == DT_LNK || d->d_type == DT_UNKNOWN;
        if (directoriesOnly && !needsLook && d->d_type != DT_DIR)
            continue;
        const QByteArray raw(d->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = systemNameOf(raw);
        if (!matchesNamePattern(namePattern, name))
            continue;

        bool isDirectory = d->d_type == DT_DIR;
        if (needsLook) {
            struct stat st {};
            const int fd = ::dirfd(dir.get());
            // A dangling symbolic link is still an entry; it shows as the link itself.
            if (::fstatat(fd, d->d_name, &st, 0) != 0 && ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;  // gone since it was read
            isDirectory = S_ISDIR(st.st_mode);
        }
        if (directoriesOnly && !isDirectory)
            continue;

        FileEntry entry;
        entry.name = name;
        entry.path = directory + QLatin1Char('\\') + name;
        entry.isDirectory = isDirectory;
        entry.isHidden = name.startsWith(QLatin1Char('.'));
        entries.append(std::move(entry));
    }
    sortByName(entries);
    if (failure)
        *failure = {};

    // A drive's root has no "." or ".." on that platform; every other directory lists them first.
    const bool isDriveRoot = !directory.contains(QLatin1Char('\\'));
    if (!isDriveRoot) {
        for (const QString& dots : {QStringLiteral(".."), QStringLiteral(".")}) {
            if (matchesNamePattern(namePattern, dots))
                entries.prepend(dotsEntry(directory, dots));
        }
    }
    return entries;
}

}  // namespace tarvelo::sys
