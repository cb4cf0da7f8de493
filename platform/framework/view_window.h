#pragma once
// A view shown by one of Qt's scroll areas, as every pane is: the keys at the area and the
// mouse on its viewport, the client area, become the view's window messages.

#include "document.h"

class QEvent;

template <class ScrollArea>
class CViewWindow : public ScrollArea, public CView {
public:
    QWidget* GetWidget() override { return this; }

protected:
    bool event(QEvent* e) override
    {
        return WindowProc(e, Input::Keyboard, [this](QEvent* event) { return ScrollArea::event(event); });
    }
    bool viewportEvent(QEvent* e) override
    {
        return WindowProc(e, Input::Mouse, [this](QEvent* event) { return ScrollArea::viewportEvent(event); });
    }
};
