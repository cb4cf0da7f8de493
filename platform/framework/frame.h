#pragma once
// The main frame window and the static splitter that divides it into panes.

#include "cmdtarget.h"
#include "menu.h"
#include "wnd.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSplitter>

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

// A splitter of fixed rows and columns whose panes are addressed by row and column.
class CSplitterWnd : public QSplitter {
public:
    CSplitterWnd();
    // parent: the frame (the splitter becomes its client) or a splitter whose pane id is id.
    BOOL CreateStatic(QWidget* parent, int rows, int cols, UINT id);
    void SetBorder(bool border);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    // The pane at (row, col), or null.
    QWidget* GetPane(int row, int col) const;
    UINT IdFromRowCol(int row, int col) const;

    // Creates the view, joins it to the context's document and makes it pane (row, col).
    BOOL CreateView(int row, int col, CView* view, QSize idealSize, CCreateContext* context);
    // Ideal sizes in pixels: the pane starts at this size; the last one takes what is left.
    // No pane gets less than its minimum. Where the last one would get less than it asks
    // (its size hint, at least its minimum), the others give way, the nearest first, down
    // to their own minimums; they take their ideal sizes back when there is room again.
    void SetRowInfo(int row, int idealHeight, int minHeight);
    void SetColumnInfo(int col, int idealWidth, int minWidth);
    void GetRowInfo(int row, int& idealHeight, int& minHeight) const;
    void GetColumnInfo(int col, int& idealWidth, int& minWidth) const;
    void RecalcLayout();
    // The split bar takes the keyboard: the arrow keys move it, Enter keeps the place,
    // Escape puts it back.
    void DoKeyboardSplit();
    // The sizes the panes have now become their ideal sizes: a split bar was moved.
    void KeepPaneSizes();

    // The panes' own asks along the splitter, its split bars and its border.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetPane(int row, int col, QWidget* pane);
    int Along(QSize size) const;
    // The least a pane may be given: its minimum size where one is set, else its minimum hint.
    int LeastOf(int index) const;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<int> m_ideal;
    std::vector<int> m_min;
    QPointer<QObject> m_keyboardSplit;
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
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs)
    {
        (void)cs;
        return TRUE;
    }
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
