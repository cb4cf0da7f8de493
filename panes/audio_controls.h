#pragma once
// The transport panel: the bottom pane on the right, a form on dialog 150 with the position
// slider and the five transport buttons. The buttons' commands go to the document; the
// document drives the captions, the slider and the timer through the operations below.

#include "platform/framework/formview.h"

class CTarveloDoc;
class QSlider;

class CAudioControls : public CFormView {
public:
    CAudioControls();
    ~CAudioControls() override;

    CTarveloDoc* GetDocument() const;

    // What the document drives: the Play button's caption, the slider (in milliseconds) and
    // the position timer.
    void ShowPause();
    void ShowPlay();
    void SetSliderRange(LONG min, LONG max);
    void SetSliderPos(LONG pos);
    void ResetSlider();
    void StartTimer();

    void OnTimer(UINT id) override;
    void OnReleasedCaptureSlider();
    void OnKeyDown(int virtualKey);

    // The id SetTimer gave the position timer; every kill of the timer uses it.
    UINT m_nTimer = 0;

    QSlider* GetSlider() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetPlayCaption(const QString& caption);
    // Set when the slider reports a drag's release itself, so that the mouse release that
    // caused it does not seek a second time.
    bool m_bReleaseReported = false;
    // The left button is down on the slider (on its thumb or in its channel) and not yet let go.
    bool m_bSliderHeld = false;
};
