#include "platform/framework/dialog.h"

#include "platform/framework/dialog_template.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/resource_set.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <optional>

#include <locale.h>
#include <stdlib.h>

CDialog::CDialog(UINT templateId, QWidget* parent) : QDialog(parent), m_nIDTemplate(templateId) {}

BOOL CDialog::Create()
{
    if (m_built)
        return TRUE;
    const DialogTemplate* dialog = resource_set::findDialog(m_nIDTemplate);
    if (!dialog)
        return FALSE;
    setWindowTitle(QString::fromUtf8(dialog->caption ? dialog->caption : ""));
    setFixedSize(buildDialogControls(this, *dialog));
    // As in a dialog box, Enter presses the button that has the focus, and the template's
    // default button while the focus is elsewhere.
    for (QPushButton* button : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setAutoDefault(true);
    connectDialogButtons(this, *dialog, [this](UINT id) {
        if (id == UINT(IDOK))
            OnOK();
        else if (id == UINT(IDCANCEL))
            OnCancel();
        else
            OnCmdMsg(id, true);
    });
    m_built = true;
    return TRUE;
}

int CDialog::DoModal()
{
    if (!Create())
        return -1;
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        accept();
}

void CDialog::OnCancel()
{
    reject();
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

QWidget* CDialog::GetDlgItem(UINT id) const
{
    return findDialogItem(this, id);
}

void CDataExchange::Fail(QWidget* control)
{
    m_failed = true;
    if (control)
        control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

namespace {

// The digits a float is shown with: as many as it is sure to hold.
constexpr int kFloatDigits = 6;
// How much of an edit's text is read for a number.
constexpr int kNumberTextLimit = 399;

// The number at the start of text, as the C library's strtod reads it in the "C" locale:
// blanks skipped, then the longest number there is, whatever follows ("2x" is 2, "x2" is
// none). Not the "%lf" scan: it takes up "0x" or "infi" hoping for more and then gives up,
// refusing text that begins with a number (0, inf).
std::optional<double> leadingNumber(const QString& text)
{
    const QByteArray bytes = text.left(kNumberTextLimit).toUtf8();
    // The user's locale may write a decimal comma; the reading is the same in every one.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    const double number = strtod_l(bytes.constData(), &end, cLocale);
    return end != bytes.constData() ? std::optional<double>(number) : std::nullopt;
}

template <class Control>
Control* item(CDataExchange* pDX, UINT id)
{
    return pDX->Failed() ? nullptr : qobject_cast<Control*>(findDialogItem(pDX->m_pDlgWnd, id));
}

}  // namespace

void DDX_Text(CDataExchange* pDX, UINT id, QString& value)
{
    if (auto* edit = item<QLineEdit>(pDX, id)) {
        if (pDX->m_bSaveAndValidate)
            value = edit->text();
        else
            edit->setText(value);
    } else if (auto* label = item<QLabel>(pDX, id)) {
        if (pDX->m_bSaveAndValidate)
            value = label->text();
        else
            label->setText(value);
    }
}

void DDX_Text(CDataExchange* pDX, UINT id, float& value)
{
    auto* edit = item<QLineEdit>(pDX, id);
    if (!edit)
        return;
    if (!pDX->m_bSaveAndValidate) {
        edit->setText(QString::asprintf("%.*g", kFloatDigits, double(value)));
        return;
    }
    const std::optional<double> parsed = leadingNumber(edit->text());
    if (!parsed) {
        AfxMessageBox(QStringLiteral("Please enter a number."), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail(edit);
        return;
    }
    value = float(*parsed);
}

void DDX_Radio(CDataExchange* pDX, UINT firstId, int& index)
{
    QWidget* first = findDialogItem(pDX->m_pDlgWnd, firstId);
    if (!first || pDX->Failed())
        return;
    // The group: the radio buttons from the first up to the next one that starts a group.
    std::vector<QRadioButton*> group;
    bool started = false;
    for (QWidget* child : pDX->m_pDlgWnd->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == first) {
            started = true;
        } else if (started && child->property("tarveloGroupStart").toBool()) {
            break;
        }
        if (started)
            if (auto* radio = qobject_cast<QRadioButton*>(child))
                group.push_back(radio);
    }
    if (pDX->m_bSaveAndValidate) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                index = int(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->setChecked(int(i) == index);
}

void DDX_Check(CDataExchange* pDX, UINT id, int& value)
{
    if (auto* box = item<QAbstractButton>(pDX, id)) {
        if (pDX->m_bSaveAndValidate)
            value = box->isChecked() ? 1 : 0;
        else
            box->setChecked(value != 0);
    }
}

void DDX_Slider(CDataExchange* pDX, UINT id, int& value)
{
    if (auto* slider = item<QAbstractSlider>(pDX, id)) {
        if (pDX->m_bSaveAndValidate)
            value = slider->value();
        else
            slider->setValue(value);
    }
}
