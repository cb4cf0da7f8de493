#include "panes/rename_edit.h"

#include "panes/tarvelo_view.h"
#include "platform/framework/virtual_keys.h"

CRename::CRename() = default;

CRename::~CRename() = default;

void CRename::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pView && (nChar == VK_RETURN || nChar == VK_ESCAPE)) {
        // A move that failed has said so; the edit stays open with the typed text.
        if (nChar == VK_RETURN && !m_pView->CommitRename())
            return;
        m_pView->m_strRenamePath.clear();
        DestroyWindow();
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
