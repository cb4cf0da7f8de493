#pragma once
// A view that is a tree control: items with labels the user may edit in place.

#include "document.h"

#include <QTreeWidget>

class CTreeView : public QTreeWidget, public CView {
public:
    CTreeView();
    QWidget* GetWidget() override { return this; }
    QTreeWidget& GetTreeCtrl() { return *this; }
};
