#pragma once
// The player as the desktop's media controls see it: media keys and a desktop's player widget
// press the panel's own buttons, and what the panel shows is what they show. Without a session
// bus there is none of it, and nothing is said.

#include "platform/desktop/mpris_player.h"
#include "platform/framework/wintypes.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

class CAudioControls;
class CFrameWnd;
class CTarveloDoc;

namespace tarvelo::desktop {
class MprisService;
}

class DesktopControls : public tarvelo::desktop::MprisPlayer {
public:
    // For the application's main window and its document; null without a session bus.
    static std::unique_ptr<DesktopControls> Start();
    ~DesktopControls() override;

    tarvelo::desktop::MprisState state() const override;
    qint64 positionUs() const override;
    void run(tarvelo::desktop::MprisCommand command) override;
    void seekTo(qint64 positionUs) override;

private:
    DesktopControls() = default;
    // Once the event that changed the panel is done, the desktop hears of what changed.
    void TransportShown();
    void Publish();
    void PressButton(UINT button);

    std::unique_ptr<tarvelo::desktop::MprisService> m_service;
    QObject m_context;  // the queued publishing dies with this object
    bool m_publishPending = false;
    QMetaObject::Connection m_afterModal;
};

// The pieces of the running player, each null when it is not there (before the window, after
// its close).
CFrameWnd* DesktopFrame();
CTarveloDoc* DesktopDocument();
CAudioControls* DesktopPanel();
