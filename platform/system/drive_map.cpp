#include "platform/system/drive_map.h"

#include <QDir>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace tarvelo::sys {

namespace {

std::optional<Drive> parseEntry(const QString& entry)
{
    const QString text = entry.trimmed();
    if (text.size() < 3 || text.at(1) != QLatin1Char('='))
        return std::nullopt;
    const QChar letter = text.at(0).toLower();
    if (letter < QLatin1Char('a') || letter > QLatin1Char('z'))
        return std::nullopt;
    const QString directory = text.mid(2);
    if (!directory.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return Drive{letter, QDir::cleanPath(directory)};
}

QList<Drive> defaultMap()
{
    return {Drive{QLatin1Char('c'), QStringLiteral("/")}};
}

}  // namespace

QList<Drive> parseDriveMap(const QString& text)
{
    QList<Drive> drives;
    for (const QString& entry : text.split(QLatin1Char(';'))) {
        const std::optional<Drive> drive = parseEntry(entry);
        if (!drive)
            continue;
        const auto same = std::find_if(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.letter == drive->letter; });
        if (same != drives.end())
            *same = *drive;
        else
            drives.append(*drive);
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return drives;
}

QList<Drive> mappedDrives()
{
    // Parsing is cheap, but paths are converted for every entry of a directory listing; keep
    // the last parse and redo it only when the variable's text changes (tests change it).
    static QMutex mutex;
    static bool parsed = false;
    static QByteArray lastText;
    static QList<Drive> lastMap;

    const QMutexLocker lock(&mutex);
    const char* raw = std::getenv("TARVELO_DRIVES");
    const QByteArray text = raw ? QByteArray(raw) : QByteArray();
    if (!parsed || text != lastText) {
        // Unset or empty means the default map; any other text replaces it, even when none of
        // its entries is usable.
        lastMap = text.isEmpty() ? defaultMap() : parseDriveMap(QString::fromLocal8Bit(text));
        lastText = text;
        parsed = true;
    }
    return lastMap;
}

std::optional<QString> driveDirectory(QChar letter)
{
    const QChar lower = letter.toLower();
    for (const Drive& drive : mappedDrives()) {
        if (drive.letter == lower)
            return drive.directory;
    }
    return std::nullopt;
}

}  // namespace tarvelo::sys
