#pragma once
// The document and the list of its views; the views call it, and it reaches them through the
// list, so each comes with the other.

#include "archive.h"
#include "cmdtarget.h"
#include "view.h"

#include <QString>

#include <vector>

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    virtual ~CDocument();  // detaches its views (they are not destroyed here)
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Save (57603) and Save As (57604); the derived document's table comes first.
    bool OnCmdMsg(UINT nID, bool run) override;
    void OnFileSave();
    void OnFileSaveAs();
    // Saves under the system path (asking for one when it is empty or saveAs); FALSE when
    // the user cancels or the save fails.
    BOOL DoSave(const QString& systemPath, bool saveAs);

    virtual BOOL OnNewDocument();                            // clears the path name; TRUE
    virtual BOOL OnOpenDocument(const QString& nativePath);  // Serialize from the file
    virtual BOOL OnSaveDocument(const QString& nativePath);  // Serialize into the file
    virtual void Serialize(CArchive&) {}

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
