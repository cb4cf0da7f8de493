#pragma once
// The transport panel: the bottom pane on the right, a form on dialog 150 with the position
// slider and the five transport buttons. The buttons' commands go to the document; the
// document drives the captions, the slider and the timer through the operations below.

#include "platform/framework/controls.h"
#include "platform/framework/formview.h"

class CTarveloDoc;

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
    BOOL OnNotify(UINT id, UINT code) override;
    void OnReleasedCaptureSlider();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // The id SetTimer gave the position timer; every kill of the timer uses it.
    UINT m_nTimer = 0;

private:
    CSliderCtrl GetSliderCtrl() const;
};
