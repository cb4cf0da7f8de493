#include "platform/framework/treectrl.h"

#include "platform/framework/imagelist.h"
#include "platform/framework/messagebox.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <unordered_map>
#include <vector>

// Every item knows its handle; a handle finds its item only while the item lives, so that
// a handle kept past a re-listing finds nothing rather than freed memory.
struct TreeItemRegistry {
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> items;
    std::uintptr_t nextId = 1;
};

namespace {

constexpr int kTreeItemType = QTreeWidgetItem::UserType + 1;

struct TreeItem : QTreeWidgetItem {
    TreeItem(std::shared_ptr<TreeItemRegistry> owner, std::uintptr_t handle)
        : QTreeWidgetItem(kTreeItemType), registry(std::move(owner)), id(handle)
    {}
    ~TreeItem() override { registry->items.erase(id); }
    std::shared_ptr<TreeItemRegistry> registry;  // outlives the control's last item
    std::uintptr_t id;
    int image = 0;
    int selectedImage = 0;
};

TreeItem* treeItem(QTreeWidgetItem* item)
{
    return item && item->type() == kTreeItemType ? static_cast<TreeItem*>(item) : nullptr;
}

const TreeItem* treeItem(const QTreeWidgetItem* item)
{
    return item && item->type() == kTreeItemType ? static_cast<const TreeItem*>(item) : nullptr;
}

bool isBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
        if (up == ancestor)
            return true;
    return false;
}

// Where the selection goes when the item it is on (or above it) is deleted: the parent, so
// that a re-listing moves it once rather than along every sibling it deletes; at the top
// level the next sibling, else the previous one.
QTreeWidgetItem* heirOf(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        return parent;
    QTreeWidget* tree = item->treeWidget();
    const int index = tree->indexOfTopLevelItem(item);
    if (QTreeWidgetItem* next = tree->topLevelItem(index + 1))
        return next;
    return index > 0 ? tree->topLevelItem(index - 1) : nullptr;
}

}  // namespace

CTreeCtrl::CTreeCtrl(QTreeWidget* tree, CWnd* owner)
    : m_tree(tree), m_owner(owner), m_registry(std::make_shared<TreeItemRegistry>())
{
    QObject::connect(
        tree, &QTreeWidget::currentItemChanged, tree,
        [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { OnCurrentChanged(current, previous); });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [this](QTreeWidgetItem* item) { OnUserExpanded(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [this](QTreeWidgetItem* item) { OnUserExpanded(item, false); });
}

CTreeCtrl::~CTreeCtrl()
{
    // The items go now, while nobody hears of it: the window they would report to is going.
    QObject::disconnect(m_tree, nullptr, m_tree, nullptr);
    m_bApplying = true;
    m_tree->clear();
}

QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM hItem) const
{
    const auto found = m_registry->items.find(reinterpret_cast<std::uintptr_t>(hItem));
    return found == m_registry->items.end() ? nullptr : found->second;
}

HTREEITEM CTreeCtrl::HandleOf(const QTreeWidgetItem* item) const
{
    const TreeItem* own = treeItem(item);
    return own ? reinterpret_cast<HTREEITEM>(own->id) : nullptr;
}

TVITEM CTreeCtrl::ItemInfo(const QTreeWidgetItem* item) const
{
    TVITEM info;
    const TreeItem* own = treeItem(item);
    if (!own)
        return info;
    info.hItem = HandleOf(own);
    info.state = (own == m_tree->currentItem() ? TVIS_SELECTED : 0) | (own->isExpanded() ? TVIS_EXPANDED : 0);
    info.iImage = own->image;
    info.iSelectedImage = own->selectedImage;
    return info;
}

LRESULT CTreeCtrl::Notify(NMHDR& header, UINT code)
{
    header.hwndFrom = m_owner;
    header.idFrom = m_tree->property("controlId").toUInt();
    header.code = code;
    LRESULT result = 0;
    m_owner->OnChildNotify(&header, &result);
    return result;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int)
{
    CImageList* previous = std::exchange(m_pImageList, pImageList);
    if (pImageList) {
        const CSize size = pImageList->GetImageSize();
        m_tree->setIconSize(QSize(size.cx, size.cy));
    }
    for (const auto& entry : m_registry->items)
        RefreshIcon(entry.second);
    return previous;
}

void CTreeCtrl::RefreshIcon(QTreeWidgetItem* item) const
{
    const TreeItem* own = treeItem(item);
    if (!own)
        return;
    const int index = own == m_tree->currentItem() ? own->selectedImage : own->image;
    const QPixmap image = m_pImageList ? m_pImageList->GetImage(index) : QPixmap();
    item->setIcon(0, image.isNull() ? QIcon() : QIcon(image));
}

HTREEITEM CTreeCtrl::InsertItem(const QString& text, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(text, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const QString& text, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    QTreeWidgetItem* parent = !hParent || hParent == TVI_ROOT ? m_tree->invisibleRootItem() : ItemOf(hParent);
    if (!parent)
        return nullptr;
    int index = parent->childCount();
    if (hInsertAfter == TVI_FIRST) {
        index = 0;
    } else if (hInsertAfter != TVI_LAST) {
        QTreeWidgetItem* after = ItemOf(hInsertAfter);
        if (!after || (after->parent() ? after->parent() : m_tree->invisibleRootItem()) != parent)
            return nullptr;
        index = parent->indexOfChild(after) + 1;
    }
    const std::uintptr_t id = m_registry->nextId++;
    auto* item = new TreeItem(m_registry, id);
    item->setText(0, text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->image = nImage;
    item->selectedImage = nSelectedImage;
    m_registry->items[id] = item;
    parent->insertChild(index, item);
    RefreshIcon(item);
    return HandleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (hItem == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    QTreeWidgetItem* current = m_tree->currentItem();
    if (current == item || isBelow(current, item)) {
        SelectAs(heirOf(item), TVC_UNKNOWN);
        // The selection's handling may have changed the tree.
        item = ItemOf(hItem);
        if (!item)
            return TRUE;
    }
    m_bApplying = true;
    delete item;
    m_bApplying = false;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    if (m_tree->currentItem())
        SelectAs(nullptr, TVC_UNKNOWN);
    m_bApplying = true;
    m_tree->clear();
    m_bApplying = false;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return HandleOf(m_tree->topLevelItem(0));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (!hItem || hItem == TVI_ROOT)
        return GetRootItem();
    QTreeWidgetItem* item = ItemOf(hItem);
    return item ? HandleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return nullptr;
    QTreeWidgetItem* parent = item->parent() ? item->parent() : m_tree->invisibleRootItem();
    return HandleOf(parent->child(parent->indexOfChild(item) + 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item ? HandleOf(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return HandleOf(m_tree->currentItem());
}

QString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item ? item->text(0) : QString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const QString& text)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    item->setText(0, text);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    const TreeItem* item = treeItem(ItemOf(hItem));
    if (!item)
        return FALSE;
    nImage = item->image;
    nSelectedImage = item->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TreeItem* item = treeItem(ItemOf(hItem));
    if (!item)
        return FALSE;
    item->image = nImage;
    item->selectedImage = nSelectedImage;
    RefreshIcon(item);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    return ItemInfo(ItemOf(hItem)).state & nStateMask;
}

BOOL CTreeCtrl::SetExpanded(QTreeWidgetItem* item, bool expand)
{
    if (item->childCount() == 0 || item->isExpanded() == expand)
        return FALSE;
    NMTREEVIEW notice;
    notice.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    notice.itemNew = ItemInfo(item);
    const HTREEITEM handle = HandleOf(item);
    if (Notify(notice.hdr, TVN_ITEMEXPANDING) != 0)
        return FALSE;
    item = ItemOf(handle);
    if (!item)
        return FALSE;
    m_bApplying = true;
    item->setExpanded(expand);
    m_bApplying = false;
    if (!expand && isBelow(m_tree->currentItem(), item))
        SelectAs(item, TVC_UNKNOWN);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    const UINT action = nCode & TVE_TOGGLE;
    if (action == 0)
        return FALSE;
    const bool expand = action == TVE_TOGGLE ? !item->isExpanded() : action == TVE_EXPAND;
    return SetExpanded(item, expand);
}

void CTreeCtrl::OnUserExpanded(QTreeWidgetItem* item, bool expanded)
{
    if (m_bApplying)
        return;
    NMTREEVIEW notice;
    notice.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
    notice.itemNew = ItemInfo(item);
    const HTREEITEM handle = HandleOf(item);
    const LRESULT refused = Notify(notice.hdr, TVN_ITEMEXPANDING);
    item = ItemOf(handle);
    if (!item)
        return;
    if (refused) {
        m_bApplying = true;
        item->setExpanded(!expanded);
        m_bApplying = false;
    } else if (!expanded && isBelow(m_tree->currentItem(), item)) {
        SelectAs(item, TVC_UNKNOWN);
    }
}

void CTreeCtrl::ExpandParents(QTreeWidgetItem* item)
{
    std::vector<HTREEITEM> chain;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        chain.push_back(HandleOf(up));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (QTreeWidgetItem* parent = ItemOf(*it))
            SetExpanded(parent, true);
}

void CTreeCtrl::SelectAs(QTreeWidgetItem* item, UINT action)
{
    if (item == m_tree->currentItem())
        return;
    const HTREEITEM handle = HandleOf(item);
    if (item) {
        ExpandParents(item);
        item = ItemOf(handle);
    }
    m_nSelectAction = action;
    if (item) {
        m_tree->setCurrentItem(item);
    } else {
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
    m_nSelectAction = TVC_BYKEYBOARD;
}

void CTreeCtrl::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_bApplying)
        return;
    RefreshIcon(previous);
    RefreshIcon(current);
    if (current && !current->isSelected())
        current->setSelected(true);
    NMTREEVIEW notice;
    notice.action = m_nSelectAction;
    notice.itemOld = ItemInfo(previous);
    notice.itemNew = ItemInfo(current);
    Notify(notice.hdr, TVN_SELCHANGED);
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidgetItem* item = hItem ? ItemOf(hItem) : nullptr;
    if (hItem && !item)
        return FALSE;
    SelectAs(item, TVC_UNKNOWN);
    return TRUE;
}

void CTreeCtrl::OnUserSelect(HTREEITEM hItem)
{
    if (QTreeWidgetItem* item = ItemOf(hItem))
        SelectAs(item, TVC_BYMOUSE);
}

void CTreeCtrl::ScrollIntoView(QTreeWidgetItem* item) const
{
    // QTreeWidget::scrollToItem calls QTreeView's own scrollTo, past the view's: the view's
    // is reached through the item's index.
    std::vector<int> rows;
    for (QTreeWidgetItem* at = item; at; at = at->parent()) {
        QTreeWidgetItem* parent = at->parent() ? at->parent() : m_tree->invisibleRootItem();
        rows.push_back(parent->indexOfChild(at));
    }
    QModelIndex index;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        index = m_tree->model()->index(*row, 0, index);
    m_tree->scrollTo(index);
}

int CTreeCtrl::MessageBox(const QString& text, const QString& caption, UINT type) const
{
    return ::MessageBox(m_tree, text, caption, type);
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    ExpandParents(item);
    if ((item = ItemOf(hItem)))
        ScrollIntoView(item);
    return TRUE;
}

QWidget* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    // An edit that is open ends first, as when the focus leaves it.
    if (m_editor)
        m_tree->setFocus(Qt::OtherFocusReason);
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item || m_editor)
        return nullptr;
    // The selection stays where it is: an item that is being named (a directory not made
    // yet) must not become the selection before its edit ends.
    NMTVDISPINFO notice;
    notice.item = ItemInfo(ItemOf(hItem));
    const QString text = GetItemText(hItem);
    notice.item.pszText = &text;
    if (Notify(notice.hdr, TVN_BEGINLABELEDIT) != 0 || !(item = ItemOf(hItem)))
        return nullptr;
    m_hEditItem = hItem;
    ScrollIntoView(item);
    m_tree->setFocus(Qt::OtherFocusReason);
    m_tree->editItem(item, 0);
    if (!m_editor)
        m_hEditItem = nullptr;
    return m_editor;
}

void CTreeCtrl::OnEditorOpened(QWidget* editor)
{
    m_editor = editor;
}

QWidget* CTreeCtrl::GetEditControl() const
{
    return m_editor;
}

void CTreeCtrl::OnEditorClosed(QWidget* editor, const QString* text)
{
    if (editor != m_editor)
        return;
    const HTREEITEM hItem = std::exchange(m_hEditItem, nullptr);
    m_editor = nullptr;
    NMTVDISPINFO notice;
    notice.item = ItemInfo(ItemOf(hItem));
    notice.item.hItem = hItem;
    notice.item.pszText = text;
    if (Notify(notice.hdr, TVN_ENDLABELEDIT) != 0 && text)
        SetItemText(hItem, *text);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, CRect* pRect, BOOL bTextOnly) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item || !pRect)
        return FALSE;
    const QRect cell = m_tree->visualItemRect(item);
    if (!cell.isValid())
        return FALSE;
    QRect rect(0, cell.top(), m_tree->viewport()->width(), cell.height());
    if (bTextOnly) {
        QStyleOptionViewItem option;
        option.initFrom(m_tree);
        option.rect = cell;
        option.text = item->text(0);
        option.icon = item->icon(0);
        option.features = QStyleOptionViewItem::HasDisplay;
        if (!option.icon.isNull())
            option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = m_tree->iconSize().isValid() ? m_tree->iconSize() : QSize(16, 16);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QStyle* style = m_tree->style();
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, m_tree);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1;
        const int width = m_tree->fontMetrics().horizontalAdvance(option.text) + 2 * margin;
        rect = QRect(text.left(), cell.top(), qMin(width, text.width()), cell.height());
    }
    *pRect = CRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    const QPoint point(pt.x, pt.y);
    QTreeWidgetItem* item = m_tree->itemAt(point);
    UINT flags = TVHT_NOWHERE;
    if (item) {
        const QRect cell = m_tree->visualItemRect(item);
        CRect label;
        GetItemRect(HandleOf(item), &label, TRUE);
        const int ownColumn = cell.left() - m_tree->indentation();
        if (point.x() < cell.left())
            flags = point.x() >= ownColumn && item->childCount() > 0 ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        else if (point.x() < label.left)
            flags = TVHT_ONITEMICON;
        else if (point.x() < label.right)
            flags = TVHT_ONITEMLABEL;
        else
            flags = TVHT_ONITEMRIGHT;
    }
    if (pFlags)
        *pFlags = flags;
    return HandleOf(item);
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    CRect label;
    if (!item || !m_pImageList || !GetItemRect(hItem, &label, TRUE))
        return nullptr;
    const TreeItem* own = treeItem(item);
    const QPixmap icon = m_pImageList->GetImage(own->image);
    const CSize iconSize = m_pImageList->GetImageSize();
    const int gap = 2;
    QPixmap image(iconSize.cx + gap + label.Width(), qMax(iconSize.cy, label.Height()));
    image.fill(m_tree->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.drawPixmap(0, (image.height() - iconSize.cy) / 2, icon);
    painter.setFont(m_tree->font());
    painter.setPen(m_tree->palette().color(QPalette::Text));
    painter.drawText(QRect(iconSize.cx + gap, 0, label.Width(), image.height()), Qt::AlignCenter, item->text(0));
    painter.end();
    auto* list = new CImageList;
    list->Create(image.width(), image.height());
    list->Add(image);
    return list;
}
