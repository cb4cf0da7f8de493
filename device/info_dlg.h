#pragma once
// The device information dialog: the maker's name and three check boxes that show which
// controls the device offers. The boxes are plain ones, so the dialog only displays.

#include "platform/framework/dialog.h"

#include <QString>

class CInfoDlg : public CDialog {
public:
    explicit CInfoDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strManufacturer;
    int m_bPitchControl = 0;
    int m_bRateControl = 0;
    int m_bVolumeControl = 0;
};
