#pragma once
// A template's controls as the platform's controls behave and are read: a trackbar holds the
// mouse from the press of the left button on it and tells its parent when it lets it go; its
// position and range, and a control's text, are set through the accessors below.

#include "resource_types.h"

#include <functional>

class QSlider;
class QString;
class QWidget;

// A trackbar has let the mouse go: after a drag of its thumb or a click in its channel.
inline constexpr UINT NM_RELEASEDCAPTURE = UINT(-16);

// Calls onNotify with the control's id and the code of every notification that one of the
// template's controls sends.
void connectDialogNotifications(QWidget* parent, const DialogTemplate& dialog,
                                const std::function<void(UINT id, UINT code)>& onNotify);

// The control that holds the mouse: a trackbar from the press of the left button on it until
// its release, or a view that took it (CView::SetCapture); null while none does.
QWidget* GetCapture();

// A template's trackbar, read and moved as the platform's slider control is: made from its
// widget, or bound to it later by DDX_Control. Unbound (or made from a widget that is none), it
// is false and does nothing. A trackbar's page follows its range: a fifth of it.
class CSliderCtrl {
public:
    CSliderCtrl() = default;
    explicit CSliderCtrl(QWidget* control);
    explicit operator bool() const { return m_slider != nullptr; }
    int GetPos() const;
    // A position outside the range shows at its nearer end.
    void SetPos(int pos);
    int GetRangeMax() const;
    void SetRangeMin(int min);
    void SetRangeMax(int max);
    // The redraw flag is kept for its callers: the slider repaints whenever it changes.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);

private:
    QSlider* m_slider = nullptr;
};

// The text of a button, a static text or an edit.
void setControlText(QWidget* control, const QString& text);
