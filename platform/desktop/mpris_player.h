#pragma once
// What a media player shows and does, in the terms of the desktop's media controls (MPRIS 2):
// the player behind the bus object says how it stands and takes the commands. The bus side
// knows nothing else of it.

#include <QString>
#include <QtGlobal>

namespace tarvelo::desktop {

enum class PlaybackStatus { Playing, Paused, Stopped };

// The track the player would play or plays; no track when the URL is empty.
struct MprisTrack {
    QString url;  // file://, percent-encoded
    QString title;
    qint64 lengthUs = -1;  // below 0: not known
    bool operator==(const MprisTrack&) const = default;
};

// Everything a desktop widget shows but the position, which moves without a signal.
struct MprisState {
    PlaybackStatus status = PlaybackStatus::Stopped;
    MprisTrack track;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;
    bool operator==(const MprisState&) const = default;
};

enum class MprisCommand { PlayPause, Play, Pause, Stop, Next, Previous, Raise, Quit };

class MprisPlayer {
public:
    virtual ~MprisPlayer() = default;
    virtual MprisState state() const = 0;
    virtual qint64 positionUs() const = 0;
    // Each runs on the event loop's thread, after the caller has had its reply, so a command
    // may show a message box and wait for the user.
    virtual void run(MprisCommand command) = 0;
    // Within 0 ... the track's length, and only while canSeek.
    virtual void seekTo(qint64 positionUs) = 0;
};

// How the player is named on the bus and to the user.
struct MprisIdentity {
    QString busSuffix;     // org.mpris.MediaPlayer2.<busSuffix>
    QString identity;      // the name a desktop shows
    QString desktopEntry;  // the .desktop file's base name
};

}  // namespace tarvelo::desktop
