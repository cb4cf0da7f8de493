#pragma once
// The dialogs of the three settings under "&Options". None shows the current setting: the
// rate and pitch open at 1 and the volume at 34952, so OK without a change sets the default.

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"

// One number in edit box 1011, any number at all: the device judges it at the next start.
class CSettingValueDialog : public CDialog {
public:
    explicit CSettingValueDialog(UINT templateId, QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fValue = 1.0f;
};

class CRateDialog : public CSettingValueDialog {
public:
    explicit CRateDialog(QWidget* parent = nullptr);
};

class CPitchDlg : public CSettingValueDialog {
public:
    explicit CPitchDlg(QWidget* parent = nullptr);
};

// One level, 0 to 65535, for both channels.
class CVolumeDlg : public CDialog {
public:
    explicit CVolumeDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_nVolume = 34952;
    CSliderCtrl m_slider;
};
