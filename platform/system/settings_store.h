#pragma once
// The per-user settings store: an INI file (organisation "kovra", application "Tarvelo",
// so ~/.config/kovra/Tarvelo.ini, honouring XDG_CONFIG_HOME), one group per section,
// strings as strings and numbers as numbers.

#include <QString>

namespace tarvelo::sys {

class SettingsStore {
public:
    static QString filePath();

    static QString readString(const QString& section, const QString& key, const QString& defaultValue);
    static int readInt(const QString& section, const QString& key, int defaultValue);
    static bool writeString(const QString& section, const QString& key, const QString& value);
    static bool writeInt(const QString& section, const QString& key, int value);

    // Removes the whole store; true when nothing of it is left.
    static bool removeAll();
};

}  // namespace tarvelo::sys
