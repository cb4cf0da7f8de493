#pragma once
// The transport panel: the bottom pane on the right, a form on dialog 150 with the position
// slider and the five transport buttons. The buttons' commands go to the document; the
// document drives the captions, the slider and the timer through the operations below.

#include "platform/framework/controls.h"
#include "platform/framework/formview.h"

#include <functional>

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
    // What the panel shows: a file plays while the position timer runs; the thumb's place.
    bool IsPlaying() const;
    LONG GetSliderPos() const;

    // Called after each of the operations above that the document drives, but SetSliderPos:
    // every change of the play state or the current entry passes through one of them (Forward
    // and a new selection stop through OnStop), while a tick of the timer that only moves the
    // thumb passes through SetSliderPos alone and costs the watcher nothing.
    void SetTransportWatcher(std::function<void()> watcher);

    void OnTimer(UINT id) override;
    BOOL OnNotify(UINT id, UINT code) override;
    void OnReleasedCaptureSlider();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // The id SetTimer gave the position timer; every kill of the timer uses it.
    UINT m_nTimer = 0;

private:
    CSliderCtrl GetSliderCtrl() const;
    void TransportShown();

    std::function<void()> m_transportWatcher;
};
