#include "device/info_dlg.h"

#include "res/resource_ids.h"

CInfoDlg::CInfoDlg(QWidget* parent) : CDialog(IDD_DRIVER_INFORMATION, parent) {}

void CInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MANUFACTURER, m_strManufacturer);
    DDX_Check(pDX, IDC_PITCH_CONTROL, m_bPitchControl);
    DDX_Check(pDX, IDC_RATE_CONTROL, m_bRateControl);
    DDX_Check(pDX, IDC_VOLUME_CONTROL, m_bVolumeControl);
}
