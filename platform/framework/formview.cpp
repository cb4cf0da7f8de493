#include "platform/framework/formview.h"

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"
#include "res/resources.h"


CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId)
{
    setAutoFillBackground(true);
    const DialogTemplate* dialog = res::findDialog(templateId);
    if (!dialog)
        return;
    m_templateSize = buildDialogControls(this, *dialog);
    // The form's buttons command through the frame's route, as menu items do.
    connectDialogButtons(this, *dialog, [this](UINT id) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd)
            app->m_pMainWnd->RouteCommandFrom(this, id, true);
        else
            OnCmdMsg(id, true);
    });
}

QWidget* CFormView::GetDlgItem(UINT id) const
{
    return findDialogItem(this, id);
}

BOOL CFormView::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}
