// Where the directory tree hands a rename to the file list when the list holds the focus.
// The list's in-place rename is not built yet: until it is, the hand-over opens nothing.

#include "panes/tarvelo_view.h"

void CTarveloView::OnRename() {}
