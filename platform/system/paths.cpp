#include "platform/system/paths.h"

#include "platform/system/drive_map.h"

#include <QDir>
#include <QStringList>

namespace tarvelo::sys {

namespace {

constexpr QChar kBackslash(u'\\');
constexpr QChar kSlash(u'/');
// A native name may hold a backslash; in a system path it would split the name in two.
constexpr QChar kFullwidthBackslash(u'\uFF3C');

// Components that would leave the drive's directory or that no name can be.
bool isAcceptedComponent(const QString& component)
{
    return !component.isEmpty() && component != QLatin1String("..") && !component.contains(QChar(u'\0'));
}

}  // namespace

std::optional<QString> toNativePath(const QString& systemPath)
{
    if (systemPath.size() < 2 || systemPath.at(1) != QLatin1Char(':'))
        return std::nullopt;
    const std::optional<QString> directory = driveDirectory(systemPath.at(0));
    if (!directory)
        return std::nullopt;

    QString rest = systemPath.mid(2);
    if (rest == QString(kBackslash))  // "c:\" is the root too
        rest.clear();
    if (rest.isEmpty())
        return *directory;
    if (rest.at(0) != kBackslash)  // "c:name" would be relative to a current directory
        return std::nullopt;

    // A slash separates components on the platform the paths come from, too: split on both,
    // so that no component can smuggle a native separator past the checks.
    QString native = *directory;
    for (QString component : rest.mid(1).split(kBackslash)) {
        for (const QString& part : component.split(kSlash)) {
            if (!isAcceptedComponent(part))
                return std::nullopt;
            QString name = part;
            name.replace(kFullwidthBackslash, kBackslash);
            if (!native.endsWith(kSlash))
                native += kSlash;
            native += name;
        }
    }
    return native;
}

std::optional<QString> toSystemPath(const QString& nativePath)
{
    if (!nativePath.startsWith(kSlash))
        return std::nullopt;
    const QString clean = QDir::cleanPath(nativePath);

    const Drive* holder = nullptr;
    QString rest;
    const QList<Drive> drives = mappedDrives();
    for (const Drive& drive : drives) {
        const QString& dir = drive.directory;
        const bool isRoot = dir == QLatin1String("/");
        const bool holds = isRoot || clean == dir ||
                           (clean.startsWith(dir) && clean.at(dir.size()) == kSlash);
        if (holds && (!holder || dir.size() > holder->directory.size())) {
            holder = &drive;
            rest = clean.mid(isRoot ? 1 : dir.size() + 1);
        }
    }
    if (!holder)
        return std::nullopt;

    QString system = holder->name();
    if (!rest.isEmpty()) {
        for (QString component : rest.split(kSlash)) {
            component.replace(kBackslash, kFullwidthBackslash);
            system += kBackslash;
            system += component;
        }
    }
    return system;
}

}  // namespace tarvelo::sys
