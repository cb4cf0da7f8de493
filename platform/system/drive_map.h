#pragma once
// The drive map: which native directory each drive letter stands for. By default "c:" is the
// root directory. TARVELO_DRIVES ("c=/home/ann;d=/media/ann/STICK") replaces the whole map.
// What the variable holds that cannot be used is said on stderr once for each text:
// - an entry that is not a letter a to z, '=' and an absolute path is skipped;
// - with no usable entry at all, the default map is used;
// - a drive whose directory does not exist (yet) is kept: it has no root until it does.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvelo::sys {

struct Drive {
    QChar letter;       // lower case, 'a' ... 'z'
    QString directory;  // absolute native directory, clean, no trailing slash (but "/")

    QString name() const { return QString(letter) + QLatin1Char(':'); }  // "c:"
    bool operator==(const Drive&) const = default;
};

// The map that a TARVELO_DRIVES text describes, in letter order; a later entry for a letter
// replaces an earlier one. Each skipped entry adds a line to problems, naming it and why.
QList<Drive> parseDriveMap(const QString& text, QStringList* problems = nullptr);

// The map in force now (from the environment, read again whenever it changes), in letter order.
QList<Drive> mappedDrives();

// The directory of a drive letter (either case), or empty when the letter is not mapped.
std::optional<QString> driveDirectory(QChar letter);

}  // namespace tarvelo::sys
