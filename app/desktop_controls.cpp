// The desktop's media controls press the panel's own buttons, routed as the panel routes a
// click, so each does what the button does, its message boxes included.

#include "app/desktop_controls.h"

#include "panes/audio_controls.h"
#include "platform/desktop/mpris_service.h"
#include "platform/framework/afxres.h"
#include "platform/framework/frame.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

using tarvelo::desktop::MprisCommand;
using tarvelo::desktop::PlaybackStatus;

namespace {

enum class When { Always, Playing, NotPlaying };

// A media key as a press of the panel's button. Forward and Backward stop; a desktop user
// expects Next and Previous to go on playing when a file played, so Play follows them then.
struct ButtonPress {
    MprisCommand command;
    UINT button;
    When when;
    bool playsOnIfPlaying;
};

constexpr ButtonPress kButtonPresses[] = {
    {MprisCommand::PlayPause, IDC_PLAY, When::Always, false},
    {MprisCommand::Play, IDC_PLAY, When::NotPlaying, false},
    {MprisCommand::Pause, IDC_PLAY, When::Playing, false},
    {MprisCommand::Stop, IDC_REWIND, When::Always, false},
    {MprisCommand::Next, IDC_FORWARD, When::Always, true},
    {MprisCommand::Previous, IDC_BACKWARD, When::Always, true},
};

const QString kBusSuffix = QStringLiteral("tarvelo");

// The desktop entry is the one the program installs, so that a desktop shows its name and icon.
tarvelo::desktop::MprisIdentity identity()
{
    const QString entry = QGuiApplication::desktopFileName();
    return {kBusSuffix, QStringLiteral("Tarvelo"), entry.isEmpty() ? kBusSuffix : entry};
}

bool applies(When when, bool playing)
{
    return when == When::Always || (when == When::Playing) == playing;
}

void raise(CFrameWnd& frame)
{
    if (frame.isMinimized())
        frame.showNormal();
    else
        frame.show();
    frame.raise();
    frame.activateWindow();
}

}  // namespace

std::unique_ptr<DesktopControls> DesktopControls::Start()
{
    std::unique_ptr<DesktopControls> controls(new DesktopControls);
    controls->m_service = tarvelo::desktop::MprisService::open(*controls, identity());
    if (!controls->m_service)
        return nullptr;
    if (CAudioControls* panel = DesktopPanel())
        panel->SetTransportWatcher([controls = controls.get()] { controls->TransportShown(); });
    return controls;
}

DesktopControls::~DesktopControls()
{
    if (CAudioControls* panel = DesktopPanel())
        panel->SetTransportWatcher({});
    QObject::disconnect(m_afterModal);
}

void DesktopControls::TransportShown()
{
    if (m_publishPending)
        return;
    m_publishPending = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_publishPending = false;
            Publish();
        },
        Qt::QueuedConnection);
}

void DesktopControls::Publish()
{
    m_service->stateChanged();
    // A message box's own loop runs this amid the command that opened it, which finishes
    // only when the box closes: its end is heard of then.
    if (QApplication::activeModalWidget() && !m_afterModal) {
        m_afterModal = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &m_context, [this] {
            if (QApplication::activeModalWidget())
                return;
            QObject::disconnect(m_afterModal);
            m_afterModal = {};
            TransportShown();
        });
    }
}

void DesktopControls::PressButton(UINT button)
{
    CFrameWnd* frame = DesktopFrame();
    CAudioControls* panel = DesktopPanel();
    if (frame && panel)
        frame->RouteCommandFrom(panel, button, true);
}

void DesktopControls::run(MprisCommand command)
{
    CFrameWnd* frame = DesktopFrame();
    if (!frame)
        return;
    if (command == MprisCommand::Raise) {
        raise(*frame);
        return;
    }
    // While a dialog waits for the user, the window's buttons and menus take nothing.
    if (QApplication::activeModalWidget())
        return;
    if (command == MprisCommand::Quit) {
        frame->RouteCommand(ID_APP_EXIT, true);
        return;
    }
    const CAudioControls* panel = DesktopPanel();
    const bool playing = panel && panel->IsPlaying();
    for (const ButtonPress& press : kButtonPresses) {
        if (press.command != command)
            continue;
        if (applies(press.when, playing))
            PressButton(press.button);
        if (press.playsOnIfPlaying && playing)
            PressButton(IDC_PLAY);
        return;
    }
}

void DesktopControls::seekTo(qint64 positionUs)
{
    CAudioControls* panel = DesktopPanel();
    if (!panel || QApplication::activeModalWidget())
        return;
    const bool playing = panel->IsPlaying();
    // The thumb put there and let go, as the user's drag ends; the panel's seek pauses there.
    panel->SetSliderPos(LONG(positionUs / 1000));
    panel->OnNotify(IDC_SLIDER, NM_RELEASEDCAPTURE);
    if (playing)
        PressButton(IDC_PLAY);
}
