#pragma once
// The About box: the main icon, the program's name and version, and OK.

#include "platform/framework/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
