#pragma once
// The file list: the top pane on the right, a scrolling view that draws the play list one
// file name per row and marks the document's current entry.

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

    // Opens the in-place rename of the current file.
    void OnRename();

    // 5 pixels for every whole notch of 120, up for a positive delta.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;

    CFont m_fontList;
    LONG m_nTopMargin = -1;
    LONG m_nRowHeight = -1;
    // The file under an in-place rename; empty while none is open.
    QString m_strRenamePath;

private:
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
