// Play, pause, resume, stop and repeat, and the two captions that follow the play state: the
// panel's button and the menu bar's item. A resume never restarts the paused device: it
// reloads the file from the pause position into a new session, so every start, resume and
// seek goes through the one load path.

#include "player/tarvelo_doc.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/truncate.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/winapp.h"
#include "res/resource_ids.h"

#include <algorithm>

namespace {

const QString kPlayPopup = QStringLiteral("&Play");
const QString kPlayCaption = QStringLiteral("&Play");
const QString kPauseCaption = QStringLiteral("&Pause");
const QString kRepeatCaption = QStringLiteral("&Repeat");
// What StartSession gives where no sound output could be opened.
constexpr int kNoOutput = -2;

// The popup "&Play" of the main window's menu bar, or null.
CMenu* playPopup()
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    CMenu* bar = app->m_pMainWnd->GetMenu();
    const int position = CTarveloDoc::FindMenuPosition(bar, kPlayPopup);
    return position < 0 ? nullptr : bar->GetSubMenu(position);
}

// The transport item keeps command 144 under either caption; only its text changes.
int relabelTransportItem(const QString& from, const QString& to)
{
    CMenu* popup = playPopup();
    if (!popup)
        return -1;
    const int item = CTarveloDoc::FindMenuPosition(popup, from);
    if (item >= 0) {
        popup->RemoveMenu(UINT(item), MF_BYPOSITION);
        popup->InsertMenu(UINT(item), MF_BYPOSITION | MF_STRING, ID_PLAY_PLAY, to);
    }
    return 0;
}

void stopPositionTimer(CAudioControls* panel)
{
    if (panel)
        panel->KillTimer(panel->m_nTimer);
}

void focusFileList(CTarveloView* list)
{
    if (list)
        list->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void CTarveloDoc::OnPlay()
{
    CTarveloView* list = FindFileListView();
    CAudioControls* panel = FindTransportPanel();

    if (m_nLoaded == m_nCurrent && !m_bPaused) {
        Pause();
        // Without a session (a start that failed) there is no position to ask a device for,
        // and a position that cannot be read has been reported: the previous pause position
        // stands. Either way a later resume must ask for a start inside the data.
        const LONG position = m_hWaveOut ? GetPlayPosition() : -1;
        if (position >= 0)
            m_dwPausePosition = DWORD(position);
        m_dwPausePosition = std::min<DWORD>(m_dwPausePosition, DWORD(std::max<LONG>(m_nLengthMs, 0)));
    } else {
        const bool fromStart = m_nLoaded != m_nCurrent;
        SetMenuToPause();
        if (panel)
            panel->ShowPause();
        const int started = LoadCurrentFile(fromStart ? TRUE : FALSE) == 0 ? StartSession() : -1;
        if (started == 0 && panel)
            panel->StartTimer();
        // A failed load or start leaves the captions at Pause, so the next Play takes the
        // pause branch. Without any sound output (the sound server is gone) that would make
        // the user press Play twice once it is back: the file is shown stopped at the place
        // it was to start from, and the next Play starts it there.
        m_bPaused = started == kNoOutput ? TRUE : FALSE;
        m_nLoaded = m_nCurrent;
        if (started == kNoOutput) {
            SetMenuToPlay();
            if (panel)
                panel->ShowPlay();
        }
    }
    focusFileList(list);
}

void CTarveloDoc::Pause()
{
    CAudioControls* panel = FindTransportPanel();
    if (panel)
        panel->ShowPlay();
    // The slider keeps its place.
    stopPositionTimer(panel);
    SetMenuToPlay();
    if (m_hWaveOut && ReportWaveError(waveOutPause(m_hWaveOut)))
        return;
    m_bPaused = TRUE;
}

void CTarveloDoc::OnStop()
{
    CAudioControls* panel = FindTransportPanel();
    if (panel)
        panel->ShowPlay();
    stopPositionTimer(panel);
    SetMenuToPlay();
    CloseOpenSession();
    // m_nLoaded stays: the next Play of this entry resumes from 0, keeping the slider's range.
    m_bPaused = TRUE;
    if (panel)
        panel->ResetSlider();
    m_dwPausePosition = 0;
    focusFileList(FindFileListView());
}

int CTarveloDoc::LoadCurrentFile(BOOL bFromStart)
{
    int result = -1;
    CAudioControls* panel = FindTransportPanel();
    if (!m_fileList.isEmpty()) {
        CloseOpenSession();
        const QString path = m_fileList.at(m_nCurrent);
        LONG start = 0;
        if (bFromStart) {
            m_dwPausePosition = 0;
            if (panel)
                panel->ResetSlider();
        } else {
            start = LONG(std::min<DWORD>(m_dwPausePosition, DWORD(INT32_MAX)));
        }
        if (LoadWaveFile(path, m_waveFormat, m_waveHeader, start) == 0) {
            // The range and the length belong to the whole file, not to the buffer from the
            // pause position on: a resume keeps them, unless they were set from another file
            // (a new selection, a seek before the first start, or the file rewritten since),
            // whose end is not this one's.
            if (bFromStart || path != m_strLengthFile || m_nDataBytes != m_nLengthDataBytes) {
                m_nLengthMs = truncateToInt32(double(m_nDataBytes) / m_waveFormat.nAvgBytesPerSec * 1000.0);
                m_strLengthFile = path;
                m_nLengthDataBytes = m_nDataBytes;
                if (panel)
                    panel->SetSliderRange(0, m_nLengthMs);
            }
            result = 0;
        }
    }
    if (CTarveloView* list = FindFileListView())
        list->EnsureVisible(m_nCurrent);
    return result;
}

int CTarveloDoc::SetMenuToPause()
{
    return relabelTransportItem(kPlayCaption, kPauseCaption);
}

int CTarveloDoc::SetMenuToPlay()
{
    return relabelTransportItem(kPauseCaption, kPlayCaption);
}

void CTarveloDoc::OnRepeat()
{
    CMenu* popup = playPopup();
    const int item = CTarveloDoc::FindMenuPosition(popup, kRepeatCaption);
    if (item < 0)
        return;
    // The check mark, not the field, decides which way the toggle goes.
    const bool checked = popup->GetMenuState(UINT(item), MF_BYPOSITION) & MF_CHECKED;
    m_bRepeat = checked ? FALSE : TRUE;
    popup->CheckMenuItem(UINT(item), MF_BYPOSITION | (checked ? MF_UNCHECKED : MF_CHECKED));
}
