#include "platform/framework/document.h"

#include "platform/framework/messagebox.h"

#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>

CDocument::~CDocument()
{
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const QString& nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(QStringLiteral("Failed to open document."), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const QString& nativePath)
{
    // Written beside the target and renamed over it at commit, so a failed save leaves the
    // old file as it was.
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly)) {
        AfxMessageBox(QStringLiteral("Failed to save document."), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    if (!file.commit()) {
        AfxMessageBox(QStringLiteral("Failed to save document."), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}
