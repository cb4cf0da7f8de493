#pragma once
// The main frame window and the static splitter that divides it into panes.

#include "cmdtarget.h"
#include "menu.h"
#include "wnd.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

class QKeyEvent;
class QMenu;
class QTimer;
class CDocument;
class CView;
class CToolBar;
class CStatusBar;

// What a frame needs to make its views: the document they show and the view class of the
// document template.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    std::function<CView*()> m_pNewViewClass;
};

class CFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CFrameWnd();
    ~CFrameWnd() override;
    // The child window with that control id (AFX_IDW_PANE_FIRST: the splitter of the client area).
    QWidget* GetDlgItem(UINT id) const;

    // Builds the frame from resource resourceId (menu bar, accelerators, icon, title), then
    // PreCreateWindow and OnCreate. FALSE when OnCreate fails.
    BOOL LoadFrame(UINT resourceId, CCreateContext* context);
    virtual BOOL PreCreateWindow(CREATESTRUCT&) { return TRUE; }
    // Runs OnCreateClient; -1 on failure.
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    // The client area at this moment: the window without its menu bar, bars and decorations.
    QRect GetClientRect() const;

    // The frame's own commands: the bars' visibility and the pane switching.
    bool OnCmdMsg(UINT nID, bool run) override;
    // A command from a menu, the toolbar, an accelerator or an owned popup: the active
    // view, its document, this frame, then the application. True when someone handled it.
    bool RouteCommand(UINT nID, bool run = true);
    // The same route starting at a given view (a form's own buttons start at the form).
    bool RouteCommandFrom(CView* view, UINT nID, bool run = true);

    CMenu* GetMenu();
    CView* GetActiveView() const { return m_activeWidget ? m_pActiveView : nullptr; }
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const { return m_pDocument; }
    // Every view of the document sees its initial update; then the title follows the document.
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    virtual void OnUpdateFrameTitle();
    void SetWindowText(const QString& text) { setWindowTitle(text); }
    QString GetWindowText() const { return windowTitle(); }

    // Focus to the next (or previous) pane, in the order the splitters hold them.
    void ActivateNextPane(bool previous);
    // The views, in pane order.
    std::vector<CView*> PaneViews() const;

    // Docking of the toolbar: any side or floating.
    void EnableDocking(DWORD alignment);
    void DockControlBar(CToolBar* bar);
    // The first line of a command's prompt string (empty for the player's own commands).
    QString GetMessageString(UINT nID) const;
    void SetMessageText(const QString& text);
    // Enables each toolbar button whose command someone on the route handles.
    void UpdateToolBarStates();
    // What the idle time refreshes: the toolbar buttons and the lock-key indicators.
    void OnIdleUpdate();
    // Stops following focus, keys and idle time: the frame is about to be destroyed.
    void DetachFromApplication();

    // With automatic enabling, a popup's items are enabled when it opens exactly where a
    // handler answers; with it off, items keep the states the system gives them.
    BOOL m_bAutoMenuEnable = TRUE;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* now);
    void connectMenu(QMenu* menu);
    bool handleAccelerator(QKeyEvent* key);
    QWidget* ClientWidget() const;

    UINT m_nIDResource = 0;
    CCreateContext* m_pCreateContext = nullptr;  // while the frame is being created
    CDocument* m_pDocument = nullptr;
    CView* m_pActiveView = nullptr;
    QPointer<QWidget> m_activeWidget;  // the active view's widget: null once it is gone
    std::unique_ptr<CMenu> m_menu;
    bool m_menuShowing = false;
    QTimer* m_idleTimer = nullptr;
    QMetaObject::Connection m_focusConnection;
};
