#pragma once
// A view that is a tree control (see treectrl.h for the control and what it reports). Its
// own processing of the mouse is the platform's tree control's: a click selects on the
// release, unless the button moved far enough to begin a drag; a click on the label of the
// selected item opens the label for editing (TVS_EDITLABELS) once the double-click time has
// passed without a second click; a double-click reports NM_DBLCLK and then toggles the item;
// the right button selects nothing. The buttons and lines follow the style bits. A tree
// deeper or wider than the pane scrolls sideways, and an item scrolled into view is brought
// in across as well as down.

#include "treectrl.h"
#include "view_window.h"

#include <QTimer>
#include <QTreeWidget>

#include <optional>

class CTreeView : public CViewWindow<QTreeWidget> {
public:
    CTreeView();
    ~CTreeView() override;
    CTreeCtrl& GetTreeCtrl() { return m_treeCtrl; }
    QWidget* GetPaintSurface() override { return viewport(); }
    // Down and across, as far as the item needs.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void OnStyleChanged(DWORD oldStyle) override;

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void updateGeometries() override;

private:
    class LabelDelegate;
    // A press of the left button on an item, until it is a click or a drag.
    struct Press {
        HTREEITEM item;
        QPoint point;
        bool onSelectedLabel;
    };

    CTreeCtrl m_treeCtrl;
    LabelDelegate* m_delegate;
    std::optional<Press> m_press;
    bool m_bPressPassedOn = false;  // Qt's own press: on a button, or on no item
    QTimer m_editTimer;
    HTREEITEM m_hEditPending = nullptr;
    bool m_bSizingColumn = false;
};
