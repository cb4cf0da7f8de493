#include "device/settings_dialogs.h"

#include "res/resource_ids.h"

CSettingValueDialog::CSettingValueDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

void CSettingValueDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_fValue);
}

CRateDialog::CRateDialog(QWidget* parent) : CSettingValueDialog(IDD_PLAYBACK_RATE, parent) {}

CPitchDlg::CPitchDlg(QWidget* parent) : CSettingValueDialog(IDD_PITCH, parent) {}

CVolumeDlg::CVolumeDlg(QWidget* parent) : CDialog(IDD_VOLUME, parent) {}

void CVolumeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Slider(pDX, IDC_VOLUME, m_nVolume);
    DDX_Control(pDX, IDC_VOLUME, m_slider);
}

BOOL CVolumeDlg::OnInitDialog()
{
    // The exchange has set the position while the slider still had its own range.
    CDialog::OnInitDialog();
    m_slider.SetRange(0, 0xFFFF, FALSE);
    m_slider.SetPos(m_nVolume);
    return TRUE;
}
