#include "platform/framework/controls.h"

#include "platform/framework/dialog_template.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSlider>

#include <utility>

namespace {

QPointer<QWidget>& capture()
{
    static QPointer<QWidget> control;
    return control;
}

// A trackbar tells its parent whenever it lets the mouse go: after a drag of the thumb, which
// the slider reports itself (also when the thumb is let go by other means than the mouse),
// and after a click in the channel that paged it; once for each release.
class ReleasedCaptureNotifier : public QObject {
public:
    ReleasedCaptureNotifier(QSlider* slider, std::function<void()> notify)
        : QObject(slider), m_slider(slider), m_notify(std::move(notify))
    {
        slider->installEventFilter(this);
        connect(slider, &QSlider::sliderReleased, this, [this] {
            m_bReleaseReported = true;
            m_notify();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool leftButton =
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (watched != m_slider || !leftButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            capture() = m_slider;
            return false;
        }
        if (capture() == m_slider)
            capture() = nullptr;
        // The slider takes the release first, so that the position is the released one.
        m_bReleaseReported = false;
        static_cast<QObject*>(m_slider)->event(event);
        if (!m_bReleaseReported)
            m_notify();
        m_bReleaseReported = false;
        return true;
    }

private:
    QSlider* m_slider;
    std::function<void()> m_notify;
    // Set when the slider reports a drag's release itself, so that the mouse release that
    // caused it does not notify a second time.
    bool m_bReleaseReported = false;
};

}  // namespace

void connectDialogNotifications(QWidget* parent, const DialogTemplate& dialog,
                                const std::function<void(UINT id, UINT code)>& onNotify)
{
    for (const DialogControl& control : dialog.controls) {
        auto* slider = qobject_cast<QSlider*>(findDialogItem(parent, control.id));
        if (!slider)
            continue;
        const UINT id = control.id;
        new ReleasedCaptureNotifier(slider, [onNotify, id] { onNotify(id, NM_RELEASEDCAPTURE); });
    }
}

QWidget* GetCapture()
{
    return capture() ? capture().data() : QWidget::mouseGrabber();
}

CSliderCtrl::CSliderCtrl(QWidget* control) : m_slider(qobject_cast<QSlider*>(control)) {}

int CSliderCtrl::GetPos() const
{
    return m_slider ? m_slider->value() : 0;
}

void CSliderCtrl::SetPos(int pos)
{
    if (m_slider)
        m_slider->setValue(pos);
}

int CSliderCtrl::GetRangeMax() const
{
    return m_slider ? m_slider->maximum() : 0;
}

void CSliderCtrl::SetRangeMin(int min)
{
    if (m_slider)
        m_slider->setMinimum(min);
}

void CSliderCtrl::SetRangeMax(int max)
{
    if (m_slider)
        m_slider->setMaximum(max);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    if (m_slider)
        m_slider->setRange(nMin, nMax);
}

void setControlText(QWidget* control, const QString& text)
{
    // Buttons, static texts and edits each have the property; other controls show no text.
    if (control && control->metaObject()->indexOfProperty("text") >= 0)
        control->setProperty("text", text);
}
