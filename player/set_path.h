#pragma once
// "Set External Command": the external program's path and whether it runs minimized.

#include "platform/framework/dialog.h"

#include <QString>

class CSetPath : public CDialog {
public:
    explicit CSetPath(QWidget* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    bool OnCmdMsg(UINT nID, bool run) override;
    // "...": a file chosen in the open dialog replaces the path's text.
    void OnBrowse();

    QString m_strPath;
    // The radio button chosen: 0 "Normal Window", 1 "Run Minimized", -1 none.
    int m_nRun = 0;
};
