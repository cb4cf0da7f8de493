#include "platform/system/settings_store.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tarvelo::sys {

namespace {

QString keyOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// QSettings keeps a change that it could not save and would show it to every later reader in
// this process as if stored; put the old value back in that case, so a failed write changes
// nothing.
bool store(const QString& key, const QVariant& value)
{
    QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
    const QVariant old = settings.value(key);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (old.isValid())
        settings.setValue(key, old);
    else
        settings.remove(key);
    return false;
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
    QSettings settings(filePath(), QSettings::IniFormat);
    const QVariant value = settings.value(keyOf(section, key));
    return value.isValid() ? value.toString() : defaultValue;
}

int SettingsStore::readInt(const QString& section, const QString& key, int defaultValue)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(keyOf(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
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
