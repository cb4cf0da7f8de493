#pragma once
// A view that draws its content itself and scrolls it: the content's size, the scroll
// position, and drawing through OnDraw with the scroll offset applied.

#include "dc.h"
#include "view_window.h"

#include <QAbstractScrollArea>

inline constexpr int MM_TEXT = 1;

class CScrollView : public CViewWindow<QAbstractScrollArea> {
public:
    CScrollView();
    QWidget* GetPaintSurface() override { return viewport(); }

    // sizeDefault for page or line: a tenth of the total, and a tenth of a page.
    static constexpr CSize sizeDefault{0, 0};
    void SetScrollSizes(int mapMode, CSize total, CSize page = sizeDefault, CSize line = sizeDefault);
    // Until the first SetScrollSizes: no scroll bars, the content scaled to the window.
    void SetScaleToFitSize(CSize total);
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const;
    // Clamped to the scroll range.
    void ScrollToPosition(CPoint position);

    // Scroll nothing: the pane's own handlers move the view.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt) override;

protected:
    // The keys are the pane's own: they scroll nothing by themselves.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateBars();
    CSize m_total;
    CSize m_page;
    CSize m_line;
    bool m_scaleToFit = false;
};
