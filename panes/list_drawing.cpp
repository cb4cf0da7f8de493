// Drawing the list, on the screen and on the printed page alike.

#include "panes/tarvelo_view.h"

#include "player/tarvelo_doc.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kCurrentRow = RGB(152, 186, 243);
constexpr COLORREF kOtherRow = RGB(255, 255, 255);

// The rows whose cells can reach the part of the content that the device shows (the view's
// viewport, or the page): every other row would be clipped away, so a paint costs the same
// however long the list is.
struct RowRange {
    int first = 0;
    int end = 0;  // one past the last
};

RowRange rowsOnDevice(const CDC& dc, int top, int rowHeight, int cellHeight, int count)
{
    const QPainter* painter = dc.GetPainter();
    if (!painter || !painter->device() || count <= 0)
        return RowRange{0, count};
    const QPaintDevice* device = painter->device();
    QRectF shown = painter->transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter->hasClipping())
        shown = shown.intersected(painter->clipBoundingRect());
    // A row's text may be taller than the row: it reaches into the rows below it.
    const int reach = std::max(rowHeight, cellHeight);
    const auto rowAt = [&](double y) { return int(std::floor((y - top) / rowHeight)); };
    // One row more on each side keeps glyphs that overhang their cells.
    const int first = rowAt(shown.top() - reach) - 1;
    const int last = rowAt(shown.bottom()) + 1;
    return RowRange{std::clamp(first, 0, count), std::clamp(last + 1, 0, count)};
}

}  // namespace

CFont& CTarveloView::PrintedFont(const CDC& dc)
{
    // A printer has many more pixels to the inch than the screen: 20 of them would print the
    // names a fraction of a millimetre high. They print at the size the screen shows them.
    const QPaintDevice* page = dc.GetPainter() ? dc.GetPainter()->device() : nullptr;
    const int screenDpi = logicalDpiY();
    const double scale = page && screenDpi > 0 ? double(page->logicalDpiY()) / screenDpi : 1.0;
    const LOGFONT font = ListFont(scale);
    m_fontPrinted.CreateFontIndirect(&font);
    return m_fontPrinted;
}

void CTarveloView::OnDraw(CDC* pDC)
{
    CTarveloDoc* doc = GetDocument();
    const QSize window = WindowSize();
    if (!doc || !pDC || window.width() <= 0)
        return;
    const int x = window.width() / 20;
    if (window.height() <= 0)
        return;
    const int count = int(doc->m_fileList.size());

    // The row height follows the context's own font, measured before the list font is in.
    const int measured = pDC->GetTextExtent(QStringLiteral("lj")).cy;
    if (measured <= 0)
        return;
    const int rowHeight = int(measured * 1.5);
    // A printed page has rows of its own; the screen's geometry stays as the screen made it.
    const bool printing = pDC->IsPrinting();
    if (!printing)
        m_nRowHeight = rowHeight;

    pDC->SelectObject(printing ? &PrintedFont(*pDC) : &m_fontList);
    const int cellHeight = pDC->GetTextExtent(QStringLiteral("lj")).cy;
    const RowRange rows = rowsOnDevice(*pDC, m_nTopMargin, rowHeight, cellHeight, count);
    for (int i = rows.first; i < rows.end; ++i) {
        pDC->SetBkColor(i == doc->m_nCurrent ? kCurrentRow : kOtherRow);
        pDC->TextOut(x, m_nTopMargin + i * rowHeight, FileNameOf(doc->m_fileList.at(i)));
    }

    const int contentHeight = 2 * m_nTopMargin + count * rowHeight;
    const CSize content{window.width(), contentHeight};
    // Setting the same sizes again would only schedule another paint.
    if (!printing && contentHeight != 0 && content != m_scrollSizes) {
        m_scrollSizes = content;
        SetScrollSizes(MM_TEXT, content);
    }
}
