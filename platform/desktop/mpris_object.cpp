#include "platform/desktop/mpris_object.h"

#include "platform/desktop/mpris_interfaces_xml.h"
#include "platform/desktop/mpris_properties.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaObject>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tarvelo::desktop {

namespace {

// A call without arguments that is one of the player's commands, and when it may act: a
// command whose Can... is false has no effect, as MPRIS asks.
struct CommandCall {
    const QString& interface;
    const char* member;
    MprisCommand command;
    bool (*allowed)(const MprisState&);
};

const CommandCall kCommandCalls[] = {
    {kRootInterface, "Raise", MprisCommand::Raise, [](const MprisState&) { return true; }},
    {kRootInterface, "Quit", MprisCommand::Quit, [](const MprisState&) { return true; }},
    {kPlayerInterface, "PlayPause", MprisCommand::PlayPause,
     [](const MprisState& s) { return s.status == PlaybackStatus::Playing ? s.canPause : s.canPlay; }},
    {kPlayerInterface, "Play", MprisCommand::Play, [](const MprisState& s) { return s.canPlay; }},
    {kPlayerInterface, "Pause", MprisCommand::Pause, [](const MprisState& s) { return s.canPause; }},
    {kPlayerInterface, "Stop", MprisCommand::Stop, [](const MprisState&) { return true; }},
    {kPlayerInterface, "Next", MprisCommand::Next, [](const MprisState& s) { return s.canGoNext; }},
    {kPlayerInterface, "Previous", MprisCommand::Previous, [](const MprisState& s) { return s.canGoPrevious; }},
};

// How far a playing position may stray from where a desktop foresees it before it is a jump:
// a few ticks of a player's position clock.
constexpr qint64 kPlayingJumpUs = 250'000;

// A message names its interface, or leaves it out and means the one whose member it names.
bool addressedTo(const QDBusMessage& message, const QString& interface, const QString& member)
{
    return message.member() == member && (message.interface().isEmpty() || message.interface() == interface);
}

QDBusMessage errorReply(const QDBusMessage& message, const char* name, const QString& text)
{
    return message.createErrorReply(QString::fromLatin1(name), text);
}

}  // namespace

MprisObject::MprisObject(MprisPlayer& player, MprisIdentity identity)
    : m_player(player), m_identity(std::move(identity)), m_published(player.state()), m_markUs(player.positionUs())
{
    m_markClock.start();
}

QString MprisObject::introspect(const QString&) const
{
    return mprisInterfacesXml();
}

template <class Action>
void MprisObject::later(Action action)
{
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

bool MprisObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (message.interface() == kPropertiesInterface)
        return handleProperties(message, connection);
    return handleCall(message, connection);
}

bool MprisObject::handleCall(const QDBusMessage& message, const QDBusConnection& connection)
{
    for (const CommandCall& call : kCommandCalls) {
        if (!addressedTo(message, call.interface, QString::fromLatin1(call.member)))
            continue;
        connection.send(message.createReply());
        if (call.allowed(m_player.state()))
            later([this, command = call.command] { m_player.run(command); });
        return true;
    }
    const QList<QVariant> args = message.arguments();
    if (addressedTo(message, kPlayerInterface, QStringLiteral("Seek")) && message.signature() == QLatin1String("x")) {
        connection.send(message.createReply());
        const qint64 offset = args.at(0).toLongLong();
        later([this, offset, connection] {
            const MprisState state = m_player.state();
            if (!state.canSeek)
                return;
            const qint64 target = std::max<qint64>(0, m_player.positionUs() + offset);
            // Beyond the end is the next track, as MPRIS has it.
            if (state.track.lengthUs >= 0 && target > state.track.lengthUs) {
                if (state.canGoNext)
                    m_player.run(MprisCommand::Next);
                return;
            }
            seekTo(target, connection);
        });
        return true;
    }
    if (addressedTo(message, kPlayerInterface, QStringLiteral("SetPosition")) &&
        message.signature() == QLatin1String("ox")) {
        connection.send(message.createReply());
        const QString trackId = args.at(0).value<QDBusObjectPath>().path();
        const qint64 position = args.at(1).toLongLong();
        later([this, trackId, position, connection] {
            const MprisState state = m_player.state();
            // A request for another track than the current one, or outside it, is stale.
            if (!state.canSeek || trackId != trackIdOf(state.track) || position < 0 ||
                (state.track.lengthUs >= 0 && position > state.track.lengthUs))
                return;
            seekTo(position, connection);
        });
        return true;
    }
    if (addressedTo(message, kPlayerInterface, QStringLiteral("OpenUri"))) {
        connection.send(errorReply(message, "org.freedesktop.DBus.Error.NotSupported",
                                   QStringLiteral("The player opens no URIs: it plays the files of its own list.")));
        return true;
    }
    // Introspectable and Peer: the bus library's own.
    if (message.interface().startsWith(QLatin1String("org.freedesktop.DBus.")))
        return false;
    connection.send(errorReply(message, "org.freedesktop.DBus.Error.UnknownMethod",
                               QStringLiteral("No method %1.%2 with arguments \"%3\".")
                                   .arg(message.interface(), message.member(), message.signature())));
    return true;
}

void MprisObject::seekTo(qint64 positionUs, const QDBusConnection& connection)
{
    m_player.seekTo(positionUs);
    tellSeeked(m_player.positionUs(), connection);
}

void MprisObject::tellSeeked(qint64 positionUs, const QDBusConnection& connection)
{
    QDBusMessage seeked = QDBusMessage::createSignal(kObjectPath, kPlayerInterface, QStringLiteral("Seeked"));
    seeked << qlonglong(positionUs);
    connection.send(seeked);
    m_markUs = positionUs;
    m_markClock.start();
}

bool MprisObject::handleProperties(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QList<QVariant> args = message.arguments();
    const QString signature = message.signature();
    const QString interface = args.isEmpty() ? QString() : args.at(0).toString();
    const bool known = interface == kRootInterface || interface == kPlayerInterface;
    if (!known && !args.isEmpty()) {
        connection.send(errorReply(message, "org.freedesktop.DBus.Error.UnknownInterface",
                                   QStringLiteral("No interface \"%1\" here.").arg(interface)));
        return true;
    }
    // A desktop that asks may find a change that nothing told of yet: it hears of it first.
    publish(connection);
    const QVariantMap all =
        interface == kRootInterface ? rootProperties(m_identity) : playerProperties(m_published, m_player.positionUs());
    if (message.member() == QLatin1String("GetAll") && signature == QLatin1String("s")) {
        connection.send(message.createReply(all));
        return true;
    }
    if (message.member() == QLatin1String("Get") && signature == QLatin1String("ss")) {
        const QString name = args.at(1).toString();
        if (!all.contains(name)) {
            connection.send(errorReply(message, "org.freedesktop.DBus.Error.UnknownProperty",
                                       QStringLiteral("No property \"%1\" in %2.").arg(name, interface)));
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
        return true;
    }
    if (message.member() == QLatin1String("Set") && signature == QLatin1String("ssv")) {
        connection.send(errorReply(message, "org.freedesktop.DBus.Error.PropertyReadOnly",
                                   QStringLiteral("Every property of the player is read-only.")));
        return true;
    }
    connection.send(errorReply(message, "org.freedesktop.DBus.Error.UnknownMethod",
                               QStringLiteral("No method %1 with arguments \"%2\".").arg(message.member(), signature)));
    return true;
}

void MprisObject::publish(const QDBusConnection& connection)
{
    const MprisState now = m_player.state();
    const QVariantMap changed = changedPlayerProperties(m_published, now);
    const bool playing = now.status == PlaybackStatus::Playing;
    const bool sameState = now.status == m_published.status && now.track == m_published.track;
    m_published = now;
    // A desktop that sees no change of state goes on from where it last knew the position: a
    // restart of the same track (its end with repeat on), or a seek while paused, is a seek to it.
    const qint64 position = m_player.positionUs();
    const qint64 foreseen = m_markUs + (playing ? m_markClock.nsecsElapsed() / 1000 : 0);
    if (sameState && std::abs(position - foreseen) > (playing ? kPlayingJumpUs : 0))
        tellSeeked(position, connection);
    m_markUs = position;
    m_markClock.start();
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    connection.send(signal);
}

}  // namespace tarvelo::desktop
