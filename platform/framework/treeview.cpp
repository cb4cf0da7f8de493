#include "platform/framework/treeview.h"

CTreeView::CTreeView()
{
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    // Labels are edited only when the view asks for it, as a tree control with label editing does.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}
