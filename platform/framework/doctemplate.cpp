#include "platform/framework/doctemplate.h"

#include "platform/framework/afxres.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/winapp.h"
#include "platform/system/paths.h"
#include "platform/framework/resource_set.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_nIDResource(resourceId), m_makeDocument(std::move(document)), m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAllDocuments();
}

void CSingleDocTemplate::CloseAllDocuments()
{
    CFrameWnd* frame = std::exchange(m_pFrame, nullptr);
    CDocument* document = std::exchange(m_pDocument, nullptr);
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == frame)
        app->m_pMainWnd = nullptr;
    if (frame)
        frame->DetachFromApplication();
    delete frame;
    delete document;
}

void CSingleDocTemplate::AbandonDocuments()
{
    m_pFrame = nullptr;
    m_pDocument = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& systemPath, BOOL makeVisible)
{
    bool created = false;
    if (!m_pDocument) {
        m_pDocument = m_makeDocument ? m_makeDocument() : nullptr;
        if (!m_pDocument) {
            AfxMessageBox(resource_set::loadString(AFX_IDP_FAILED_TO_CREATE_DOC));
            return nullptr;
        }
        CCreateContext context{m_pDocument, m_makeView};
        m_pFrame = m_makeFrame ? m_makeFrame() : nullptr;
        if (!m_pFrame || !m_pFrame->LoadFrame(m_nIDResource, &context)) {
            AfxMessageBox(resource_set::loadString(AFX_IDP_FAILED_TO_CREATE_DOC));
            CloseAllDocuments();
            return nullptr;
        }
        created = true;
        if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd) {
            app->m_pMainWnd = m_pFrame;
            app->UpdateRecentFileMenu();
        }
    }

    if (systemPath.isEmpty()) {
        if (!m_pDocument->OnNewDocument()) {
            if (created)
                CloseAllDocuments();
            return nullptr;
        }
        m_pDocument->SetPathName(QString());
        m_pDocument->SetTitle(resource_set::loadString(AFX_IDS_UNTITLED));
    } else {
        const std::optional<QString> native = tarvelo::sys::toNativePath(systemPath);
        if (!native) {
            AfxMessageBox(systemPath + QStringLiteral("\nThis path is not on any of the player's drives."));
            if (created)
                CloseAllDocuments();
            return nullptr;
        }
        if (!m_pDocument->OnOpenDocument(*native)) {
            // The document read nothing, so it is as it was; a first creation is undone.
            if (created)
                CloseAllDocuments();
            return nullptr;
        }
        m_pDocument->SetPathName(systemPath);
        m_pDocument->SetTitle(systemPath.section(QLatin1Char('\\'), -1));
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(systemPath);
    }
    m_pFrame->InitialUpdateFrame(m_pDocument, makeVisible);
    return m_pDocument;
}
