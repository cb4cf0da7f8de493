#pragma once
// Dialogs built from templates, with data exchange between their controls and members.

#include "cmdtarget.h"

#include <QDialog>
#include <QString>

class CDataExchange;

class CDialog : public QDialog, public CCmdTarget {
public:
    explicit CDialog(UINT templateId, QWidget* parent = nullptr);
    // Modal: IDOK or IDCANCEL (-1 when the template does not exist).
    int DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange*) {}
    // TRUE: controls into members (validating); FALSE: members into controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    QWidget* GetDlgItem(UINT id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    BOOL Create();
    UINT m_nIDTemplate;
    bool m_built = false;
};

class CDataExchange {
public:
    CDataExchange(QWidget* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    QWidget* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    // A control failed validation: its message has been shown and the focus is on it.
    void Fail(QWidget* control);
    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// The text of an edit box or a static text.
void DDX_Text(CDataExchange* pDX, UINT id, QString& value);
// Shown as "%.*g" with 6 digits. Read from the first 399 characters as the C library's strtod
// reads them: blanks skipped, then a leading number, whatever follows it ignored; with
// no number at the start, "Please enter a number." and the exchange fails.
void DDX_Text(CDataExchange* pDX, UINT id, float& value);
// The index of the checked button in the group that starts at firstId (-1: none).
void DDX_Radio(CDataExchange* pDX, UINT firstId, int& index);
void DDX_Check(CDataExchange* pDX, UINT id, int& value);
void DDX_Slider(CDataExchange* pDX, UINT id, int& value);
