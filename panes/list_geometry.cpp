// Where the list's rows lie: which row a point hits, how many rows a page holds, and how a
// row is brought into view.

#include "panes/tarvelo_view.h"

void CTarveloView::EnsureVisible(int index)
{
    // Before the first initial update or the first paint there are no rows to place.
    if (m_nTopMargin < 1 || m_nRowHeight < 1)
        return;
    const int top = m_nRowHeight * index + m_nTopMargin;
    const CPoint position = GetScrollPosition();
    const int height = WindowSize().height();
    if (top >= position.y && position.y + height >= top + m_nRowHeight)
        return;
    ScrollToPosition(CPoint{0, top});
}

int CTarveloView::RowFromPoint(CPoint point) const
{
    // Before the first paint the rows have no height yet, and no point is on one.
    if (m_nRowHeight < 1)
        return -1;
    return (point.y + GetScrollPosition().y - m_nTopMargin) / m_nRowHeight;
}

int CTarveloView::GetRowsPerPage() const
{
    if (m_nRowHeight < 1)
        return 0;
    return WindowSize().height() / m_nRowHeight;
}

QString CTarveloView::FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}
