#pragma once
// A tree control as the platform's tree control is driven: items by handle, each with a
// label and an image pair from an image list; expansion, selection and label editing, each
// reported to the window that is the control (a tree view) as a reflected notification.
//
// What the control reports, and when:
// - TVN_SELCHANGED after every change of the selected item: by the mouse, the keyboard, a
//   SelectItem, and the deletion of the selected item (or of an item above it), which first
//   moves the selection to the deleted item's parent (at the top level to the next item,
//   else the previous one). Opening a label's edit selects nothing.
// - TVN_ITEMEXPANDING each time an item with children changes between expanded and
//   collapsed, by the user or by Expand; a result of TRUE keeps it as it was. An item without
//   children neither expands nor reports. Collapsing an item that holds the selected item
//   below it selects the collapsed item.
// - TVN_BEGINLABELEDIT before an edit starts (TRUE: no edit) and TVN_ENDLABELEDIT when it
//   ends, with the typed text, or with none when it was cancelled (Escape). The label takes
//   the text only when the answer is TRUE.
// - TVN_BEGINDRAG when the left button, pressed on an item, moves the drag distance.
// - NM_DBLCLK for a double-click on an item; a result of 0 lets the control toggle it.

#include "wnd.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class CImageList;
struct TreeItemRegistry;

struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

// The places of InsertItem: the top level, and first or last among the siblings.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFF));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFE));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFD));

// Styles of the control.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;

// Expand's codes, and the action of TVN_ITEMEXPANDING.
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

// The action of TVN_SELCHANGED.
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Item states.
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_EXPANDED = 0x0020;

// Where a point lies (HitTest).
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;

inline constexpr int TVSIL_NORMAL = 0;

inline constexpr UINT TVN_SELCHANGED = UINT(-451);
inline constexpr UINT TVN_ITEMEXPANDING = UINT(-454);
inline constexpr UINT TVN_BEGINDRAG = UINT(-456);
inline constexpr UINT TVN_BEGINLABELEDIT = UINT(-459);
inline constexpr UINT TVN_ENDLABELEDIT = UINT(-460);

struct TVITEM {
    HTREEITEM hItem = nullptr;
    UINT state = 0;  // TVIS_*
    // The label; in TVN_ENDLABELEDIT the typed text, or null when the edit was cancelled.
    const QString* pszText = nullptr;
    int iImage = 0;
    int iSelectedImage = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;  // TVC_* for a selection, TVE_* for an expansion
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;  // TVN_BEGINDRAG: where the button went down, in client coordinates
};

struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

class CTreeCtrl {
public:
    // The control over its widget; its notifications go to owner, the window that is the
    // control.
    CTreeCtrl(QTreeWidget* tree, CWnd* owner);
    ~CTreeCtrl();
    CTreeCtrl(const CTreeCtrl&) = delete;
    CTreeCtrl& operator=(const CTreeCtrl&) = delete;

    DWORD GetStyle() const { return m_owner->GetStyle(); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd) { return m_owner->ModifyStyle(dwRemove, dwAdd); }

    // The list the images come from (the control does not own it); the previous one.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    // Null when the parent or the place is no item of the control.
    HTREEITEM InsertItem(const QString& text, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(const QString& text, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // The item and everything below it. A handle of a deleted item stays harmless: every
    // operation given one does nothing and answers as for no item.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;

    QString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, const QString& text);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;

    BOOL Expand(HTREEITEM hItem, UINT nCode);
    // Expands the item's parents as needed and selects it; null selects nothing.
    BOOL SelectItem(HTREEITEM hItem);
    // Expands the item's parents as needed and scrolls it into view.
    BOOL EnsureVisible(HTREEITEM hItem);

    // Opens the item's label for editing, and scrolls it into view; the selection stays where
    // it is. The edit, or null when none opened.
    QWidget* EditLabel(HTREEITEM hItem);
    QWidget* GetEditControl() const;

    // The item's row, or with bTextOnly its label alone, in client coordinates.
    BOOL GetItemRect(HTREEITEM hItem, CRect* pRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // A list of one image: the item's image and label as they show. The caller owns it.
    // Null when the control has no image list.
    CImageList* CreateDragImage(HTREEITEM hItem);

    // A message box owned by the control's window.
    int MessageBox(const QString& text, const QString& caption, UINT type) const;

    // What the window's own processing tells the control.
    void OnUserSelect(HTREEITEM hItem);  // a click selects
    void OnEditorOpened(QWidget* editor);
    // The edit has closed, with the text it was left with, or none when it was cancelled.
    void OnEditorClosed(QWidget* editor, const QString* text);
    LRESULT Notify(NMHDR& header, UINT code);

private:
    QTreeWidgetItem* ItemOf(HTREEITEM hItem) const;
    HTREEITEM HandleOf(const QTreeWidgetItem* item) const;
    TVITEM ItemInfo(const QTreeWidgetItem* item) const;
    void RefreshIcon(QTreeWidgetItem* item) const;
    void SelectAs(QTreeWidgetItem* item, UINT action);
    void ExpandParents(QTreeWidgetItem* item);
    void ScrollIntoView(QTreeWidgetItem* item) const;
    BOOL SetExpanded(QTreeWidgetItem* item, bool expand);
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnUserExpanded(QTreeWidgetItem* item, bool expanded);

    QTreeWidget* m_tree;
    CWnd* m_owner;
    std::shared_ptr<TreeItemRegistry> m_registry;
    CImageList* m_pImageList = nullptr;
    UINT m_nSelectAction = TVC_BYKEYBOARD;  // what the next selection change is caused by
    bool m_bApplying = false;               // the control changes an item itself: Qt's signals are its own
    HTREEITEM m_hEditItem = nullptr;
    QPointer<QWidget> m_editor;
};
