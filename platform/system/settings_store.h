#pragma once
// The per-user settings store: an INI file (organisation "kovra", application "Tarvelo",
// so ~/.config/kovra/Tarvelo.ini, honouring XDG_CONFIG_HOME), one group per section,
// strings as strings and numbers as numbers.
//
// The store reads and writes only a regular file, or makes one where there is nothing yet; a
// symbolic link to such a file is written through, the link staying a link. Any other entry at
// the name (a directory, FIFO, socket or device node, itself or at the end of the links, or a
// link into a missing folder) is left untouched: reads give their defaults, writes fail, and
// one line on stderr says why.
//
// A save is whole or not made: the new text goes to a temporary file beside the target, which
// replaces the old file only once it is all written, on the disk and reads back as meant. A
// save that fails (a full disk, a file-size limit, a folder that takes no new file) leaves the
// old file byte for byte, returns false and says so on stderr once.

#include <QString>

namespace tarvelo::sys {

class SettingsStore {
public:
    static QString filePath();

    static QString readString(const QString& section, const QString& key, const QString& defaultValue);
    static int readInt(const QString& section, const QString& key, int defaultValue);
    // True when the value is stored: saved, or already there (the file is then left alone).
    // A failed write keeps the old value.
    static bool writeString(const QString& section, const QString& key, const QString& value);
    static bool writeInt(const QString& section, const QString& key, int value);

    // Removes the whole store; true when nothing of it is left.
    static bool removeAll();
};

}  // namespace tarvelo::sys
