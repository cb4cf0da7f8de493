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

bool written(QSettings& settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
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
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyOf(section, key), value);
    return written(settings);
}

bool SettingsStore::writeInt(const QString& section, const QString& key, int value)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(keyOf(section, key), value);
    return written(settings);
}

bool SettingsStore::removeAll()
{
    const QString path = filePath();
    return !QFile::exists(path) || QFile::remove(path);
}

}  // namespace tarvelo::sys
