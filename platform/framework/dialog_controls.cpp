#include "platform/framework/dialog_controls.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"

#include <QLineEdit>

QString CEdit::GetWindowText() const
{
    return m_pEdit ? m_pEdit->text() : QString();
}

void CEdit::SetWindowText(const QString& text)
{
    if (m_pEdit)
        m_pEdit->setText(text);
}

namespace {

template <class Control>
Control* boundControl(CDataExchange* pDX, UINT id)
{
    return qobject_cast<Control*>(findDialogItem(pDX->m_pDlgWnd, id));
}

}  // namespace

void DDX_Control(CDataExchange* pDX, UINT id, CSliderCtrl& control)
{
    control = CSliderCtrl(findDialogItem(pDX->m_pDlgWnd, id));
}

void DDX_Control(CDataExchange* pDX, UINT id, CEdit& control)
{
    control.m_pEdit = boundControl<QLineEdit>(pDX, id);
}
