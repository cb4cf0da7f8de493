// How the document reaches its panes: the list and the panel through its own views, the
// tree through the main frame's outer splitter.

#include "player/tarvelo_doc.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"
#include "platform/framework/winapp.h"

namespace {

template <class Pane>
Pane* firstViewOf(const std::vector<CView*>& views)
{
    for (CView* view : views)
        if (auto* pane = dynamic_cast<Pane*>(view))
            return pane;
    return nullptr;
}

}  // namespace

CTarveloView* CTarveloDoc::FindFileListView() const
{
    return firstViewOf<CTarveloView>(GetViews());
}

CAudioControls* CTarveloDoc::FindTransportPanel() const
{
    return firstViewOf<CAudioControls>(GetViews());
}

QWidget* CTarveloDoc::FindDirectoryTree() const
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pMainWnd)
        return nullptr;
    auto* splitter = dynamic_cast<CSplitterWnd*>(app->m_pMainWnd->GetDlgItem(AFX_IDW_PANE_FIRST));
    return splitter ? splitter->GetPane(0, 0) : nullptr;
}

void CTarveloDoc::RedrawFileList()
{
    if (CTarveloView* list = FindFileListView())
        list->RedrawWindow();
}

void CTarveloDoc::RedrawAllViews()
{
    for (CView* view : GetViews())
        view->RedrawWindow();
}
