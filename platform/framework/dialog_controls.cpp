#include "platform/framework/dialog_controls.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    (void)bRedraw;
    if (!m_pSlider)
        return;
    m_pSlider->setRange(nMin, nMax);
    m_pSlider->setPageStep(std::max(1, (nMax - nMin) / 5));
}

void CSliderCtrl::SetPos(int nPos)
{
    if (m_pSlider)
        m_pSlider->setValue(nPos);
}

int CSliderCtrl::GetPos() const
{
    return m_pSlider ? m_pSlider->value() : 0;
}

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
    control.m_pSlider = boundControl<QSlider>(pDX, id);
}

void DDX_Control(CDataExchange* pDX, UINT id, CEdit& control)
{
    control.m_pEdit = boundControl<QLineEdit>(pDX, id);
}
