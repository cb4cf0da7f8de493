#include "platform/framework/splitter.h"

#include "platform/framework/document.h"
#include "platform/framework/frame.h"

#include <QFrame>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QSplitterHandle>

#include <numeric>

namespace {

// How far one arrow key moves the split bar.
constexpr int kKeyboardSplitStep = 8;

class KeyboardSplit : public QObject {
public:
    KeyboardSplit(CSplitterWnd* splitter, QSplitterHandle* handle)
        : QObject(handle), m_splitter(splitter), m_handle(handle), m_original(splitter->sizes()),
          m_policy(handle->focusPolicy())
    {
        handle->setFocusPolicy(Qt::StrongFocus);
        handle->installEventFilter(this);
        handle->setFocus(Qt::ShortcutFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_handle)
            return false;
        if (event->type() == QEvent::FocusOut) {
            finish(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool vertical = m_splitter->orientation() == Qt::Vertical;
        if (key == Qt::Key_Escape) {
            m_splitter->setSizes(m_original);
            m_splitter->KeepPaneSizes();
            finish(true);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish(true);
        } else if (key == (vertical ? Qt::Key_Up : Qt::Key_Left)) {
            move(-kKeyboardSplitStep);
        } else if (key == (vertical ? Qt::Key_Down : Qt::Key_Right)) {
            move(kKeyboardSplitStep);
        }
        return true;
    }

private:
    void move(int delta)
    {
        QList<int> sizes = m_splitter->sizes();
        if (sizes.size() < 2)
            return;
        const int moved = qBound(0, sizes[0] + delta, sizes[0] + sizes[1]);
        sizes[1] += sizes[0] - moved;
        sizes[0] = moved;
        m_splitter->setSizes(sizes);
        m_splitter->KeepPaneSizes();
    }

    // refocus: the keyboard goes back to the panes (not when the user clicked elsewhere).
    void finish(bool refocus)
    {
        m_handle->removeEventFilter(this);
        m_handle->setFocusPolicy(m_policy);
        if (QWidget* pane = m_splitter->widget(0); refocus && pane)
            pane->setFocus(Qt::OtherFocusReason);
        deleteLater();
    }

    CSplitterWnd* m_splitter;
    QSplitterHandle* m_handle;
    QList<int> m_original;
    Qt::FocusPolicy m_policy;
};

}  // namespace

CSplitterWnd::CSplitterWnd()
{
    connect(this, &QSplitter::splitterMoved, this, [this] { KeepPaneSizes(); });
}

BOOL CSplitterWnd::CreateStatic(QWidget* parent, int rows, int cols, UINT id)
{
    if (rows < 1 || cols < 1 || (rows > 1 && cols > 1) || !parent)
        return FALSE;
    m_rows = rows;
    m_cols = cols;
    setOrientation(rows > 1 ? Qt::Vertical : Qt::Horizontal);
    setChildrenCollapsible(false);
    setProperty("controlId", id);
    m_ideal.assign(size_t(rows * cols), 0);
    m_min.assign(size_t(rows * cols), 0);
    for (int i = 0; i < rows * cols; ++i)
        addWidget(new QWidget);  // a place holder until the pane is created
    // Only the last pane grows with the window: the others keep their ideal sizes.
    setStretchFactor(rows * cols - 1, 1);

    if (auto* outer = dynamic_cast<CSplitterWnd*>(parent)) {
        const int index = int(id) - int(AFX_IDW_PANE_FIRST);
        const int row = index / 16;
        const int col = index % 16;
        if (!outer->GetPane(row, col))
            return FALSE;
        outer->SetPane(row, col, this);
    } else if (auto* frame = qobject_cast<QMainWindow*>(parent)) {
        frame->setCentralWidget(this);
    } else {
        setParent(parent);
    }
    return TRUE;
}

void CSplitterWnd::SetBorder(bool border)
{
    // The frame sits around the panes, as a window border would.
    setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(border ? 1 : 0);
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

void CSplitterWnd::SetPane(int row, int col, QWidget* pane)
{
    const int index = row * m_cols + col;
    QWidget* old = widget(index);
    pane->setProperty("controlId", IdFromRowCol(row, col));
    replaceWidget(index, pane);
    if (old && old != pane)
        old->deleteLater();
    setStretchFactor(index, index == count() - 1 ? 1 : 0);
}

BOOL CSplitterWnd::CreateView(int row, int col, CView* view, QSize idealSize, CCreateContext* context)
{
    if (!view || !view->GetWidget() || !GetPane(row, col))
        return FALSE;
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    if (!view->PreCreateWindow(cs))
        return FALSE;
    view->ModifyStyle(~DWORD(0), cs.style);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(view);
    SetPane(row, col, view->GetWidget());
    if (orientation() == Qt::Vertical)
        SetRowInfo(row, idealSize.height(), 0);
    else
        SetColumnInfo(col, idealSize.width(), 0);
    return TRUE;
}

void CSplitterWnd::SetRowInfo(int row, int idealHeight, int minHeight)
{
    if (orientation() != Qt::Vertical || row < 0 || row >= m_rows)
        return;
    m_ideal[size_t(row)] = idealHeight;
    m_min[size_t(row)] = minHeight;
    if (QWidget* pane = widget(row))
        pane->setMinimumHeight(minHeight);
    RecalcLayout();
}

void CSplitterWnd::SetColumnInfo(int col, int idealWidth, int minWidth)
{
    if (orientation() != Qt::Horizontal || col < 0 || col >= m_cols)
        return;
    m_ideal[size_t(col)] = idealWidth;
    m_min[size_t(col)] = minWidth;
    if (QWidget* pane = widget(col))
        pane->setMinimumWidth(minWidth);
    RecalcLayout();
}

void CSplitterWnd::GetRowInfo(int row, int& idealHeight, int& minHeight) const
{
    const bool valid = orientation() == Qt::Vertical && row >= 0 && row < m_rows;
    idealHeight = valid ? m_ideal[size_t(row)] : 0;
    minHeight = valid ? m_min[size_t(row)] : 0;
}

void CSplitterWnd::GetColumnInfo(int col, int& idealWidth, int& minWidth) const
{
    const bool valid = orientation() == Qt::Horizontal && col >= 0 && col < m_cols;
    idealWidth = valid ? m_ideal[size_t(col)] : 0;
    minWidth = valid ? m_min[size_t(col)] : 0;
}

void CSplitterWnd::DoKeyboardSplit()
{
    if (count() < 2 || m_keyboardSplit)
        return;
    m_keyboardSplit = new KeyboardSplit(this, handle(1));
}

void CSplitterWnd::KeepPaneSizes()
{
    const QList<int> sizes = this->sizes();
    for (int i = 0; i + 1 < int(sizes.size()) && i < int(m_ideal.size()); ++i)
        m_ideal[size_t(i)] = sizes[i];
}

int CSplitterWnd::Along(QSize size) const
{
    return orientation() == Qt::Vertical ? size.height() : size.width();
}

int CSplitterWnd::LeastOf(int index) const
{
    const QWidget* pane = widget(index);
    if (!pane)
        return 0;
    const int set = Along(pane->minimumSize());
    return set > 0 ? set : qMax(0, Along(pane->minimumSizeHint()));
}

QSize CSplitterWnd::sizeHint() const
{
    QSize hint = QSplitter::sizeHint();
    const int bars = qMax(0, count() - 1) * handleWidth();
    hint += orientation() == Qt::Vertical ? QSize(0, bars) : QSize(bars, 0);
    const int border = 2 * frameWidth();
    return hint + QSize(border, border);
}

void CSplitterWnd::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    RecalcLayout();
}

void CSplitterWnd::RecalcLayout()
{
    const int panes = count();
    if (panes == 0 || int(m_ideal.size()) != panes)
        return;
    const int space = Along(contentsRect().size()) - (panes - 1) * handleWidth();
    QList<int> sizes;
    for (int i = 0; i + 1 < panes; ++i)
        sizes.append(qMax(m_ideal[size_t(i)], LeastOf(i)));
    const int last = panes - 1;
    const int asked = qMax(Along(widget(last)->sizeHint()), LeastOf(last));
    int shortfall = asked - (space - std::accumulate(sizes.begin(), sizes.end(), 0));
    for (int i = last - 1; i >= 0 && shortfall > 0; --i) {
        const int given = qBound(0, sizes[i] - LeastOf(i), shortfall);
        sizes[i] -= given;
        shortfall -= given;
    }
    sizes.append(qMax(0, space - std::accumulate(sizes.begin(), sizes.end(), 0)));
    setSizes(sizes);
}
