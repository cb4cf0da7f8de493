#pragma once
// The main window: menu bar, toolbar, status bar, and the panes: the directory tree on the
// left, the file list above the transport panel on the right.

#include "platform/framework/controlbars.h"
#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    CSplitterWnd m_wndOuterSplitter;
    CSplitterWnd m_wndInnerSplitter;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
