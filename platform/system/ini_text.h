#pragma once
// The text of a set of settings in the INI dialect that QSettings reads: "[Section]" groups,
// keys and values escaped as it escapes them, so that a file written here reads back with the
// same keys and values through QSettings::IniFormat.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tarvelo::sys {

// Keys as QSettings names them ("Section/Key"; a key without a section is in [General]).
// Values as QSettings gives them: strings, string lists, numbers, byte arrays, other variants.
using IniEntries = QList<std::pair<QString, QVariant>>;

QByteArray iniText(const IniEntries& entries);

}  // namespace tarvelo::sys
