#pragma once
// The bus object /org/mpris/MediaPlayer2: the calls of the root and player interfaces and of
// org.freedesktop.DBus.Properties, answered from the player's state, and the signals that tell
// a desktop of each change.

#include "platform/desktop/mpris_player.h"

#include <QDBusVirtualObject>
#include <QElapsedTimer>

class QDBusConnection;
class QDBusMessage;

namespace tarvelo::desktop {

class MprisObject : public QDBusVirtualObject {
public:
    MprisObject(MprisPlayer& player, MprisIdentity identity);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // Signals PropertiesChanged with what differs from the state last told, and Seeked when
    // the position jumped where the state did not change.
    void publish(const QDBusConnection& connection);

private:
    bool handleProperties(const QDBusMessage& message, const QDBusConnection& connection);
    bool handleCall(const QDBusMessage& message, const QDBusConnection& connection);
    void seekTo(qint64 positionUs, const QDBusConnection& connection);
    void tellSeeked(qint64 positionUs, const QDBusConnection& connection);
    // After the reply: the caller is not kept waiting on a message box.
    template <class Action>
    void later(Action action);

    MprisPlayer& m_player;
    MprisIdentity m_identity;
    MprisState m_published;
    // Where the position stood when last told or published, and since when: a desktop foresees
    // it from there (moving while playing), and must hear of any other jump.
    qint64 m_markUs = 0;
    QElapsedTimer m_markClock;
};

}  // namespace tarvelo::desktop
