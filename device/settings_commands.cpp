// The rate, pitch and volume commands. A value chosen here is sent to no device: the next
// session start applies it where the device offers the control.

#include "player/tarvelo_doc.h"

#include "device/settings_dialogs.h"
#include "platform/framework/messagebox.h"

void CTarveloDoc::OnSetSpeed()
{
    CRateDialog dialog;
    if (dialog.DoModal() == IDOK)
        m_fRate = dialog.m_fValue;
}

void CTarveloDoc::OnSetPitch()
{
    CPitchDlg dialog;
    if (dialog.DoModal() == IDOK)
        m_fPitch = dialog.m_fValue;
}

void CTarveloDoc::OnSetVolume()
{
    // One slider for both channels.
    CVolumeDlg dialog;
    if (dialog.DoModal() == IDOK)
        m_wVolumeLeft = m_wVolumeRight = DWORD(dialog.m_nVolume);
}
