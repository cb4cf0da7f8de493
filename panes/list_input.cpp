// The list's keys, clicks and popup menu: most become commands of the player; the paging keys
// and the clicks choose the current entry.

#include "panes/tarvelo_view.h"

#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/virtual_keys.h"
#include "platform/framework/winapp.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <algorithm>

namespace {

// The entry `offset` rows from the current one, held to the list (0 for an empty list).
int entryAway(const CTarveloDoc& doc, int offset)
{
    const int last = std::max(int(doc.m_fileList.size()) - 1, 0);
    return std::clamp(int(doc.m_nCurrent) + offset, 0, last);
}

struct KeyAction {
    UINT virtualKey;
    void (*action)(CTarveloView& list, CTarveloDoc& doc);
};

constexpr KeyAction kKeyActions[] = {
    {VK_RETURN,
     [](CTarveloView& list, CTarveloDoc& doc) {
         if (list.IsRenameOpen())
             list.CommitRename();
         else
             doc.OnPlay();
     }},
    {VK_ESCAPE,
     [](CTarveloView& list, CTarveloDoc&) {
         if (list.IsRenameOpen())
             list.CloseRename();
     }},
    {VK_SPACE, [](CTarveloView&, CTarveloDoc& doc) { doc.OnPlay(); }},
    {VK_RIGHT, [](CTarveloView&, CTarveloDoc& doc) { doc.OnPlay(); }},
    {VK_LEFT,
     [](CTarveloView&, CTarveloDoc& doc) {
         if (QWidget* tree = doc.FindDirectoryTree())
             tree->setFocus(Qt::OtherFocusReason);
     }},
    {VK_UP, [](CTarveloView&, CTarveloDoc& doc) { doc.OnBackward(); }},
    {VK_DOWN, [](CTarveloView&, CTarveloDoc& doc) { doc.OnForward(); }},
    {VK_PRIOR,
     [](CTarveloView& list, CTarveloDoc& doc) { list.SelectAndShow(entryAway(doc, -list.GetRowsPerPage())); }},
    {VK_NEXT, [](CTarveloView& list, CTarveloDoc& doc) { list.SelectAndShow(entryAway(doc, list.GetRowsPerPage())); }},
    {VK_HOME,
     [](CTarveloView& list, CTarveloDoc& doc) {
         if (!doc.m_fileList.isEmpty())
             list.SelectAndShow(0);
     }},
    {VK_END,
     [](CTarveloView& list, CTarveloDoc& doc) {
         if (!doc.m_fileList.isEmpty())
             list.SelectAndShow(int(doc.m_fileList.size()) - 1);
     }},
    {VK_F2, [](CTarveloView& list, CTarveloDoc&) { list.OnRename(); }},
    {VK_F5, [](CTarveloView&, CTarveloDoc& doc) { doc.ScanDirectory(); }},
};

// Case-sensitive: "B" is no key of the list's.
struct CharCommand {
    UINT character;
    void (CTarveloDoc::*command)();
};

constexpr CharCommand kCharCommands[] = {
    {' ', &CTarveloDoc::OnShuffle}, {'b', &CTarveloDoc::OnBackward}, {'p', &CTarveloDoc::OnBackward},
    {'f', &CTarveloDoc::OnForward}, {'n', &CTarveloDoc::OnForward},  {'r', &CTarveloDoc::OnStop},
};

const QString kPlayCaption = QStringLiteral("&Play");
const QString kPauseCaption = QStringLiteral("&Pause");

}  // namespace

void CTarveloView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CTarveloDoc* doc = GetDocument()) {
        for (const KeyAction& entry : kKeyActions) {
            if (entry.virtualKey == nChar) {
                entry.action(*this, *doc);
                break;
            }
        }
    }
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTarveloView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CTarveloDoc* doc = GetDocument()) {
        for (const CharCommand& entry : kCharCommands) {
            if (entry.character == nChar) {
                (doc->*entry.command)();
                break;
            }
        }
    }
    CScrollView::OnChar(nChar, nRepCnt, nFlags);
}

int CTarveloView::EntryFromPoint(CPoint point) const
{
    const CTarveloDoc* doc = GetDocument();
    // The division truncates toward zero, so the margin just above the first row would give
    // row 0: it names no entry either.
    if (!doc || point.y + GetScrollPosition().y < m_nTopMargin)
        return -1;
    const int row = RowFromPoint(point);
    return row >= 0 && row < doc->m_fileList.size() ? row : -1;
}

void CTarveloView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CTarveloDoc* doc = GetDocument();
    if (doc && !doc->m_fileList.isEmpty()) {
        // A click that ends a rename chooses nothing.
        if (IsRenameOpen()) {
            CommitRename();
        } else if (const int entry = EntryFromPoint(point); entry >= 0) {
            doc->SetCurrent(entry);
            RedrawWindow();
        }
    }
    CScrollView::OnLButtonDown(nFlags, point);
}

void CTarveloView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The first click of the pair has already committed an open rename.
    CTarveloDoc* doc = GetDocument();
    if (const int entry = EntryFromPoint(point); doc && entry >= 0) {
        doc->SetCurrent(entry);
        RedrawWindow();
        doc->OnPlay();
    }
    CScrollView::OnLButtonDblClk(nFlags, point);
}

void CTarveloView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CTarveloDoc* doc = GetDocument();
    CMenu menu;
    // Loaded afresh for every click, so that the relabelling below starts from the resource.
    CMenu* popup = doc && menu.LoadMenu(IDR_POPUP_FILE) ? menu.GetSubMenu(0) : nullptr;
    if (popup) {
        // While the current file plays, the item sends the menu bar's Play command, which pauses.
        if (doc->m_nLoaded == doc->m_nCurrent && !doc->m_bPaused) {
            const int position = CTarveloDoc::FindMenuPosition(popup, kPlayCaption);
            if (position >= 0) {
                popup->RemoveMenu(UINT(position), MF_BYPOSITION);
                popup->InsertMenu(UINT(position), MF_BYPOSITION | MF_STRING, ID_PLAY_PLAY, kPauseCaption);
            }
        }
        CPoint screen = point;
        ClientToScreen(screen);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    }
    CScrollView::OnRButtonDown(nFlags, point);
}

void CTarveloView::SelectAndShow(int index)
{
    CTarveloDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->SetCurrent(index);
    EnsureVisible(index);
    // A key's move is painted with the next paint, as many keys as come before it in one: the
    // rows' geometry it relies on stays as the last paint measured it.
    if (CTarveloView* list = doc->FindFileListView())
        list->Invalidate();
}
