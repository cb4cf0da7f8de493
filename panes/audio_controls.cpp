#include "panes/audio_controls.h"

#include "panes/tarvelo_view.h"
#include "platform/framework/virtual_keys.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

namespace {

constexpr UINT kPositionTimerId = 1;
constexpr UINT kPositionIntervalMs = 50;

constexpr NotifyEntry<CAudioControls> kNotifications[] = {
    {NM_RELEASEDCAPTURE, IDC_SLIDER, &CAudioControls::OnReleasedCaptureSlider},
};

struct KeyCommand {
    UINT virtualKey;
    void (CTarveloDoc::*command)();
};

constexpr KeyCommand kKeyCommands[] = {
    {VK_PRIOR, &CTarveloDoc::OnBackward}, {VK_UP, &CTarveloDoc::OnBackward}, {VK_NEXT, &CTarveloDoc::OnForward},
    {VK_DOWN, &CTarveloDoc::OnForward},   {VK_RIGHT, &CTarveloDoc::OnPlay},
};

}  // namespace

CAudioControls::CAudioControls() : CFormView(IDD_AUDIOCONTROLS)
{
    setObjectName(QStringLiteral("transportPanel"));
    setFocusPolicy(Qt::StrongFocus);
}

CAudioControls::~CAudioControls() = default;

CTarveloDoc* CAudioControls::GetDocument() const
{
    return dynamic_cast<CTarveloDoc*>(CView::GetDocument());
}

CSliderCtrl CAudioControls::GetSliderCtrl() const
{
    return CSliderCtrl(GetDlgItem(IDC_SLIDER));
}

void CAudioControls::SetTransportWatcher(std::function<void()> watcher)
{
    m_transportWatcher = std::move(watcher);
}

void CAudioControls::TransportShown()
{
    if (m_transportWatcher)
        m_transportWatcher();
}

bool CAudioControls::IsPlaying() const
{
    return IsTimerSet(m_nTimer);
}

LONG CAudioControls::GetSliderPos() const
{
    const CSliderCtrl slider = GetSliderCtrl();
    return slider ? LONG(slider.GetPos()) : 0;
}

void CAudioControls::ShowPause()
{
    SetDlgItemText(IDC_PLAY, QStringLiteral("Pause"));
    TransportShown();
}

void CAudioControls::ShowPlay()
{
    SetDlgItemText(IDC_PLAY, QStringLiteral("Play"));
    TransportShown();
}

void CAudioControls::SetSliderRange(LONG min, LONG max)
{
    // The panel sets no page size, so a click in the channel moves the trackbar's own page.
    CSliderCtrl slider = GetSliderCtrl();
    slider.SetRangeMin(int(min));
    slider.SetRangeMax(int(max));
    TransportShown();
}

void CAudioControls::SetSliderPos(LONG pos)
{
    // A position outside the range shows at its nearer end (-1, a failed read, at the start).
    GetSliderCtrl().SetPos(int(pos));
}

void CAudioControls::ResetSlider()
{
    KillTimer(m_nTimer);
    SetSliderPos(0);
    TransportShown();
}

void CAudioControls::StartTimer()
{
    m_nTimer = SetTimer(kPositionTimerId, kPositionIntervalMs);
    TransportShown();
}

void CAudioControls::OnTimer(UINT)
{
    CTarveloDoc* doc = GetDocument();
    // Looked up once a tick: twenty ticks a second must cost next to nothing. Moving the
    // slider by less than a pixel of its thumb paints nothing (the trackbar sees to that).
    QWidget* const control = GetDlgItem(IDC_SLIDER);
    CSliderCtrl slider(control);
    if (!doc || !slider)
        return;
    // A lost output plays no more of the buffer: the file is stopped before the box that says
    // so, which then shows beside the stopped panel, and the next Play starts a session on
    // whatever output is there by then.
    if (doc->OutputLost()) {
        KillTimer(m_nTimer);
        doc->OnStop();
        doc->ReportWaveError(WAVERR_OUTPUTLOST);
        return;
    }
    const LONG pos = doc->GetPlayPosition();
    const LONG max = slider.GetRangeMax();
    // The device's word that the whole buffer has played ends the file too, should the
    // position stop short of the range (a length rounded down in two parts).
    const bool played = doc->m_waveHeader.dwFlags & WHDR_DONE;
    if (max > pos && !played) {
        // A thumb the user holds is theirs: its release is the seek.
        if (GetCapture() != control)
            slider.SetPos(int(pos));
        // The failure has been reported once. Reading again would report it again at every
        // tick, each report a message box of its own.
        if (pos == -1) {
            KillTimer(m_nTimer);
            TransportShown();
        }
        return;
    }
    KillTimer(m_nTimer);
    if (doc->StopAtEndOfData() == 0 && doc->m_bRepeat)
        doc->OnPlay();
}

BOOL CAudioControls::OnNotify(UINT id, UINT code)
{
    return dispatchNotify<CAudioControls>(*this, kNotifications, id, code);
}

void CAudioControls::OnReleasedCaptureSlider()
{
    KillTimer(m_nTimer);
    CTarveloDoc* doc = GetDocument();
    const CSliderCtrl slider = GetSliderCtrl();
    if (!doc || !slider)
        return;
    doc->m_dwPausePosition = DWORD(qMax(0, slider.GetPos()));
    doc->Pause();
    doc->m_nLoaded = doc->m_nCurrent;
    if (CTarveloView* list = doc->FindFileListView())
        list->setFocus(Qt::OtherFocusReason);
}

void CAudioControls::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CTarveloDoc* doc = GetDocument()) {
        QWidget* tree = doc->FindDirectoryTree();
        if (nChar == VK_LEFT && tree)
            tree->setFocus(Qt::OtherFocusReason);
        for (const KeyCommand& key : kKeyCommands) {
            if (key.virtualKey == nChar) {
                (doc->*key.command)();
                break;
            }
        }
    }
    // After its action the key goes on to the form's own handling.
    CFormView::OnKeyDown(nChar, nRepCnt, nFlags);
}
