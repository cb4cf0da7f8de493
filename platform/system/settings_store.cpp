#include "platform/system/settings_store.h"

#include "platform/system/ini_text.h"
#include "platform/system/system_error.h"
#include "platform/system/whole_file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::sys {

namespace {

QString keyOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The kernel's own limit on the links a name may pass through.
constexpr int kMaxLinks = 40;

QString kindOf(mode_t mode)
{
    static const struct {
        mode_t type;
        const char* name;
    } kKinds[] = {
        {S_IFDIR, "a directory"},        {S_IFIFO, "a FIFO"},         {S_IFSOCK, "a socket"},
        {S_IFCHR, "a character device"}, {S_IFBLK, "a block device"},
    };
    for (const auto& kind : kKinds)
        if ((mode & S_IFMT) == kind.type)
            return QString::fromLatin1(kind.name);
    return QStringLiteral("not a regular file");
}

struct Target {
    QString path;                // the name after every symbolic link, where a save lands
    std::optional<QString> why;  // set when the store may neither read nor write there
};

// QSettings opens whatever the name leads to (a FIFO blocks that open for good, a device
// node is opened for writing) and its save renames a new file over the final target of the
// links, a device node included. Only a regular file, or nothing yet, is the store's to use.
// The links are followed as the save follows them.
Target targetOf(const QString& path)
{
    QFileInfo end(path);
    for (int hops = 0; end.isSymLink(); ++hops) {
        if (hops == kMaxLinks)
            return {end.filePath(), QStringLiteral("is a link that loops")};
        end.setFile(end.symLinkTarget());
    }
    const QString target = end.filePath();
    const QString leadsTo = target == path ? QString() : QStringLiteral("leads to \"%1\", which ").arg(target);
    struct stat st {};
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0) {
        const int error = errno;
        // Nothing there yet: the first save makes the file, and the folders of the store's own
        // name; a link's target is made only in a folder that is already there.
        if (error == ENOENT && (leadsTo.isEmpty() || end.dir().exists()))
            return {target, std::nullopt};
        if (error == ENOENT)
            return {target, QStringLiteral("leads into the missing folder \"%1\"").arg(end.path())};
        return {target, QStringLiteral("cannot be examined (%1)").arg(systemErrorText(error))};
    }
    if (S_ISREG(st.st_mode))
        return {target, std::nullopt};
    return {target, (leadsTo.isEmpty() ? QStringLiteral("is ") : leadsTo + QStringLiteral("is ")) + kindOf(st.st_mode)};
}

// A line on stderr said once for each file and reason, not once for every key read or written.
void sayOnce(const QString& line)
{
    static std::mutex lock;
    static QSet<QString> said;
    const std::lock_guard<std::mutex> guard(lock);
    if (said.contains(line))
        return;
    said.insert(line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

void reportUnusable(const QString& path, const QString& why)
{
    sayOnce(QStringLiteral(
                "tarvelo: the settings file \"%1\" %2; the defaults are used and nothing there is read or written")
                .arg(path, why));
}

// Where the store reads and saves, or nothing when it may not use the file.
std::optional<QString> usableTarget()
{
    const QString path = SettingsStore::filePath();
    const Target target = targetOf(path);
    if (!target.why)
        return target.path;
    reportUnusable(path, *target.why);
    return std::nullopt;
}

void reportUnsaved(const QString& path, const QString& why)
{
    sayOnce(QStringLiteral("tarvelo: the settings could not be saved to \"%1\" (%2); the file is left as it was")
                .arg(path, why));
}

QString describe(const char* step, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), systemErrorText(error));
}

// Every key of the file as QSettings reads it; nothing when the file is there but cannot be
// read, since a save from what was read would then drop what was not.
std::optional<IniEntries> entriesOf(const QString& path, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno != ENOENT) {
        *error = errno;
        return std::nullopt;
    }
    if (fd >= 0)
        ::close(fd);
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        *error = EACCES;
        return std::nullopt;
    }
    IniEntries entries;
    for (const QString& key : settings.allKeys())
        entries.append({key, settings.value(key)});
    return entries;
}

// QSettings' own save renames its new file over the old one even when a write failed (a file
// cut at a file-size limit or a full disk replaced the whole store), so the new text is
// written here, and read back through QSettings before it takes the old file's place.
bool store(const QString& key, const QVariant& value)
{
    // Each save rewrites the file from what it read: two at once in this process would lose one.
    static std::mutex saving;
    const std::lock_guard<std::mutex> one(saving);
    const std::optional<QString> target = usableTarget();
    if (!target)
        return false;
    int error = 0;
    std::optional<IniEntries> entries = entriesOf(*target, &error);
    if (!entries) {
        reportUnsaved(*target, describe("read", error));
        return false;
    }
    const auto old =
        std::find_if(entries->begin(), entries->end(), [&](const auto& entry) { return entry.first == key; });
    // The file holds text: a value that is already there as the same text needs no save.
    if (old != entries->end() && old->second.isValid() && old->second.toString() == value.toString())
        return true;
    if (old != entries->end())
        old->second = value;
    else
        entries->append({key, value});
    const QByteArray text = iniText(*entries);
    if (!QDir().mkpath(QFileInfo(*target).path())) {
        reportUnsaved(*target, describe("create", errno ? errno : EACCES));
        return false;
    }
    const auto readsBackTheSame = [&](const QString& written) {
        int readError = 0;
        const std::optional<IniEntries> back = entriesOf(written, &readError);
        return back && iniText(*back) == text;
    };
    if (const std::optional<WriteFailure> failure = replaceFileWhole(*target, text, readsBackTheSame)) {
        reportUnsaved(*target, describe(failure->step, failure->error));
        return false;
    }
    return true;
}

std::optional<QVariant> load(const QString& key)
{
    if (!usableTarget())
        return std::nullopt;
    QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
    return settings.value(key);
}

}  // namespace

QString SettingsStore::filePath()
{
    // Built here rather than by QSettings' own user scope, which fixes the directory at its
    // first use: XDG_CONFIG_HOME is honoured as it stands at every call.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kovra/Tarvelo.ini");
}

QString SettingsStore::readString(const QString& section, const QString& key, const QString& defaultValue)
{
    const std::optional<QVariant> value = load(keyOf(section, key));
    return value && value->isValid() ? value->toString() : defaultValue;
}

int SettingsStore::readInt(const QString& section, const QString& key, int defaultValue)
{
    const std::optional<QVariant> value = load(keyOf(section, key));
    bool ok = false;
    const int number = value ? value->toInt(&ok) : 0;
    return ok ? number : defaultValue;
}

bool SettingsStore::writeString(const QString& section, const QString& key, const QString& value)
{
    return store(keyOf(section, key), value);
}

bool SettingsStore::writeInt(const QString& section, const QString& key, int value)
{
    return store(keyOf(section, key), value);
}

bool SettingsStore::removeAll()
{
    const QString path = filePath();
    return !QFile::exists(path) || QFile::remove(path);
}

}  // namespace tarvelo::sys
