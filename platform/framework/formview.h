#pragma once
// A view laid out from a dialog template: its controls at their places, its buttons'
// commands routed through the view to the document, the frame and the application.

#include "document.h"

#include <QWidget>

class CDataExchange;

class CFormView : public QWidget, public CView {
public:
    explicit CFormView(UINT templateId);
    QWidget* GetWidget() override { return this; }
    QWidget* GetDlgItem(UINT id) const;
    UINT GetTemplateId() const { return m_nIDTemplate; }
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    QSize sizeHint() const override { return m_templateSize; }

private:
    UINT m_nIDTemplate;
    QSize m_templateSize;
};
