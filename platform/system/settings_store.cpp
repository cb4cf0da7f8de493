#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>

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
        return {target, QStringLiteral("cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(error)))};
    }
    if (S_ISREG(st.st_mode))
        return {target, std::nullopt};
    return {target, (leadsTo.isEmpty() ? QStringLiteral("is ") : leadsTo + QStringLiteral("is ")) + kindOf(st.st_mode)};
}

// Said once for each file and reason, not once for every key read or written.
void reportUnusable(const QString& path, const QString& why)
{
    static std::mutex lock;
    static QSet<QString> said;
    const QString line =
        QStringLiteral(
            "tarvelo: the settings file \"%1\" %2; the defaults are used and nothing there is read or written")
            .arg(path, why);
    const std::lock_guard<std::mutex> guard(lock);
    if (said.contains(line))
        return;
    said.insert(line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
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

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

// A format error met while reading the file stays QSettings' status for good and hides how
// the save went. A committed save always renames a new file over the target, so the target
// itself tells.
bool saved(QSettings::Status status, const std::optional<FileIdentity>& before,
           const std::optional<FileIdentity>& after)
{
    if (status == QSettings::FormatError)
        return after && after != before;
    return status == QSettings::NoError;
}

// QSettings keeps a change that it could not save and would show it to every later reader in
// this process as if stored; put the old value back in that case, so a failed write changes
// nothing.
bool store(const QString& key, const QVariant& value)
{
    const std::optional<QString> target = usableTarget();
    if (!target)
        return false;
    QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
    const QVariant old = settings.value(key);
    // The file holds text: a value that is already there as the same text needs no save.
    if (old.isValid() && old.toString() == value.toString())
        return true;
    const std::optional<FileIdentity> before = identityOf(*target);
    settings.setValue(key, value);
    settings.sync();
    if (saved(settings.status(), before, identityOf(*target)))
        return true;
    if (old.isValid())
        settings.setValue(key, old);
    else
        settings.remove(key);
    return false;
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
