// Editing directories in the tree: the context menu, adding, renaming by the label's edit,
// deleting an empty one, and moving one by dragging it onto another item. Each works on the
// disk first and then lists the changed item again; a drive is never renamed, deleted or
// moved. A failure is told in a "Warning" box on the pane and changes nothing.

#include "panes/dir_tree.h"

#include "panes/tarvelo_view.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/winapp.h"
#include "platform/system/file_ops.h"
#include "res/resource_ids.h"

#include <cerrno>
#include <memory>

using tarvelo::sys::FileResult;

namespace {

const QString kNewFolder = QStringLiteral("New Folder");
const QString kWarningCaption = QStringLiteral("Warning");

}  // namespace

void CDirTree::Warn(Operation operation, int errnoValue)
{
    struct WarningText {
        Operation operation;
        int errnoValue;  // 0: any other
        const char* text;
    };
    using enum Operation;
    // The first row of the operation whose error class matches, else its last.
    static constexpr WarningText kTexts[] = {
        {create, ENOENT, "Unable to create directory: The system can not find the path specified."},
        {create, EEXIST, "Unable to create directory: File exists."},
        {create, 0, "Unable to create directory."},
        {rename, ENOENT, "Unable to rename directory: Path not found."},
        {rename, EACCES, "Unable to rename directory: File exists."},
        {rename, EINVAL, "Unable to rename directory: The file name contains invalid characters."},
        {rename, 0, "Unable to rename directory."},
        {remove, ENOENT, "Unable to delete directory: Path not found."},
        {remove, EACCES, "Unable to delete directory: Access denied."},
        {remove, ENOTEMPTY, "Unable to delete directory: Directory not empty."},
        {remove, 0, "Unable to delete directory."},
    };
    for (const WarningText& row : kTexts) {
        if (row.operation == operation && (row.errnoValue == errnoValue || row.errnoValue == 0)) {
            MessageBox(QString::fromUtf8(row.text), kWarningCaption, MB_OK);
            return;
        }
    }
}

void CDirTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The menu belongs to the selected item, wherever the click was. It opens beside the item,
    // so the item is brought into view first: scrolled away, its label lies outside the pane
    // and the menu would open far from it, over the window's menu bar.
    CMenu menu;
    CMenu* popup = menu.LoadMenu(IDR_POPUP) ? menu.GetSubMenu(0) : nullptr;
    CWinApp* app = AfxGetApp();
    if (popup && app) {
        CTreeCtrl& tree = GetTreeCtrl();
        const HTREEITEM selected = tree.GetSelectedItem();
        tree.EnsureVisible(selected);
        CRect label;
        CPoint at = point;
        if (tree.GetItemRect(selected, &label, TRUE))
            at = label.BottomRight();
        ClientToScreen(&at);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, app->m_pMainWnd);
    }
    CTreeView::OnRButtonDown(nFlags, point);
}

void CDirTree::OnAddDirectory()
{
    // Only the end of the label's edit makes the directory on the disk.
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    if (!selected)
        return;
    FillChildren(tree, selected);
    const HTREEITEM added = tree.InsertItem(kNewFolder, selected, TVI_LAST);
    tree.Expand(selected, TVE_EXPAND);
    // The selection stays on the parent while the new item is named: it is no directory yet,
    // so it can be no play list's, no title's and no saved directory.
    m_hNewItem = added;
    if (!tree.EditLabel(added)) {
        m_hNewItem = nullptr;
        tree.DeleteItem(added);
    }
}

void CDirTree::OnDeleteDirectory()
{
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    const HTREEITEM parent = tree.GetParentItem(selected);
    if (!parent)
        return;
    const QString path = GetItemPath(tree, selected);
    if (!tarvelo::sys::fileStatus(path).exists)
        return;
    // Only an empty directory can be removed.
    const FileResult result = tarvelo::sys::removeDirectory(path);
    if (!result.ok()) {
        Warn(Operation::remove, result.errnoValue);
        return;
    }
    FillChildren(tree, parent);
}

void CDirTree::OnRenameDirectory()
{
    if (auto* list = dynamic_cast<CTarveloView*>(CWnd::GetFocus())) {
        list->OnRename();
        return;
    }
    CTreeCtrl& tree = GetTreeCtrl();
    tree.EditLabel(tree.GetSelectedItem());
}

void CDirTree::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    // The label never takes the text itself: a success lists the names from the disk.
    *pResult = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM item = info->item.hItem;
    if (item && item == m_hNewItem) {
        m_hNewItem = nullptr;
        EndNewItemEdit(item, info->item.pszText);
        return;
    }
    if (!info->item.pszText)
        return;
    const QString text = *info->item.pszText;
    if (text == tree.GetItemText(item))
        return;
    const HTREEITEM parent = tree.GetParentItem(item);
    if (!parent)
        return;
    const QString newPath = GetItemPath(tree, parent) + QLatin1Char('\\') + text;
    const QString oldPath = GetItemPath(tree, item);
    // What the disk holds decides, not where the item came from.
    const bool exists = tarvelo::sys::fileStatus(oldPath).exists;
    const FileResult result =
        exists ? tarvelo::sys::renameEntry(oldPath, newPath) : tarvelo::sys::makeDirectory(newPath);
    if (!result.ok()) {
        Warn(exists ? Operation::rename : Operation::create, result.errnoValue);
        return;
    }
    FillChildren(tree, parent);
}

void CDirTree::EndNewItemEdit(HTREEITEM item, const QString* text)
{
    // The item is new whatever the disk holds: its name is made, never given to an entry that
    // is there already. Unless the directory is made, the item goes and the tree is as it was.
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM parent = tree.GetParentItem(item);
    if (!text || !parent) {
        tree.DeleteItem(item);
        return;
    }
    const FileResult result = tarvelo::sys::makeDirectory(GetItemPath(tree, parent) + QLatin1Char('\\') + *text);
    if (!result.ok()) {
        tree.DeleteItem(item);
        Warn(Operation::create, result.errnoValue);
        return;
    }
    FillChildren(tree, parent);
}

void CDirTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* notice = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    m_hDragItem = notice->itemNew.hItem;
    m_hDropItem = nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    if (!tree.GetParentItem(m_hDragItem))
        return;
    // The drag keeps its own copy of the image.
    const std::unique_ptr<CImageList> image(tree.CreateDragImage(m_hDragItem));
    if (!image)
        return;
    tree.SelectItem(m_hDragItem);
    image->BeginDrag(0, CPoint{0, 0});
    CImageList::DragEnter(this, notice->ptDrag);
    SetCapture();
    m_bDragging = TRUE;
}

void CDirTree::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        CImageList::DragMove(point);
        m_hDropItem = GetTreeCtrl().HitTest(point);
    }
    CTreeView::OnMouseMove(nFlags, point);
}

void CDirTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CTreeView::OnLButtonUp(nFlags, point);
        return;
    }
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    ReleaseCapture();
    m_bDragging = FALSE;
    if (!m_hDropItem || m_hDropItem == m_hDragItem)
        return;

    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM dragParent = tree.GetParentItem(m_hDragItem);
    const QString source = GetItemPath(tree, m_hDragItem);
    const QString target = GetItemPath(tree, m_hDropItem) + QLatin1Char('\\') + tree.GetItemText(m_hDragItem);
    if (!tarvelo::sys::fileStatus(source).exists)
        return;
    // Never onto what is there, never to another file system: the move fails instead.
    const FileResult result = tarvelo::sys::renameEntry(source, target);
    if (!result.ok()) {
        Warn(Operation::rename, result.errnoValue);
        return;
    }
    FillChildren(tree, m_hDropItem);
    tree.Expand(m_hDropItem, TVE_EXPAND);
    // Dropped on its own parent, the item has gone with the listing already.
    if (m_hDropItem != dragParent) {
        tree.EnsureVisible(m_hDragItem);
        tree.DeleteItem(m_hDragItem);
    }
}
