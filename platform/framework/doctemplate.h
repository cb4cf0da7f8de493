#pragma once
// The single-document template: one document, one frame with its views, made from the
// run-time factories it is given, and kept across New and Open.

#include "wintypes.h"

#include <QString>

#include <functional>

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CFrameWnd*()>;
    using ViewFactory = std::function<CView*()>;

    CSingleDocTemplate(UINT resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view);
    ~CSingleDocTemplate();  // closes the frame, then the document
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // Empty path: a new document. Otherwise the file at that system path. The first call
    // makes the document and its frame; later ones keep both and run each view's initial
    // update again. Null when the document could not be made or the file not opened.
    CDocument* OpenDocumentFile(const QString& systemPath, BOOL makeVisible = TRUE);
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    // Destroys the frame with its views (each pane saves what it keeps), then the document.
    void CloseAllDocuments();
    // Forgets the frame and the document without destroying them: for a process that ends
    // while they are open, where their destruction would need what has gone.
    void AbandonDocuments();

private:
    UINT m_nIDResource;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};
