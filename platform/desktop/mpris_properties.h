#pragma once
// The properties of the two MPRIS interfaces as D-Bus values, and the names of each.

#include "platform/desktop/mpris_player.h"

#include <QString>
#include <QVariantMap>

namespace tarvelo::desktop {

inline const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

QVariantMap rootProperties(const MprisIdentity& identity);
// Position included.
QVariantMap playerProperties(const MprisState& state, qint64 positionUs);
// The track's id: an object path of the player's own, the same for the same URL.
QString trackIdOf(const MprisTrack& track);

// The player's properties that differ between the two states, Position never among them: a
// desktop asks for it, since it moves all the time.
QVariantMap changedPlayerProperties(const MprisState& before, const MprisState& now);

}  // namespace tarvelo::desktop
