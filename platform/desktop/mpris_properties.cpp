#include "platform/desktop/mpris_properties.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QStringList>

namespace tarvelo::desktop {

namespace {

// The path MPRIS reserves for "no track"; a player's own ids may not lie under /org/mpris.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kTrackIdPrefix = QStringLiteral("/org/tarvelo/track/");

QString statusName(PlaybackStatus status)
{
    switch (status) {
    case PlaybackStatus::Playing:
        return QStringLiteral("Playing");
    case PlaybackStatus::Paused:
        return QStringLiteral("Paused");
    case PlaybackStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap metadataOf(const MprisTrack& track)
{
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackIdOf(track)))}};
    if (track.url.isEmpty())
        return metadata;
    metadata.insert(QStringLiteral("xesam:url"), track.url);
    metadata.insert(QStringLiteral("xesam:title"), track.title);
    if (track.lengthUs >= 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    return metadata;
}

// Each property that follows the state: how it reads from a state, and whether two states
// give it the same value (compared in the state's own terms, not as D-Bus values).
struct StateProperty {
    const char* name;
    QVariant (*read)(const MprisState&);
    bool (*same)(const MprisState&, const MprisState&);
};

constexpr StateProperty kStateProperties[] = {
    {"PlaybackStatus", [](const MprisState& s) { return QVariant(statusName(s.status)); },
     [](const MprisState& a, const MprisState& b) { return a.status == b.status; }},
    {"Metadata", [](const MprisState& s) { return QVariant(metadataOf(s.track)); },
     [](const MprisState& a, const MprisState& b) { return a.track == b.track; }},
    {"CanGoNext", [](const MprisState& s) { return QVariant(s.canGoNext); },
     [](const MprisState& a, const MprisState& b) { return a.canGoNext == b.canGoNext; }},
    {"CanGoPrevious", [](const MprisState& s) { return QVariant(s.canGoPrevious); },
     [](const MprisState& a, const MprisState& b) { return a.canGoPrevious == b.canGoPrevious; }},
    {"CanPlay", [](const MprisState& s) { return QVariant(s.canPlay); },
     [](const MprisState& a, const MprisState& b) { return a.canPlay == b.canPlay; }},
    {"CanPause", [](const MprisState& s) { return QVariant(s.canPause); },
     [](const MprisState& a, const MprisState& b) { return a.canPause == b.canPause; }},
    {"CanSeek", [](const MprisState& s) { return QVariant(s.canSeek); },
     [](const MprisState& a, const MprisState& b) { return a.canSeek == b.canSeek; }},
};

}  // namespace

QString trackIdOf(const MprisTrack& track)
{
    if (track.url.isEmpty())
        return kNoTrack;
    return kTrackIdPrefix +
           QString::fromLatin1(QCryptographicHash::hash(track.url.toUtf8(), QCryptographicHash::Md5).toHex());
}

QVariantMap rootProperties(const MprisIdentity& identity)
{
    return {
        {QStringLiteral("CanQuit"), true},
        {QStringLiteral("CanRaise"), true},
        {QStringLiteral("HasTrackList"), false},
        {QStringLiteral("Identity"), identity.identity},
        {QStringLiteral("DesktopEntry"), identity.desktopEntry},
        {QStringLiteral("SupportedUriSchemes"), QStringList()},
        {QStringLiteral("SupportedMimeTypes"), QStringList()},
    };
}

QVariantMap playerProperties(const MprisState& state, qint64 positionUs)
{
    QVariantMap properties;
    for (const StateProperty& property : kStateProperties)
        properties.insert(QString::fromLatin1(property.name), property.read(state));
    properties.insert(QStringLiteral("Position"), qlonglong(positionUs));
    // The commands always reach the player; each one's own Can... says whether it acts.
    properties.insert(QStringLiteral("CanControl"), true);
    return properties;
}

QVariantMap changedPlayerProperties(const MprisState& before, const MprisState& now)
{
    QVariantMap changed;
    for (const StateProperty& property : kStateProperties)
        if (!property.same(before, now))
            changed.insert(QString::fromLatin1(property.name), property.read(now));
    return changed;
}

}  // namespace tarvelo::desktop
