#include "platform/framework/treeview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The label's edit: the control is told when it opens, and the text it ends with is only
// remembered: the label takes it when the end of the edit is answered so.
class CTreeView::LabelDelegate : public QStyledItemDelegate {
public:
    LabelDelegate(CTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_view->m_treeCtrl.OnEditorOpened(editor);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            m_committed = edit->text();
    }

    // The text the edit was left with, once: none when it was cancelled.
    std::optional<QString> TakeCommitted() const { return std::exchange(m_committed, std::nullopt); }

private:
    CTreeView* m_view;
    mutable std::optional<QString> m_committed;
};

CTreeView::CTreeView() : m_treeCtrl(this, this), m_delegate(new LabelDelegate(this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(m_delegate);
    // Labels are edited only as the control opens them: by EditLabel, or a click on the
    // selected item's label.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    // The one column is as wide as its deepest, longest label, and never narrower than the
    // pane: labels are never cut short, and a deep tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_editTimer.setSingleShot(true);
    QObject::connect(&m_editTimer, &QTimer::timeout, this,
                     [this] { m_treeCtrl.EditLabel(std::exchange(m_hEditPending, nullptr)); });
}

CTreeView::~CTreeView() = default;

void CTreeView::OnStyleChanged(DWORD)
{
    setRootIsDecorated(GetStyle() & TVS_LINESATROOT);
    viewport()->update();
}

bool CTreeView::event(QEvent* e)
{
    // Keys that the label's edit leaves are still the edit's, never the tree's.
    if (e->type() == QEvent::KeyPress && state() == EditingState && QApplication::focusWidget() != this) {
        e->accept();
        return true;
    }
    return CViewWindow<QTreeWidget>::event(e);
}

void CTreeView::mousePressEvent(QMouseEvent* event)
{
    m_editTimer.stop();
    m_press.reset();
    m_bPressPassedOn = false;
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint point = event->position().toPoint();
    UINT flags = 0;
    const HTREEITEM item = m_treeCtrl.HitTest(CPoint{point.x(), point.y()}, &flags);
    if (!item) {
        event->accept();
        return;
    }
    // Qt's own handling opens and closes an item at its button.
    if (flags & TVHT_ONITEMBUTTON) {
        m_bPressPassedOn = true;
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const bool onSelectedLabel = item == m_treeCtrl.GetSelectedItem() && (flags & TVHT_ONITEMLABEL);
    m_press = Press{item, point, onSelectedLabel};
    event->accept();
}

void CTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bPressPassedOn || !(event->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    if (!m_press || (point - m_press->point).manhattanLength() < QApplication::startDragDistance())
        return;
    const Press press = *std::exchange(m_press, std::nullopt);
    NMTREEVIEW notice;
    notice.itemNew.hItem = press.item;
    notice.ptDrag = CPoint{press.point.x(), press.point.y()};
    m_treeCtrl.Notify(notice.hdr, TVN_BEGINDRAG);
}

void CTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (std::exchange(m_bPressPassedOn, false)) {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (!m_press)
        return;
    const Press press = *std::exchange(m_press, std::nullopt);
    if (press.onSelectedLabel && (GetStyle() & TVS_EDITLABELS)) {
        m_hEditPending = press.item;
        m_editTimer.start(QApplication::doubleClickInterval());
    }
    m_treeCtrl.OnUserSelect(press.item);
}

void CTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_editTimer.stop();
    m_press.reset();
    m_bPressPassedOn = false;
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const HTREEITEM item = m_treeCtrl.HitTest(CPoint{point.x(), point.y()});
    if (!item)
        return;
    NMHDR notice;
    if (m_treeCtrl.Notify(notice, NM_DBLCLK) == 0)
        m_treeCtrl.Expand(item, TVE_TOGGLE);
}

void CTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint)
{
    const std::optional<QString> text = m_delegate->TakeCommitted();
    // Closed first: the answer to the edit's end may change the items.
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_treeCtrl.OnEditorClosed(editor, text ? &*text : nullptr);
}

void CTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (!item)
        return;
    const DWORD style = GetStyle();
    const int indent = indentation();
    const int mid = rect.top() + rect.height() / 2;
    const QColor lineColor = palette().color(QPalette::Mid);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Column by column from the item's own leftwards: each level's line runs on while that
    // level has siblings still to come.
    int left = rect.right() + 1 - indent;
    for (const QTreeWidgetItem* level = item; level && left >= rect.left(); level = level->parent(), left -= indent) {
        if (!level->parent() && !(style & TVS_LINESATROOT))
            break;
        const QTreeWidgetItem* parent = level->parent() ? level->parent() : invisibleRootItem();
        const int position = parent->indexOfChild(const_cast<QTreeWidgetItem*>(level));
        const bool more = position + 1 < parent->childCount();
        const int x = left + indent / 2;
        if (style & TVS_HASLINES) {
            painter->setPen(QPen(lineColor, 1, Qt::DotLine));
            if (level == item) {
                const bool above = level->parent() || position > 0;
                painter->drawLine(x, above ? rect.top() : mid, x, more ? rect.bottom() : mid);
                painter->drawLine(x, mid, left + indent - 1, mid);
            } else if (more) {
                painter->drawLine(x, rect.top(), x, rect.bottom());
            }
        }
        if (level == item && (style & TVS_HASBUTTONS) && item->childCount() > 0) {
            const int half = 4;
            painter->setPen(lineColor);
            painter->setBrush(palette().color(QPalette::Base));
            painter->drawRect(x - half, mid - half, 2 * half, 2 * half);
            painter->setPen(palette().color(QPalette::Text));
            painter->drawLine(x - half + 2, mid, x + half - 2, mid);
            if (!item->isExpanded())
                painter->drawLine(x, mid - half + 2, x, mid + half - 2);
        }
    }
    painter->restore();
}

void CTreeView::updateGeometries()
{
    if (!m_bSizingColumn) {
        m_bSizingColumn = true;
        const int width = qMax(viewport()->width(), sizeHintForColumn(0));
        if (header()->sectionSize(0) != width)
            header()->resizeSection(0, width);
        m_bSizingColumn = false;
    }
    QTreeWidget::updateGeometries();
}

void CTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Qt's own scroll across goes back to the column's start whenever the column is wider than
    // the pane, which leaves a deep item out of sight: across, the item itself is brought in,
    // from its button to the end of its label, and only as far as it must.
    QScrollBar* across = horizontalScrollBar();
    const int before = across->value();
    QTreeWidget::scrollTo(index, hint);
    across->setValue(before);
    const QRect cell = visualRect(index);
    if (!cell.isValid())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int left = cell.left() - (index.parent().isValid() || rootIsDecorated() ? indentation() : 0);
    const int right = cell.left() + itemDelegateForIndex(index)->sizeHint(option, index).width();
    const int width = viewport()->width();
    if (left < 0 || right - left > width)
        across->setValue(across->value() + left);
    else if (right > width)
        across->setValue(across->value() + right - width);
}
