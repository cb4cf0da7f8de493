#include "panes/dir_tree.h"

CDirTree::CDirTree()
{
    setObjectName(QStringLiteral("directoryTree"));
}

CDirTree::~CDirTree() = default;

void CDirTree::OnRenameDirectory() {}
