#pragma once
// A view that is a tree control: items with labels the user may edit in place.

#include "view_window.h"

#include <QTreeWidget>

class CTreeView : public CViewWindow<QTreeWidget> {
public:
    CTreeView();
    QTreeWidget& GetTreeCtrl() { return *this; }
};
