#pragma once
// The application object: start-up, the settings store's name, the one document template,
// and the About box.

#include "platform/framework/winapp.h"

class CTarveloApp : public CWinApp {
public:
    CTarveloApp();
    BOOL InitInstance() override;
    bool OnCmdMsg(UINT nID, bool run) override;
    void OnAppAbout();
};
