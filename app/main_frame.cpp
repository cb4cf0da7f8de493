#include "app/main_frame.h"

#include "panes/audio_controls.h"
#include "panes/dir_tree.h"
#include "panes/tarvelo_view.h"
#include "res/resource_ids.h"

#include <QScrollBar>

#include <memory>

namespace {

constexpr UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

// What the list's ideal height leaves, besides the panel's row, for the bars still to come.
constexpr int kBarsAllowance = 90;
constexpr int kTreeWidth = 300;
// The least the tree keeps when the window is too narrow for it and the whole panel: the
// panel's buttons come first (at a device pixel ratio of 2 a 1280-pixel screen leaves the
// tree only this much).
constexpr int kTreeLeast = 16;
constexpr int kUnusedExtent = 100;  // the width of a one-column row, the height of a one-row column

}  // namespace

CMainFrame::CMainFrame()
{
    m_bAutoMenuEnable = FALSE;
}

CMainFrame::~CMainFrame()
{
    DetachFromApplication();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, int(std::size(indicators))))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The panel's row is its template's height in the font its controls are laid out with.
    // When the window shrinks the list gives way first: the panel keeps that height and
    // room for the scroll bar that a pane narrower than the template needs.
    auto panel = std::make_unique<CAudioControls>();
    const int panelHeight = panel->GetTotalSize().cy;
    const int panelMinimum = panelHeight + panel->horizontalScrollBar()->sizeHint().height();
    const int listHeight = GetClientRect().height() - panelHeight - kBarsAllowance;
    if (!m_wndOuterSplitter.CreateStatic(this, 1, 2, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndInnerSplitter.CreateStatic(&m_wndOuterSplitter, 2, 1, m_wndOuterSplitter.IdFromRowCol(0, 1)))
        return FALSE;
    m_wndInnerSplitter.SetBorder(true);
    if (!m_wndInnerSplitter.CreateView(0, 0, new CTarveloView, QSize(kUnusedExtent, listHeight), pContext))
        return FALSE;
    if (!m_wndInnerSplitter.CreateView(1, 0, panel.get(), QSize(kUnusedExtent, panelHeight), pContext))
        return FALSE;
    panel.release();  // the splitter holds it now
    m_wndInnerSplitter.SetRowInfo(1, panelHeight, panelMinimum);
    if (!m_wndOuterSplitter.CreateView(0, 0, new CDirTree, QSize(kTreeWidth, kUnusedExtent), pContext))
        return FALSE;
    m_wndOuterSplitter.SetColumnInfo(0, kTreeWidth, kTreeLeast);
    return TRUE;
}
