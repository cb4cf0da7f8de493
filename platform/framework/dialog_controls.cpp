#include "platform/framework/dialog_controls.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"

#include <QLineEdit>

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
    control.Attach(boundControl<QLineEdit>(pDX, id));
}
