#include "platform/framework/frame.h"

CSplitterWnd::CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(QWidget* parent, int rows, int cols, UINT id)
{
    if (rows < 1 || cols < 1 || (rows > 1 && cols > 1) || !parent)
        return FALSE;
    m_rows = rows;
    m_cols = cols;
    setOrientation(rows > 1 ? Qt::Vertical : Qt::Horizontal);
    setChildrenCollapsible(false);
    setProperty("controlId", id);
    for (int i = 0; i < rows * cols; ++i)
        addWidget(new QWidget);  // a place holder until the pane is created
    return TRUE;
}

QWidget* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return nullptr;
    return widget(row * m_cols + col);
}

UINT CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return AFX_IDW_PANE_FIRST + UINT(row) * 16 + UINT(col);
}
