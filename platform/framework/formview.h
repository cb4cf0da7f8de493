#pragma once
// A view laid out from a dialog template: its controls at their places, its buttons'
// commands routed through the view to the document, the frame and the application, and its
// controls' notifications to OnNotify. A pane smaller than the template scrolls over it.

#include "dc.h"
#include "view_window.h"

#include <QPointer>
#include <QScrollArea>

#include <map>

class CFormView : public CViewWindow<QScrollArea> {
public:
    explicit CFormView(UINT templateId);
    QWidget* GetDlgItem(UINT id) const;
    void SetDlgItemText(UINT id, const QString& text);
    // The scroll sizes: the template in pixels, in the font its controls are laid out with.
    CSize GetTotalSize() const;
    // The whole template: a splitter or a frame that asks its panes what they need gets the
    // form's full size, not a scroll area's guess.
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_form;  // the template's face, holding its controls
    // The controls found so far by id: a position timer asks for its slider twenty times a
    // second. A control deleted since is looked up afresh.
    mutable std::map<UINT, QPointer<QWidget>> m_items;
};
