#pragma once
// The directory tree: the left pane, the drives and their directories.

#include "platform/framework/treeview.h"

class CDirTree : public CTreeView {
public:
    CDirTree();
    ~CDirTree() override;

    // Renames the selected directory in place; the file list hands its rename here while the
    // tree has the focus.
    void OnRenameDirectory();
};
