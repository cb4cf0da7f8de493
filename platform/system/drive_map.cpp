#include "platform/system/drive_map.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarvelo::sys {

namespace {

struct EntryReading {
    std::optional<Drive> drive;
    QString problem;  // why there is no drive
};

EntryReading readEntry(const QString& text)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {std::nullopt, QStringLiteral("has no '='")};
    const QChar letter = equals == 1 ? text.at(0).toLower() : QChar();
    if (letter < QLatin1Char('a') || letter > QLatin1Char('z'))
        return {std::nullopt, QStringLiteral("does not name one drive letter a to z")};
    const QString directory = text.mid(2);
    if (directory.isEmpty())
        return {std::nullopt, QStringLiteral("names no directory")};
    if (!directory.startsWith(QLatin1Char('/')))
        return {std::nullopt, QStringLiteral("does not name an absolute directory")};
    return {Drive{letter, QDir::cleanPath(directory)}, {}};
}

QList<Drive> defaultMap()
{
    return {Drive{QLatin1Char('c'), QStringLiteral("/")}};
}

void complain(const QString& complaint)
{
    std::fputs(("tarvelo: TARVELO_DRIVES: " + complaint + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

// The map the variable's text gives, and on stderr what in it could not be used.
QList<Drive> readDriveMap(const QByteArray& text)
{
    if (text.isEmpty())
        return defaultMap();
    QStringList problems;
    const QList<Drive> drives = parseDriveMap(QString::fromLocal8Bit(text), &problems);
    for (const QString& problem : problems)
        complain(problem);
    if (drives.isEmpty()) {
        complain(QStringLiteral("\"%1\" has no usable entry; using c=/").arg(QString::fromLocal8Bit(text)));
        return defaultMap();
    }
    // A drive whose directory is missing stays: a medium's mount point comes and goes, and the
    // drive answers as one without a root until it is there.
    for (const Drive& drive : drives)
        if (!QFileInfo(drive.directory).isDir())
            complain(QStringLiteral("%1 is not a directory now; drive %2 has no root until it is")
                         .arg(drive.directory, drive.name()));
    return drives;
}

}  // namespace

QList<Drive> parseDriveMap(const QString& text, QStringList* problems)
{
    QList<Drive> drives;
    for (const QString& entry : text.split(QLatin1Char(';'))) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const EntryReading reading = readEntry(trimmed);
        if (!reading.drive) {
            if (problems)
                problems->append(QStringLiteral("\"%1\" skipped: it %2").arg(trimmed, reading.problem));
            continue;
        }
        const auto same = std::find_if(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.letter == reading.drive->letter; });
        if (same != drives.end())
            *same = *reading.drive;
        else
            drives.append(*reading.drive);
    }
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return drives;
}

QList<Drive> mappedDrives()
{
    // Parsing is cheap, but paths are converted for every entry of a directory listing; keep
    // the last reading and redo it only when the variable's text changes (tests change it).
    // So each complaint about a text is said once, not at every query.
    static QMutex mutex;
    static bool parsed = false;
    static QByteArray lastText;
    static QList<Drive> lastMap;

    const QMutexLocker lock(&mutex);
    const char* raw = std::getenv("TARVELO_DRIVES");
    const QByteArray text = raw ? QByteArray(raw) : QByteArray();
    if (!parsed || text != lastText) {
        lastMap = readDriveMap(text);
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
