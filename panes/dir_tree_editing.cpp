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

void CDirTree::Warn(CTreeCtrl& tree, Operation operation, const FileResult& failure)
{
    struct WarningText {
        Operation operation;
        bool bySystemError;  // the errno itself, not its class
        int errnoValue;      // 0: any other
        const char* text;
    };
    using enum Operation;
    constexpr bool byClass = false;
    constexpr bool bySystemError = true;
    // The first row of the operation whose error matches, else its last. A name or a path too
    // long is said so: its class is "not found", which would send the user looking for a
    // directory that is there.
    static constexpr WarningText kTexts[] = {
        {create, bySystemError, ENAMETOOLONG, "Unable to create directory: The file name or path is too long."},
        {create, byClass, ENOENT, "Unable to create directory: The system can not find the path specified."},
        {create, byClass, EEXIST, "Unable to create directory: File exists."},
        {create, byClass, EINVAL, "Unable to create directory: The file name contains invalid characters."},
        {create, byClass, 0, "Unable to create directory."},
        {rename, bySystemError, ENAMETOOLONG, "Unable to rename directory: The file name or path is too long."},
        {rename, byClass, ENOENT, "Unable to rename directory: Path not found."},
        {rename, byClass, EACCES, "Unable to rename directory: File exists."},
        {rename, byClass, EINVAL, "Unable to rename directory: The file name contains invalid characters."},
        {rename, byClass, 0, "Unable to rename directory."},
        {remove, bySystemError, ENAMETOOLONG, "Unable to delete directory: The file name or path is too long."},
        {remove, byClass, ENOENT, "Unable to delete directory: Path not found."},
        {remove, byClass, EACCES, "Unable to delete directory: Access denied."},
        {remove, byClass, ENOTEMPTY, "Unable to delete directory: Directory not empty."},
        {remove, byClass, 0, "Unable to delete directory."},
        // A directory the tree cannot open shows no subdirectories: only this reason is said,
        // since the directory is there and holds some the user may be looking for.
        {list, bySystemError, ENAMETOOLONG, "Unable to list directory: Its path is longer than the system allows."},
    };
    for (const WarningText& row : kTexts) {
        const int error = row.bySystemError ? failure.systemError : failure.errnoValue;
        if (row.operation == operation && (row.errnoValue == error || row.errnoValue == 0)) {
            tree.MessageBox(QString::fromUtf8(row.text), kWarningCaption, MB_OK);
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
        Warn(tree, Operation::remove, result);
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
        Warn(tree, exists ? Operation::rename : Operation::create, result);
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
        Warn(tree, Operation::create, result);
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
        Warn(tree, Operation::rename, result);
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
