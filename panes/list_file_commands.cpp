// The popup's commands on the current file: delete it, rename it in place, run the external
// program on it.

#include "panes/tarvelo_view.h"

#include "panes/dir_tree.h"
#include "platform/framework/file.h"
#include "platform/framework/winapp.h"
#include "player/external_command_setting.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

void CTarveloView::OnDelete()
{
    CTarveloDoc* doc = GetDocument();
    if (!doc || doc->m_fileList.isEmpty())
        return;
    const QString path = doc->m_fileList.at(doc->m_nCurrent);
    // At once, with no question and no waste bin. A failure has said so; the list stays, and
    // so does the playback. A file that plays may go: its data is read through the handle the
    // loader holds, and the reading of the directory that follows stops it.
    if (!CFile::Remove(path))
        return;
    doc->ScanDirectory();
}

void CTarveloView::OnRename()
{
    if (auto* tree = dynamic_cast<CDirTree*>(CWnd::GetFocus())) {
        tree->OnRenameDirectory();
        return;
    }
    CTarveloDoc* doc = GetDocument();
    // The list holds one rename edit: a request while it is open is not a new rename.
    if (!doc || doc->m_fileList.isEmpty() || IsRenameOpen())
        return;
    const QString path = doc->m_fileList.at(doc->m_nCurrent);
    const int width = WindowSize().width();
    if (width <= 0)
        return;
    const int left = width / 20;
    // The row's place in the client area; a row out of sight gets an edit out of sight.
    const int top = int(doc->m_nCurrent) * m_nRowHeight + m_nTopMargin - GetScrollPosition().y;
    const CRect rect{left, top, width - left, top + m_nRowHeight};

    m_strRenamePath = path;
    m_editRename.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, GetPaintSurface(), IDC_RENAME_EDIT);
    m_editRename.m_pView = this;
    m_editRename.SetWindowText(FileNameOf(path));
    m_editRename.SetFocus();
}

BOOL CTarveloView::CommitRename()
{
    CTarveloDoc* doc = GetDocument();
    if (!doc || doc->m_fileList.isEmpty())
        return TRUE;
    const QString old = m_strRenamePath;
    const QString typed = m_editRename.GetWindowText();
    const QString oldName = FileNameOf(old);
    const QString directory = oldName.isEmpty() ? old : old.left(old.size() - oldName.size());
    // An empty text only ends the rename. Any other is the new name as typed: no check of its
    // characters or its extension, and never over an existing file.
    if (!typed.isEmpty()) {
        const QString renamed = directory + typed;
        if (!CFile::Rename(old, renamed))
            return FALSE;
        // The entry under rename, which is the current one unless the panel's buttons moved
        // the current entry while the edit was open.
        qsizetype entry = doc->m_nCurrent;
        if (doc->m_fileList.at(entry) != old)
            entry = doc->m_fileList.indexOf(old);
        if (entry >= 0)
            doc->m_fileList[entry] = renamed;
        if (CTarveloView* list = doc->FindFileListView())
            list->RedrawWindow();
    }
    CloseRename();
    return TRUE;
}

void CTarveloView::CloseRename()
{
    m_strRenamePath.clear();
    m_editRename.DestroyWindow();
}

void CTarveloView::OnRunExternalCommand()
{
    CTarveloDoc* doc = GetDocument();
    if (!doc || doc->m_fileList.isEmpty())
        return;
    const QString file = doc->m_fileList.at(doc->m_nCurrent);
    ExternalCommandSetting external = readExternalCommandSetting();
    if (external.command.isEmpty()) {
        doc->OnSetExternalCommandPath();
        external = readExternalCommandSetting();
    }
    // Cancelled, or left empty: nothing to run and nothing to say.
    if (external.command.isEmpty())
        return;
    doc->RunExternalCommand(external.command, QLatin1Char('"') + file + QLatin1Char('"'), external.run);
}
