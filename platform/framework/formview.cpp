#include "platform/framework/formview.h"

#include "platform/framework/controls.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"
#include "platform/framework/resource_set.h"

CFormView::CFormView(UINT templateId) : m_form(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    // Where the pane is larger than the template, the form's background fills the rest.
    viewport()->setBackgroundRole(QPalette::Window);
    if (const DialogTemplate* dialog = resource_set::findDialog(templateId)) {
        m_form->resize(buildDialogControls(m_form, *dialog));
        // The form's buttons command through the frame's route, as menu items do.
        connectDialogButtons(m_form, *dialog, [this](UINT id) {
            CWinApp* app = AfxGetApp();
            if (app && app->m_pMainWnd)
                app->m_pMainWnd->RouteCommandFrom(this, id, true);
            else
                OnCmdMsg(id, true);
        });
        connectDialogNotifications(m_form, *dialog, [this](UINT id, UINT code) { OnNotify(id, code); });
    } else {
        m_form->resize(0, 0);
    }
    setWidget(m_form);
}

QWidget* CFormView::GetDlgItem(UINT id) const
{
    QPointer<QWidget>& item = m_items[id];
    if (!item || item->parentWidget() != m_form)
        item = findDialogItem(m_form, id);
    return item;
}

void CFormView::SetDlgItemText(UINT id, const QString& text)
{
    setControlText(GetDlgItem(id), text);
}

CSize CFormView::GetTotalSize() const
{
    return CSize{m_form->width(), m_form->height()};
}

QSize CFormView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return m_form->size() + QSize(frame, frame);
}

void CFormView::keyPressEvent(QKeyEvent* event)
{
    // The keys are the form's own: only the scroll bars and the wheel move a scrolled form.
    QWidget::keyPressEvent(event);
}
