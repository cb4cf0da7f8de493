// "&Driver Information": the maker of the default output and the controls it offers. The
// flags only ever go from 0 to 1: a control once seen stays shown for the document's life.

#include "player/tarvelo_doc.h"

#include "device/info_dlg.h"
#include "player/capability_query.h"

namespace {

struct OfferedControl {
    DWORD bit;
    int CInfoDlg::*flag;
};

// The order in which the command sets them.
constexpr OfferedControl kOfferedControls[] = {
    {WAVECAPS_PLAYBACKRATE, &CInfoDlg::m_bRateControl},
    {WAVECAPS_VOLUME, &CInfoDlg::m_bVolumeControl},
    {WAVECAPS_PITCH, &CInfoDlg::m_bPitchControl},
};

}  // namespace

void CTarveloDoc::OnDriverInformation()
{
    if (m_fileList.isEmpty())
        return;
    if (TestLoadCurrentFile() != 0)
        return;
    const CapabilityQuery caps(*this);
    if (!caps.Succeeded())
        return;
    CInfoDlg& dialog = InfoDialog();
    for (const OfferedControl& control : kOfferedControls)
        if (m_pCaps->dwSupport & control.bit)
            dialog.*control.flag = 1;
    dialog.m_strManufacturer = GetManufacturerName(m_pCaps->wMid);
    dialog.DoModal();
}
