// The framework's Save and Save As, which the document answers beneath its own table.

#include "platform/framework/afxres.h"
#include "platform/framework/document.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frame.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/winapp.h"
#include "platform/system/paths.h"

bool CDocument::OnCmdMsg(UINT nID, bool run)
{
    static constexpr CommandEntry<CDocument> kCommands[] = {
        {ID_FILE_SAVE, &CDocument::OnFileSave},
        {ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs},
    };
    return dispatchCommand<CDocument>(*this, kCommands, nID, run);
}

void CDocument::OnFileSave()
{
    DoSave(m_strPathName, false);
}

void CDocument::OnFileSaveAs()
{
    DoSave(m_strPathName, true);
}

BOOL CDocument::DoSave(const QString& systemPath, bool saveAs)
{
    QString target = systemPath;
    CWinApp* app = AfxGetApp();
    if (saveAs || target.isEmpty()) {
        const QString suggested = target.isEmpty() ? m_strTitle : target;
        const std::optional<QString> chosen = promptFileName(app ? app->m_pMainWnd : nullptr, false, suggested);
        if (!chosen)
            return FALSE;
        target = *chosen;
    }
    const std::optional<QString> native = tarvelo::sys::toNativePath(target);
    if (!native) {
        AfxMessageBox(target + QStringLiteral("\nThis path is not on any of the player's drives."));
        return FALSE;
    }
    if (!OnSaveDocument(*native))
        return FALSE;
    if (target != m_strPathName) {
        SetPathName(target);
        SetTitle(target.section(QLatin1Char('\\'), -1));
        if (app) {
            app->AddToRecentFileList(target);
            if (app->m_pMainWnd)
                app->m_pMainWnd->OnUpdateFrameTitle();
        }
    }
    return TRUE;
}
