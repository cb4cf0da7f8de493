#pragma once
// The frame's splitters: the panes of the main window in fixed rows and columns.

#include "wintypes.h"

#include <QPointer>
#include <QSize>
#include <QSplitter>

#include <vector>

class QResizeEvent;
class CView;
struct CCreateContext;

// A splitter of fixed rows and columns whose panes are addressed by row and column.
class CSplitterWnd : public QSplitter {
public:
    CSplitterWnd();
    // parent: the frame (the splitter becomes its client) or a splitter whose pane id is id.
    BOOL CreateStatic(QWidget* parent, int rows, int cols, UINT id);
    void SetBorder(bool border);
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
