#include "panes/tarvelo_view.h"

#include "res/resource.h"

#include <span>

namespace {

constexpr CommandEntry<CView> kListCommands[] = {
    {ID_FILE_PRINT, &CView::OnFilePrint},
    {ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect},
    {ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview},
};

}  // namespace

CTarveloView::CTarveloView()
{
    setObjectName(QStringLiteral("fileList"));
    setFocusPolicy(Qt::StrongFocus);
}

CTarveloView::~CTarveloView() = default;

bool CTarveloView::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CView>(*this, kListCommands, nID, run);
}

void CTarveloView::OnDraw(CDC* pDC)
{
    (void)pDC;
}
