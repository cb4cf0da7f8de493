#include "platform/desktop/mpris_service.h"

#include "platform/desktop/mpris_object.h"
#include "platform/desktop/mpris_properties.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>

#include <cstdlib>
#include <utility>

namespace tarvelo::desktop {

namespace {

const QString kConnectionName = QStringLiteral("tarvelo-desktop-controls");
const QString kNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");

}  // namespace

std::unique_ptr<MprisService> MprisService::open(MprisPlayer& player, const MprisIdentity& identity)
{
    // Read here rather than left to the bus library, which without an address would try to
    // start a bus of its own for the display.
    const QString address = QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    if (address.isEmpty())
        return nullptr;
    QDBusConnection connection = QDBusConnection::connectToBus(address, kConnectionName);
    if (!connection.isConnected()) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        return nullptr;
    }
    auto object = std::make_unique<MprisObject>(player, identity);
    if (!connection.registerVirtualObject(kObjectPath, object.get())) {
        QDBusConnection::disconnectFromBus(kConnectionName);
        return nullptr;
    }
    // MPRIS's way for a second instance: its own name beside the first one's.
    QString name = kNamePrefix + identity.busSuffix;
    if (!connection.registerService(name)) {
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!connection.registerService(name)) {
            connection.unregisterObject(kObjectPath);
            QDBusConnection::disconnectFromBus(kConnectionName);
            return nullptr;
        }
    }
    return std::unique_ptr<MprisService>(new MprisService(connection, std::move(object), name));
}

MprisService::MprisService(QDBusConnection connection, std::unique_ptr<MprisObject> object, QString busName)
    : m_connection(std::move(connection)), m_object(std::move(object)), m_busName(std::move(busName))
{}

MprisService::~MprisService()
{
    m_connection.unregisterService(m_busName);
    m_connection.unregisterObject(kObjectPath);
    m_object.reset();
    QDBusConnection::disconnectFromBus(kConnectionName);
}

void MprisService::stateChanged()
{
    m_object->publish(m_connection);
}

}  // namespace tarvelo::desktop
