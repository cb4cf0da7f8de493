#pragma once
// The document and the views of it. A view is a mixin beside the Qt widget that shows it,
// so that each pane can be the widget it really is (a scroll area, a tree, a form).

#include "cmdtarget.h"

#include <QString>

#include <vector>

class QIODevice;
class QWidget;
class CDocument;

class CArchive {
public:
    enum Mode { load, store };
    CArchive(QIODevice* file, Mode mode) : m_file(file), m_mode(mode) {}
    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QIODevice* GetFile() const { return m_file; }

private:
    QIODevice* m_file;
    Mode m_mode;
};

class CView : public CCmdTarget {
public:
    virtual ~CView();  // leaves its document's view list
    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate() {}
    // The widget that shows this view.
    virtual QWidget* GetWidget() = 0;
    // Invalidate, erase and repaint at once.
    void RedrawWindow();

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    virtual ~CDocument();  // detaches its views (they are not destroyed here)
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    virtual BOOL OnNewDocument();                          // clears the path name; TRUE
    virtual BOOL OnOpenDocument(const QString& nativePath);  // Serialize from the file
    virtual BOOL OnSaveDocument(const QString& nativePath);  // Serialize into the file
    virtual void Serialize(CArchive& ar) { (void)ar; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // In the order the views were added.
    const std::vector<CView*>& GetViews() const { return m_viewList; }

    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

private:
    std::vector<CView*> m_viewList;
    QString m_strTitle;
    QString m_strPathName;
    BOOL m_bModified = FALSE;
};
