// The menu items that follow the output device and the current file: the three settings
// under "&Options" are grayed where the device lacks the control, and "&Driver Information"
// where there is no current file that loads. Items are found by their exact captions.

#include "player/tarvelo_doc.h"

#include "player/capability_query.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/winapp.h"

namespace {

const QString kHelpPopup = QStringLiteral("&Help");
const QString kDriverInformation = QStringLiteral("&Driver Information");
const QString kOptionsPopup = QStringLiteral("&Options");

struct SettingItem {
    DWORD bit;
    QString caption;
};

// The order in which an update sets them.
const SettingItem kSettingItems[] = {
    {WAVECAPS_PLAYBACKRATE, QStringLiteral("Set Spee&d")},
    {WAVECAPS_VOLUME, QStringLiteral("Set &Volume")},
    {WAVECAPS_PITCH, QStringLiteral("Set &Pitch")},
};

}  // namespace

int CTarveloDoc::SetMenuItemGrayed(BOOL bGray, const QString& strPopup, const QString& strItem)
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd)
        return -1;
    CMenu* bar = app->m_pMainWnd->GetMenu();
    const int popupPosition = FindMenuPosition(bar, strPopup);
    CMenu* popup = popupPosition < 0 ? nullptr : bar->GetSubMenu(popupPosition);
    // A plain item of the menu bar with that caption is no popup either.
    if (!popup)
        return -1;
    const int itemPosition = FindMenuPosition(popup, strItem);
    if (itemPosition >= 0)
        popup->EnableMenuItem(UINT(itemPosition), MF_BYPOSITION | (bGray ? MF_GRAYED : MF_ENABLED));
    return 0;
}

int CTarveloDoc::TestLoadCurrentFile()
{
    // Playback stops as by Stop: afterwards no session is open and the transport shows it.
    if (m_hWaveOut)
        OnStop();
    // Whether the file loads is all the callers need: the header tells, with the loader's own
    // result and message, and Play reads the data.
    return CheckWaveFile(m_fileList.at(m_nCurrent), m_waveFormat);
}

void CTarveloDoc::UpdateDeviceMenus()
{
    if (m_fileList.isEmpty() || TestLoadCurrentFile() != 0) {
        SetMenuItemGrayed(TRUE, kHelpPopup, kDriverInformation);
        return;
    }
    SetMenuItemGrayed(FALSE, kHelpPopup, kDriverInformation);

    const CapabilityQuery caps(*this);
    if (!caps.Succeeded())
        return;
    for (const SettingItem& item : kSettingItems)
        SetMenuItemGrayed((m_pCaps->dwSupport & item.bit) ? FALSE : TRUE, kOptionsPopup, item.caption);
}
