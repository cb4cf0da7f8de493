// Browsing the tree: the drives, the lazy listing of directories, the walk to the saved
// directory, and the selection that makes a directory the play list's.

#include "panes/dir_tree.h"

#include "panes/tarvelo_view.h"
#include "platform/framework/frame.h"
#include "platform/framework/virtual_keys.h"
#include "platform/framework/winapp.h"
#include "platform/system/drive_type.h"
#include "platform/system/file_search.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <algorithm>

namespace {

const QString kTitlePrefix = QStringLiteral("Tarvelo -- ");
const QString kSection = QStringLiteral("File");
const QString kDirectoryKey = QStringLiteral("Directory");
constexpr COLORREF kImageMask = RGB(255, 255, 255);
constexpr int kImageWidth = 16;
constexpr int kImageGrowth = 3;

// Images of the strip.
constexpr int kClosedFolder = 0;
constexpr int kOpenFolder = 1;

constexpr ReflectEntry<CDirTree> kNotifications[] = {
    {TVN_SELCHANGED, &CDirTree::OnSelChanged},       {NM_DBLCLK, &CDirTree::OnDblClk},
    {TVN_ITEMEXPANDING, &CDirTree::OnItemExpanding}, {TVN_ENDLABELEDIT, &CDirTree::OnEndLabelEdit},
    {TVN_BEGINDRAG, &CDirTree::OnBeginDrag},
};

constexpr CommandEntry<CDirTree> kCommands[] = {
    {ID_POPUP_ADDDIRECTORY, &CDirTree::OnAddDirectory},
    {ID_POPUP_DELETE, &CDirTree::OnDeleteDirectory},
    {ID_POPUP_RENAMEDIRECTORY, &CDirTree::OnRenameDirectory},
};

// Removable, fixed, remote, CD-ROM and RAM disks are shown, and drives of no known type.
bool isShownDrive(UINT type)
{
    return type == DRIVE_UNKNOWN || (type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK);
}

}  // namespace

CDirTree::CDirTree()
{
    setObjectName(QStringLiteral("directoryTree"));
    setFocusPolicy(Qt::StrongFocus);
}

CDirTree::~CDirTree()
{
    // The pane's window goes with the pane.
    OnDestroy();
}

CTarveloDoc* CDirTree::GetDocument() const
{
    return dynamic_cast<CTarveloDoc*>(CView::GetDocument());
}

bool CDirTree::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CDirTree>(*this, kCommands, nID, run);
}

BOOL CDirTree::OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    return dispatchReflect<CDirTree>(*this, kNotifications, pNMHDR, pResult);
}

BOOL CDirTree::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;
    return CTreeView::PreCreateWindow(cs);
}

void CDirTree::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    CTreeCtrl& tree = GetTreeCtrl();
    m_imageList.Create(IDB_DIRECTORY_IMAGES, kImageWidth, kImageGrowth, kImageMask);
    tree.SetImageList(&m_imageList, TVSIL_NORMAL);
    tree.ModifyStyle(0, TVS_EDITLABELS);
    CTarveloDoc* doc = GetDocument();
    if (!doc)
        return;
    // The walk lists every directory on the way, the saved one last and whole: the start shows
    // that listing a second time, as a listing of the item, and its selection makes the play
    // list from the same reading.
    std::optional<QList<tarvelo::sys::FileEntry>> listing;
    HTREEITEM start = FindPathItem(tree, doc->m_strDirectory, &listing);
    if (start) {
        ShowListingAgain(tree, start);
    } else {
        // A saved drive that is gone (or a path with none): the drives are listed, and the
        // first of them is where the user starts.
        start = tree.GetRootItem();
        if (!start)
            return;
        FillChildren(tree, start, &listing);
    }
    m_startPath = GetItemPath(tree, start);
    m_startListing = std::move(listing);
    tree.SelectItem(start);
    m_startListing.reset();
    tree.EnsureVisible(start);
    tree.Expand(start, TVE_EXPAND);
}

QString CDirTree::GetItemPath(CTreeCtrl& tree, HTREEITEM item)
{
    QString path = tree.GetItemText(item);
    for (HTREEITEM parent = tree.GetParentItem(item); parent; parent = tree.GetParentItem(parent))
        path = tree.GetItemText(parent) + QLatin1Char('\\') + path;
    return path;
}

void CDirTree::FillChildren(CTreeCtrl& tree, HTREEITEM item, std::optional<QList<tarvelo::sys::FileEntry>>* everyEntry)
{
    if (!item)
        return;
    const QString pattern = GetItemPath(tree, item) + QStringLiteral("\\*");
    for (HTREEITEM child = tree.GetChildItem(item); child;) {
        const HTREEITEM next = tree.GetNextSiblingItem(child);
        tree.DeleteItem(child);
        child = next;
    }

    // Hidden directories are listed too; a directory that cannot be searched lists none, and
    // says why when its path is longer than the system can open.
    QStringList names;
    using tarvelo::sys::SearchEntries;
    tarvelo::sys::FileResult failure;
    const auto entries =
        tarvelo::sys::findFiles(pattern, everyEntry ? SearchEntries::All : SearchEntries::DirectoriesOnly, &failure);
    if (everyEntry)
        *everyEntry = entries;
    if (!entries)
        Warn(tree, Operation::list, failure);
    if (entries) {
        for (const tarvelo::sys::FileEntry& entry : *entries)
            if (entry.isDirectory && !entry.isDots)
                names.append(entry.name);
    }
    // By UTF-16 code units, case and all, every upper-case initial before every lower-case
    // one. A stable sort gives the order of an insertion walk from the back, equal names in
    // their arrival order, without its square cost in a directory of many.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    for (const QString& name : names)
        tree.InsertItem(name, kClosedFolder, kClosedFolder, item, TVI_LAST);

    if (names.isEmpty())
        ShowOtherFolder(tree, item);
}

void CDirTree::ShowOtherFolder(CTreeCtrl& tree, HTREEITEM item)
{
    // An item without subdirectories shows the other folder at each listing.
    int image = 0;
    int selectedImage = 0;
    tree.GetItemImage(item, image, selectedImage);
    const int next = selectedImage == kClosedFolder ? kOpenFolder : kClosedFolder;
    tree.SetItemImage(item, next, next);
}

void CDirTree::ShowListingAgain(CTreeCtrl& tree, HTREEITEM item)
{
    // The children stay as the listing just put them; only the folder of an item without any
    // changes, as at every listing.
    if (!tree.GetChildItem(item))
        ShowOtherFolder(tree, item);
}

HTREEITEM CDirTree::FindPathItem(CTreeCtrl& tree, QString path,
                                 std::optional<QList<tarvelo::sys::FileEntry>>* lastListing)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        const QString name = path.mid(slash + 1);
        const HTREEITEM parent = FindPathItem(tree, path.left(slash));
        if (!parent)
            return nullptr;
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child)) {
            if (tree.GetItemText(child) == name) {
                FillChildren(tree, child, lastListing);
                return child;
            }
        }
        return parent;
    }

    const QString drive = path.toLower();
    if (tree.GetRootItem()) {
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == drive) {
                FillChildren(tree, item, lastListing);
                return item;
            }
        }
        const HTREEITEM added = tree.InsertItem(drive, TVI_ROOT, TVI_LAST);
        FillChildren(tree, added, lastListing);
        return added;
    }

    HTREEITEM found = nullptr;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString root = QString(QLatin1Char(letter)) + QLatin1Char(':');
        if (!isShownDrive(GetDriveTypeW(root)))
            continue;
        const HTREEITEM item = tree.InsertItem(root, kClosedFolder, kClosedFolder, TVI_ROOT, TVI_LAST);
        if (root == drive) {
            FillChildren(tree, item, lastListing);
            found = item;
        }
    }
    return found;
}

void CDirTree::ExpandSelected()
{
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    FillChildren(tree, selected);
    tree.EnsureVisible(selected);
    tree.Expand(selected, TVE_EXPAND);
}

void CDirTree::SelectDirectory()
{
    CTarveloDoc* doc = GetDocument();
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    if (!doc || !selected)
        return;
    const QString path = GetItemPath(tree, selected);
    doc->m_strDirectory = path;
    doc->ScanDirectory(m_startListing && path == m_startPath ? &m_startListing : nullptr);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->SetWindowText(kTitlePrefix + path);
    doc->UpdateDeviceMenus();
}

void CDirTree::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    SelectDirectory();
}

void CDirTree::OnDblClk(NMHDR*, LRESULT* pResult)
{
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    FillChildren(tree, selected);
    tree.EnsureVisible(selected);
    // The control's own double-click still opens or closes the item.
    *pResult = 0;
    SelectDirectory();
}

void CDirTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* notice = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const int image = (notice->action & TVE_COLLAPSE) ? kClosedFolder : kOpenFolder;
    CTreeCtrl& tree = GetTreeCtrl();
    tree.SetItemImage(tree.GetSelectedItem(), image, image);
    *pResult = 0;
}

void CDirTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    struct KeyAction {
        UINT key;
        void (CDirTree::*handle)(UINT, UINT, UINT);
    };
    static constexpr KeyAction kKeys[] = {
        {VK_LEFT, &CDirTree::MoveSelection},
        {VK_UP, &CDirTree::MoveSelection},
        {VK_DOWN, &CDirTree::MoveSelection},
        {VK_RIGHT, &CDirTree::FocusFileList},
        {VK_RETURN, &CDirTree::ExpandSelectedKey},
        {VK_SPACE, &CDirTree::ExpandSelectedKey},
        {VK_PRIOR, &CDirTree::IgnoreKey},
        {VK_NEXT, &CDirTree::IgnoreKey},
        {VK_END, &CDirTree::IgnoreKey},
        {VK_HOME, &CDirTree::IgnoreKey},
    };
    for (const KeyAction& action : kKeys) {
        if (action.key == nChar) {
            (this->*action.handle)(nChar, nRepCnt, nFlags);
            return;
        }
    }
    CTreeView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDirTree::MoveSelection(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CTreeView::OnKeyDown(nChar, nRepCnt, nFlags);
    setFocus(Qt::OtherFocusReason);
}

void CDirTree::FocusFileList(UINT, UINT, UINT)
{
    // The control never sees Right: it never opens an item.
    CTarveloDoc* doc = GetDocument();
    if (!doc || doc->m_fileList.isEmpty())
        return;
    if (CTarveloView* list = doc->FindFileListView())
        list->setFocus(Qt::OtherFocusReason);
}

void CDirTree::ExpandSelectedKey(UINT, UINT, UINT)
{
    ExpandSelected();
}

void CDirTree::IgnoreKey(UINT, UINT, UINT) {}

void CDirTree::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter and Space have done their work as keys.
    if (nChar == '\r' || nChar == ' ')
        return;
    CTreeView::OnChar(nChar, nRepCnt, nFlags);
}

void CDirTree::OnDestroy()
{
    CTarveloDoc* doc = GetDocument();
    CWinApp* app = AfxGetApp();
    if (doc && app)
        app->WriteProfileString(kSection, kDirectoryKey, doc->m_strDirectory);
}
