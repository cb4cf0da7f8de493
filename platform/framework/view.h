#pragma once
// A view of a document: a mixin beside the Qt widget that shows it, so that each pane can be
// the widget it really is (a scroll area, a tree, a form).

#include "wnd.h"

#include <QString>

#include <map>

class QTimer;
class QWidget;
class CDC;
class CDocument;
class CPrintInfo;

class CView : public CWnd {
public:
    virtual ~CView();  // leaves its document's view list
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate() {}
    // Before the view's window is made: the style may be changed; FALSE makes no window.
    virtual BOOL PreCreateWindow(CREATESTRUCT&) { return TRUE; }
    // The widget that shows this view.
    virtual QWidget* GetWidget() = 0;
    // Invalidate, erase and repaint at once.
    void RedrawWindow();
    // The drawing goes stale: it is repainted at the next paint, one paint for however many
    // invalidations come before it.
    void Invalidate();
    // The widget the drawing appears on (a scroll view's viewport); the view's widget itself
    // unless a view draws on a child.
    virtual QWidget* GetPaintSurface() { return GetWidget(); }

    // Drawing, for the screen and for the printer alike.
    virtual void OnDraw(CDC*) {}
    // Printing: the framework's print dialog (OnFilePrint), the default printer without a
    // dialog (OnFilePrintDirect) and the print preview (OnFilePrintPreview), each drawing the
    // pages through OnPrint, which calls OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // Points of the client area (GetPaintSurface) on the screen; unchanged while the view has
    // no surface.
    void ClientToScreen(CPoint& point);
    void ClientToScreen(CPoint* point);
    void ClientToScreen(CRect* rect);
    // The mouse goes to this view, wherever it is, until ReleaseCapture.
    void SetCapture();
    static void ReleaseCapture();
    // A message box owned by this view's window; an empty caption reads "Error".
    int MessageBox(const QString& text, const QString& caption = QString(), UINT type = 0);

    // Window timers: OnTimer(id) every elapse milliseconds until KillTimer(id). Setting an
    // id again restarts it with the new interval. Returns id (0 when it is 0).
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);
    // Between its SetTimer and its KillTimer.
    bool IsTimerSet(UINT id) const { return m_timers.contains(id); }
    virtual void OnTimer(UINT) {}

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
    std::map<UINT, QTimer*> m_timers;
};
