#include "platform/framework/messagebox.h"

#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"

#include <QMessageBox>

#include <utility>

namespace {

MessageBoxHook& installedHook()
{
    static MessageBoxHook hook;
    return hook;
}

struct ButtonSet {
    UINT type;
    QMessageBox::StandardButtons buttons;
};

constexpr ButtonSet kButtonSets[] = {
    {MB_OK, QMessageBox::Ok},
    {MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel},
    {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {MB_YESNO, QMessageBox::Yes | QMessageBox::No},
};

struct IconKind {
    UINT type;
    QMessageBox::Icon icon;
};

constexpr IconKind kIcons[] = {
    {MB_ICONHAND, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
};

struct ButtonResult {
    QMessageBox::StandardButton button;
    int id;
};

constexpr ButtonResult kResults[] = {
    {QMessageBox::Ok, IDOK},
    {QMessageBox::Cancel, IDCANCEL},
    {QMessageBox::Yes, IDYES},
    {QMessageBox::No, IDNO},
};

}  // namespace

MessageBoxHook setMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type)
{
    if (const MessageBoxHook& hook = installedHook())
        return hook(MessageBoxRequest{owner, text, caption, type});

    QMessageBox box(owner);
    box.setText(text);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    for (const ButtonSet& set : kButtonSets)
        if (set.type == (type & MB_TYPEMASK))
            box.setStandardButtons(set.buttons);
    box.setIcon(QMessageBox::NoIcon);
    for (const IconKind& kind : kIcons)
        if (kind.type == (type & MB_ICONMASK))
            box.setIcon(kind.icon);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonResult& result : kResults)
        if (result.button == pressed)
            return result.id;
    // Closed by the window's close box: the box's cancel, or OK where there is none.
    return (box.standardButtons() & QMessageBox::Cancel) ? IDCANCEL : IDOK;
}

int AfxMessageBox(const QString& text, UINT type)
{
    if ((type & MB_ICONMASK) == 0) {
        const UINT buttons = type & MB_TYPEMASK;
        type |= (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    CWinApp* app = AfxGetApp();
    QWidget* owner = app ? app->m_pMainWnd : nullptr;
    const QString caption = app ? app->m_pszAppName : QString();
    return MessageBox(owner, text, caption, type);
}
