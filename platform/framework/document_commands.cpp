// The framework's Save and Save As, which the document answers beneath its own table.

#include "platform/framework/afxres.h"
#include "platform/framework/document.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frame.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/winapp.h"
#include "platform/system/file_ops.h"
#include "platform/system/paths.h"

namespace {

// A document of this framework saves as an empty file; a file that holds anything else (data,
// or something that is not a plain file at all) was not written by it and is never replaced.
bool holdsForeignData(const QString& systemPath)
{
    const tarvelo::sys::FileStatus status = tarvelo::sys::fileStatus(systemPath);
    return status.exists && (!status.isRegularFile || status.size > 0);
}

}  // namespace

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
    // The path may name a file the user opened to play: saving would empty it, so ask for a
    // name instead, as Save As does.
    if (saveAs || target.isEmpty() || holdsForeignData(target)) {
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
    if (holdsForeignData(target)) {
        AfxMessageBox(
            target + QStringLiteral("\nThis file already holds data and is left as it is. Save under another name."),
            MB_OK | MB_ICONEXCLAMATION);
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
