#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.<suffix>, so that media keys and a
// desktop's media controls reach it. Without a session bus there is nothing to reach it by,
// and the player runs as it would without one, saying nothing.

#include "platform/desktop/mpris_player.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace tarvelo::desktop {

class MprisObject;

class MprisService {
public:
    // Null when DBUS_SESSION_BUS_ADDRESS is unset, empty or reaches no bus. A bus that is not
    // named is never started for the player (no autolaunch).
    static std::unique_ptr<MprisService> open(MprisPlayer& player, const MprisIdentity& identity);
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    // The player's state may have changed: a desktop hears of each property that did.
    void stateChanged();

private:
    MprisService(QDBusConnection connection, std::unique_ptr<MprisObject> object, QString busName);

    QDBusConnection m_connection;
    std::unique_ptr<MprisObject> m_object;
    QString m_busName;  // the plain name, or with ".instance<pid>" when another player has it
};

}  // namespace tarvelo::desktop
