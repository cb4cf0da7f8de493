#include "platform/framework/scrollview.h"

#include <QPainter>
#include <QScrollBar>

CScrollView::CScrollView()
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void CScrollView::SetScrollSizes(int, CSize total, CSize page, CSize line)
{
    m_scaleToFit = false;
    m_total = total;
    m_page = page == sizeDefault ? CSize{total.cx / 10, total.cy / 10} : page;
    m_line = line == sizeDefault ? CSize{m_page.cx / 10, m_page.cy / 10} : line;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateBars();
}

void CScrollView::SetScaleToFitSize(CSize total)
{
    m_scaleToFit = true;
    m_total = total;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    viewport()->update();
}

CPoint CScrollView::GetScrollPosition() const
{
    return CPoint{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CScrollView::ScrollToPosition(CPoint position)
{
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

BOOL CScrollView::OnMouseWheel(UINT, short, CPoint)
{
    // Inside a splitter the platform's scroll view leaves the wheel to its pane, and Qt's
    // scroll area would move by line steps of its own as well.
    return FALSE;
}

BOOL CScrollView::OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt)
{
    return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
}

void CScrollView::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void CScrollView::updateBars()
{
    if (m_scaleToFit)
        return;
    const QSize visible = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, qMax(0, m_total.cx - visible.width()));
    v->setRange(0, qMax(0, m_total.cy - visible.height()));
    h->setPageStep(qMax(1, m_page.cx));
    v->setPageStep(qMax(1, m_page.cy));
    h->setSingleStep(qMax(1, m_line.cx));
    v->setSingleStep(qMax(1, m_line.cy));
    viewport()->update();
}

void CScrollView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    CDC dc(&painter);
    if (m_scaleToFit && m_total.cx > 0 && m_total.cy > 0) {
        painter.scale(double(viewport()->width()) / m_total.cx, double(viewport()->height()) / m_total.cy);
    } else {
        const CPoint position = GetScrollPosition();
        dc.SetViewportOrg(-position.x, -position.y);
    }
    OnDraw(&dc);
}

void CScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
}

void CScrollView::scrollContentsBy(int, int)
{
    viewport()->update();
}
