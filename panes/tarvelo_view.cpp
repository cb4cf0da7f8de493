#include "panes/tarvelo_view.h"

#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <span>

namespace {

constexpr CommandEntry<CView> kPrintCommands[] = {
    {ID_FILE_PRINT, &CView::OnFilePrint},
    {ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect},
    {ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview},
};

constexpr CommandEntry<CTarveloView> kListCommands[] = {
    {ID_POPUPFILE_DELETE, &CTarveloView::OnDelete},
    {ID_POPUPFILE_RENAME, &CTarveloView::OnRename},
    {ID_POPUP_RENAMEDIRECTORY, &CTarveloView::OnRename},
    {ID_POPUPFILE_RUNEXTERNALCOMMAND, &CTarveloView::OnRunExternalCommand},
};

constexpr int kPixelsPerNotch = 5;

}  // namespace

LOGFONT CTarveloView::ListFont(double scale)
{
    LOGFONT font;
    font.lfHeight = LONG(qRound(20 * scale));
    font.lfFaceName = QStringLiteral("Lucida Sans Unicode");
    return font;
}

CTarveloView::CTarveloView()
{
    setObjectName(QStringLiteral("fileList"));
    setFocusPolicy(Qt::StrongFocus);
    // Where the face is missing, the font's matching picks the nearest one.
    const LOGFONT font = ListFont();
    m_fontList.CreateFontIndirect(&font);
}

CTarveloView::~CTarveloView() = default;

CTarveloDoc* CTarveloView::GetDocument() const
{
    return dynamic_cast<CTarveloDoc*>(CView::GetDocument());
}

bool CTarveloView::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CTarveloView>(*this, kListCommands, nID, run) ||
           dispatchCommand<CView>(*this, kPrintCommands, nID, run);
}

QSize CTarveloView::WindowSize() const
{
    return size();
}

void CTarveloView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    viewport()->update();
    const QSize window = WindowSize();
    SetScaleToFitSize(CSize{window.width(), window.height()});
    m_scrollSizes = CSize{-1, -1};
    if (CTarveloDoc* doc = GetDocument())
        doc->UpdateDeviceMenus();
    m_nTopMargin = window.height() / 20;
}

BOOL CTarveloView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    const CPoint position = GetScrollPosition();
    ScrollToPosition(CPoint{position.x, position.y - (zDelta / WHEEL_DELTA) * kPixelsPerNotch});
    return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
}
