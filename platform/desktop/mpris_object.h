#pragma once
// The bus object /org/mpris/MediaPlayer2: the calls of the root and player interfaces and of
// org.freedesktop.DBus.Properties, answered from the player's state, and the signals that tell
// a desktop of each change.

#include "platform/desktop/mpris_player.h"

#include <QDBusVirtualObject>

class QDBusConnection;
class QDBusMessage;

namespace tarvelo::desktop {

class MprisObject : public QDBusVirtualObject {
public:
    MprisObject(MprisPlayer& player, MprisIdentity identity);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Signals PropertiesChanged with what differs from the state last told.
    void publish(const QDBusConnection& connection);

private:
    bool handleProperties(const QDBusMessage& message, const QDBusConnection& connection);
    bool handleCall(const QDBusMessage& message, const QDBusConnection& connection);
    void seekTo(qint64 positionUs, const QDBusConnection& connection);
    // After the reply: the caller is not kept waiting on a message box.
    template <class Action>
    void later(Action action);

    MprisPlayer& m_player;
    MprisIdentity m_identity;
    MprisState m_published;
};

}  // namespace tarvelo::desktop
