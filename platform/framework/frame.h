#pragma once
// The main frame window and the static splitter that divides it into panes.

#include "cmdtarget.h"

#include <QMainWindow>
#include <QSplitter>

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// A splitter of fixed rows and columns whose panes are addressed by row and column.
class CSplitterWnd : public QSplitter {
public:
    CSplitterWnd();
    BOOL CreateStatic(QWidget* parent, int rows, int cols, UINT id);
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    // The pane at (row, col), or null.
    QWidget* GetPane(int row, int col) const;
    UINT IdFromRowCol(int row, int col) const;

private:
    int m_rows = 0;
    int m_cols = 0;
};

class CFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CFrameWnd();
    ~CFrameWnd() override;
    // The child window with that control id (AFX_IDW_PANE_FIRST: the splitter of the client area).
    QWidget* GetDlgItem(UINT id) const;
};
