#pragma once
// The file list: the top pane on the right, a scrolling view that draws the play list one
// file name per row and marks the document's current entry. Its keys and clicks choose,
// play and step through the entries; its popup menu deletes, renames in place and runs the
// external command on the current file.

#include "panes/rename_edit.h"
#include "platform/framework/dc.h"
#include "platform/framework/scrollview.h"

#include <QString>

class CTarveloDoc;

class CTarveloView : public CScrollView {
public:
    CTarveloView();
    ~CTarveloView() override;

    CTarveloDoc* GetDocument() const;
    bool OnCmdMsg(UINT nID, bool run) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // Geometry of the rows.
    void EnsureVisible(int index);
    int RowFromPoint(CPoint point) const;
    int GetRowsPerPage() const;
    static QString FileNameOf(const QString& path);

    // 5 pixels for every whole notch of 120, up for a positive delta.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;

    // Makes the entry current (which stops playback), scrolls it into view and has the list
    // repainted with the next paint.
    void SelectAndShow(int index);

    // The popup's file commands, on the current entry.
    void OnDelete();
    // Opens the rename edit over the current row, or hands the rename to the directory tree
    // when the tree has the focus.
    void OnRename();
    void OnRunExternalCommand();
    // Renames the file under rename to the typed name in its directory, and ends the rename.
    // FALSE when the move failed (said in its message): the rename stays open.
    BOOL CommitRename();
    // Ends the rename without renaming.
    void CloseRename();
    bool IsRenameOpen() const { return !m_strRenamePath.isEmpty(); }

    CFont m_fontList;
    LONG m_nTopMargin = -1;
    LONG m_nRowHeight = -1;
    CRename m_editRename;
    // The file under an in-place rename; empty while none is open.
    QString m_strRenamePath;

private:
    // The entry under a client point, or -1 where the point is above the first row, below
    // the last, or the list is empty.
    int EntryFromPoint(CPoint point) const;
    // The file names' font: "Lucida Sans Unicode", a cell of 20 pixels times scale.
    static LOGFONT ListFont(double scale = 1.0);
    // The view window's own size, scroll bars included: every margin is taken from it.
    QSize WindowSize() const;
    CFont& PrintedFont(const CDC& dc);
    // The list font for a printer's resolution: made at each printed page, kept here because
    // the page's context goes on holding it.
    CFont m_fontPrinted;
    // The content size the last paint gave the scroll bars (none since the initial update:
    // the view still fits its content to the window).
    CSize m_scrollSizes{-1, -1};
};
