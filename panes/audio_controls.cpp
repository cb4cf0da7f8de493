#include "panes/audio_controls.h"

#include "panes/tarvelo_view.h"
#include "panes/virtual_keys.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

namespace {

constexpr UINT kPositionTimerId = 1;
constexpr UINT kPositionIntervalMs = 50;

// A trackbar's own page, until a page size is set: a fifth of its range, at least 1.
int trackbarPage(int min, int max)
{
    return qMax(1, (max - min) / 5);
}

struct KeyCommand {
    int virtualKey;
    void (CTarveloDoc::*command)();
};

constexpr KeyCommand kKeyCommands[] = {
    {VK_PRIOR, &CTarveloDoc::OnBackward},
    {VK_UP, &CTarveloDoc::OnBackward},
    {VK_NEXT, &CTarveloDoc::OnForward},
    {VK_DOWN, &CTarveloDoc::OnForward},
    {VK_RIGHT, &CTarveloDoc::OnPlay},
};

}  // namespace

CAudioControls::CAudioControls() : CFormView(IDD_AUDIOCONTROLS)
{
    setObjectName(QStringLiteral("transportPanel"));
    setFocusPolicy(Qt::StrongFocus);
    if (QSlider* slider = GetSlider()) {
        slider->setPageStep(trackbarPage(slider->minimum(), slider->maximum()));
        slider->installEventFilter(this);
        connect(slider, &QSlider::sliderReleased, this, [this] {
            m_bReleaseReported = true;
            OnReleasedCaptureSlider();
        });
    }
}

CAudioControls::~CAudioControls() = default;

CTarveloDoc* CAudioControls::GetDocument() const
{
    return dynamic_cast<CTarveloDoc*>(CView::GetDocument());
}

QSlider* CAudioControls::GetSlider() const
{
    return qobject_cast<QSlider*>(GetDlgItem(IDC_SLIDER));
}

void CAudioControls::SetPlayCaption(const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_PLAY)))
        button->setText(caption);
}

void CAudioControls::ShowPause()
{
    SetPlayCaption(QStringLiteral("Pause"));
}

void CAudioControls::ShowPlay()
{
    SetPlayCaption(QStringLiteral("Play"));
}

void CAudioControls::SetSliderRange(LONG min, LONG max)
{
    QSlider* slider = GetSlider();
    if (!slider)
        return;
    slider->setMinimum(int(min));
    slider->setMaximum(int(max));
    // The panel sets no page size, so a click in the channel moves the trackbar's own page.
    slider->setPageStep(trackbarPage(slider->minimum(), slider->maximum()));
}

void CAudioControls::SetSliderPos(LONG pos)
{
    // A position outside the range shows at its nearer end (-1, a failed read, at the start).
    if (QSlider* slider = GetSlider())
        slider->setValue(int(pos));
}

void CAudioControls::ResetSlider()
{
    KillTimer(m_nTimer);
    SetSliderPos(0);
}

void CAudioControls::StartTimer()
{
    m_nTimer = SetTimer(kPositionTimerId, kPositionIntervalMs);
}

void CAudioControls::OnTimer(UINT id)
{
    (void)id;
    CTarveloDoc* doc = GetDocument();
    QSlider* slider = GetSlider();
    if (!doc || !slider)
        return;
    const LONG pos = doc->GetPlayPosition();
    const LONG max = slider->maximum();
    // The device's word that the whole buffer has played ends the file too, should the
    // position stop short of the range (a length rounded down in two parts).
    const bool played = doc->m_waveHeader.dwFlags & WHDR_DONE;
    if (max > pos && !played) {
        // A thumb the user holds is theirs: its release is the seek.
        if (!m_bSliderHeld)
            SetSliderPos(pos);
        // The failure has been reported once. Reading again would report it again at every
        // tick, each report a message box of its own.
        if (pos == -1)
            KillTimer(m_nTimer);
        return;
    }
    KillTimer(m_nTimer);
    doc->OnStop();
    if (doc->m_bRepeat)
        doc->OnPlay();
}

void CAudioControls::OnReleasedCaptureSlider()
{
    KillTimer(m_nTimer);
    CTarveloDoc* doc = GetDocument();
    QSlider* slider = GetSlider();
    if (!doc || !slider)
        return;
    doc->m_dwPausePosition = DWORD(qMax(0, slider->value()));
    doc->Pause();
    doc->m_nLoaded = doc->m_nCurrent;
    if (CTarveloView* list = doc->FindFileListView())
        list->setFocus(Qt::OtherFocusReason);
}

void CAudioControls::OnKeyDown(int virtualKey)
{
    CTarveloDoc* doc = GetDocument();
    if (!doc)
        return;
    QWidget* tree = doc->FindDirectoryTree();
    if (virtualKey == VK_LEFT) {
        if (tree)
            tree->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (const KeyCommand& key : kKeyCommands) {
        if (key.virtualKey == virtualKey) {
            (doc->*key.command)();
            return;
        }
    }
}

void CAudioControls::keyPressEvent(QKeyEvent* event)
{
    if (const int virtualKey = virtualKeyOf(event->key()))
        OnKeyDown(virtualKey);
    CFormView::keyPressEvent(event);
}

bool CAudioControls::eventFilter(QObject* watched, QEvent* event)
{
    // A trackbar tells its parent whenever it lets the mouse go: after a drag of the thumb
    // (the slider reports that itself) and after a click in the channel that paged it.
    QSlider* slider = GetSlider();
    const bool leftButton = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched != slider || !leftButton)
        return CFormView::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_bSliderHeld = true;
        return CFormView::eventFilter(watched, event);
    }
    m_bSliderHeld = false;
    m_bReleaseReported = false;
    static_cast<QObject*>(slider)->event(event);
    if (!m_bReleaseReported)
        OnReleasedCaptureSlider();
    m_bReleaseReported = false;
    return true;
}
