#pragma once
// The application object: start-up, the settings store's name, the one document template,
// the About box, and the desktop's media controls.

#include "platform/framework/winapp.h"

#include <memory>

class DesktopControls;

class CTarveloApp : public CWinApp {
public:
    CTarveloApp();
    ~CTarveloApp() override;
    BOOL InitInstance() override;
    // The desktop's media controls leave the bus before the window and the document go.
    int ExitInstance() override;
    bool OnCmdMsg(UINT nID, bool run) override;
    void OnAppAbout();

private:
    std::unique_ptr<DesktopControls> m_desktopControls;
};
