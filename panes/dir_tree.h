#pragma once
// The directory tree: the left pane, the drives and their directories. Selecting an item
// makes its directory the document's, whose WAV files become the play list; the tree also
// creates, renames, deletes and moves directories. Items are listed when they are walked to,
// double-clicked or opened with Enter or Space, and after every change the tree makes.

#include "platform/framework/imagelist.h"
#include "platform/framework/treeview.h"
#include "platform/system/file_search.h"

#include <QString>

#include <optional>

class CTarveloDoc;

class CDirTree : public CTreeView {
public:
    CDirTree();
    ~CDirTree() override;

    CTarveloDoc* GetDocument() const;
    bool OnCmdMsg(UINT nID, bool run) override;
    BOOL OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;

    // The item's path: the texts from its drive down, joined by backslashes.
    static QString GetItemPath(CTreeCtrl& tree, HTREEITEM item);
    // Replaces the item's children by its subdirectories as the disk holds them now. With
    // everyEntry the directory is read whole, files too, and the reading kept there.
    static void FillChildren(CTreeCtrl& tree, HTREEITEM item,
                             std::optional<QList<tarvelo::sys::FileEntry>>* everyEntry = nullptr);
    // What a second listing of an item just listed shows, without reading its directory again.
    static void ShowListingAgain(CTreeCtrl& tree, HTREEITEM item);
    static void ShowOtherFolder(CTreeCtrl& tree, HTREEITEM item);
    // The deepest item along the path, listing every level on the way (and the drives first,
    // when the tree has none yet); null when no drive matches.
    // With lastListing, the deepest item's directory is read whole into it (see FillChildren).
    static HTREEITEM FindPathItem(CTreeCtrl& tree, QString path,
                                  std::optional<QList<tarvelo::sys::FileEntry>>* lastListing = nullptr);
    void ExpandSelected();

    // Renames the selected directory, or hands the rename to the file list when it has the
    // keyboard focus.
    void OnRenameDirectory();
    void OnAddDirectory();
    void OnDeleteDirectory();

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);

    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropItem = nullptr;
    BOOL m_bDragging = FALSE;
    CImageList m_imageList;

private:
    // The selected directory becomes the document's: its play list, the title, the menus.
    void SelectDirectory();
    void OnDestroy();
    // A failed directory operation's message, on the tree's pane.
    enum class Operation { create, rename, remove, list };
    static void Warn(CTreeCtrl& tree, Operation operation, const tarvelo::sys::FileResult& failure);

    // The end of the edit that names an item Add inserted: the new directory is made, or the
    // item goes.
    void EndNewItemEdit(HTREEITEM item, const QString* text);

    // The keys the pane answers itself.
    void MoveSelection(UINT nChar, UINT nRepCnt, UINT nFlags);
    void FocusFileList(UINT nChar, UINT nRepCnt, UINT nFlags);
    void ExpandSelectedKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    void IgnoreKey(UINT nChar, UINT nRepCnt, UINT nFlags);

    // The item Add inserted, while its label is open: a directory the disk does not hold yet.
    HTREEITEM m_hNewItem = nullptr;

    // The start's whole reading of the saved directory, while the start selects it: the
    // selection's play list comes from it.
    QString m_startPath;
    std::optional<QList<tarvelo::sys::FileEntry>> m_startListing;
};
