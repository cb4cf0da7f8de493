// What the desktop's media controls show of the player: the play state as the panel shows it,
// and the current entry of the play list as the track.

#include "app/desktop_controls.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"
#include "platform/system/paths.h"
#include "player/tarvelo_doc.h"

#include <QByteArray>

using tarvelo::desktop::MprisState;
using tarvelo::desktop::MprisTrack;
using tarvelo::desktop::PlaybackStatus;

namespace {

constexpr qint64 kMicrosecondsPerMs = 1000;

// The native path's very bytes, percent-encoded: a name need not be UTF-8.
QString fileUrlOf(const QString& systemPath)
{
    const std::optional<QString> native = tarvelo::sys::toNativePath(systemPath);
    if (!native)
        return {};
    return QString::fromLatin1("file://" + tarvelo::sys::encodeNativePath(*native).toPercentEncoding("/"));
}

// The name as the list shows it; a byte that is not UTF-8 (held as a lone surrogate) reads as
// the replacement character, since the bus carries only UTF-8.
QString titleOf(const QString& systemPath)
{
    QString title = CTarveloView::FileNameOf(systemPath);
    for (QChar& c : title)
        if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
    return title;
}

PlaybackStatus statusOf(const CTarveloDoc& doc, const CAudioControls* panel)
{
    if (panel && panel->IsPlaying())
        return PlaybackStatus::Playing;
    // A pause keeps its session; a seek keeps its place, with or without one.
    if (doc.m_bPaused && (doc.m_hWaveOut || doc.m_dwPausePosition > 0))
        return PlaybackStatus::Paused;
    return PlaybackStatus::Stopped;
}

}  // namespace

CFrameWnd* DesktopFrame()
{
    return AfxGetMainWnd();
}

CTarveloDoc* DesktopDocument()
{
    CFrameWnd* frame = DesktopFrame();
    return frame ? dynamic_cast<CTarveloDoc*>(frame->GetActiveDocument()) : nullptr;
}

CAudioControls* DesktopPanel()
{
    CTarveloDoc* doc = DesktopDocument();
    return doc ? doc->FindTransportPanel() : nullptr;
}

MprisState DesktopControls::state() const
{
    MprisState state;
    const CTarveloDoc* doc = DesktopDocument();
    if (!doc)
        return state;
    const CAudioControls* panel = DesktopPanel();
    state.status = statusOf(*doc, panel);
    if (doc->m_nCurrent < 0 || doc->m_nCurrent >= doc->m_fileList.size())
        return state;
    const QString path = doc->m_fileList.at(doc->m_nCurrent);
    // The slider's range is this file's once it has been loaded; before, its header says.
    const bool rangeIsThisFile = path == doc->m_strLengthFile;
    const LONG lengthMs = rangeIsThisFile ? doc->m_nLengthMs : CTarveloDoc::ReadLengthMs(path);
    state.track = MprisTrack{fileUrlOf(path), titleOf(path), lengthMs >= 0 ? lengthMs * kMicrosecondsPerMs : -1};
    state.canPlay = state.canPause = state.canGoNext = state.canGoPrevious = true;
    // The panel's seek is the thumb's: it reaches this file's every place once its range is set.
    state.canSeek = panel && rangeIsThisFile && doc->m_nLengthMs > 0;
    return state;
}

qint64 DesktopControls::positionUs() const
{
    const CTarveloDoc* doc = DesktopDocument();
    const CAudioControls* panel = DesktopPanel();
    if (!doc || !panel)
        return 0;
    switch (statusOf(*doc, panel)) {
    case PlaybackStatus::Playing:
        // Where the last tick put the thumb: at most one tick behind, and never a device
        // read that could fail with a message box.
        return qint64(std::max<LONG>(panel->GetSliderPos(), 0)) * kMicrosecondsPerMs;
    case PlaybackStatus::Paused:
        return qint64(doc->m_dwPausePosition) * kMicrosecondsPerMs;
    case PlaybackStatus::Stopped:
        break;
    }
    return 0;
}
