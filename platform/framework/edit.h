#pragma once
// A single-line edit control as the platform's: the object exists before and after its
// window, which Create makes and DestroyWindow ends. Its keys arrive as the window's
// messages (OnKeyDown, OnChar); the edit's own typing is their default processing.

#include "resource_types.h"
#include "wnd.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

class CEdit : public CWnd {
public:
    CEdit();
    ~CEdit() override;
    CEdit(const CEdit&) = delete;
    CEdit& operator=(const CEdit&) = delete;

    // A child of parent (a client area) at rect in its coordinates, carrying id as its control
    // id. FALSE when the window exists already or there is no parent. The control shows the
    // system font.
    BOOL Create(DWORD style, const CRect& rect, QWidget* parent, UINT id);
    // Ends the window; the focus, if it was in the edit, goes to the nearest ancestor that
    // takes it. A message being handled gets no further processing.
    BOOL DestroyWindow();
    // The window's widget, null while there is none.
    QWidget* GetSafeHwnd() const;
    // Works a dialog's own edit control instead of a window of its own (DDX_Control binds
    // one so): its text and focus, not its messages.
    void Attach(QLineEdit* control);

    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    void SetFocus();

private:
    class Window;
    // The line that text and focus go to: the window, or the attached control.
    QLineEdit* line() const;

    QPointer<Window> m_window;
    QPointer<QLineEdit> m_attached;
};
