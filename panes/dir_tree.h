#pragma once
// The directory tree: the left pane, the drives and their directories.

#include "platform/framework/treeview.h"

class CDirTree : public CTreeView {
public:
    CDirTree();
    ~CDirTree() override;
};
