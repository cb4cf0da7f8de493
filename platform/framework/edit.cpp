#include "platform/framework/edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace {

// The gap Qt's line edit keeps on each side of its text inside the contents rectangle.
constexpr int kTextMargin = 2;

// The keys with which Qt moves the focus to the next or the previous widget.
bool movesFocus(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

}  // namespace

class CEdit::Window : public QLineEdit {
public:
    Window(CEdit* owner, QWidget* parent, bool scrolls) : QLineEdit(parent), m_owner(owner)
    {
        if (!scrolls)
            setValidator(new FitsWidth(this));
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    // The window is over: messages still on their way are not the edit's any more.
    void Detach() { m_owner = nullptr; }

    // The program's text, whatever its width: it is the measure the typing that follows may
    // not outgrow.
    void SetText(const QString& text)
    {
        m_accepted = text;
        setText(text);
    }

protected:
    bool event(QEvent* e) override
    {
        if (!m_owner)
            return QLineEdit::event(e);
        return m_owner->WindowProc(e, Input::Keyboard, [this](QEvent* event) {
            if (event->type() != QEvent::KeyPress)
                return QLineEdit::event(event);
            // A window destroyed by its own message's handler processes nothing more.
            if (m_owner) {
                // A child window has no dialog around it to move the focus on Tab, and a
                // single line takes no tab character: Tab and Shift+Tab do nothing.
                if (movesFocus(*static_cast<QKeyEvent*>(event)))
                    keyPressEvent(static_cast<QKeyEvent*>(event));
                else
                    QLineEdit::event(event);
            }
            // The keys are the edit's own: none that it leaves alone (Enter, Escape) goes on to
            // its parent, as Qt would send it.
            event->accept();
            return true;
        });
    }

private:
    // Refuses a change that makes the text longer than it was and wider than the control.
    class FitsWidth : public QValidator {
    public:
        explicit FitsWidth(Window* edit) : QValidator(edit), m_edit(edit) {}
        State validate(QString& input, int&) const override
        {
            if (input.size() <= m_edit->m_accepted.size() || m_edit->Fits(input))
                return Acceptable;
            return Invalid;
        }

    private:
        Window* m_edit;
    };

    bool Fits(const QString& text) const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const QMargins margins = textMargins();
        const int room = contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
        return fontMetrics().horizontalAdvance(text) <= room;
    }

    CEdit* m_owner;
    QString m_accepted;  // the text before the change being validated
};

CEdit::CEdit() = default;

CEdit::~CEdit()
{
    delete m_window.data();
}

BOOL CEdit::Create(DWORD style, const CRect& rect, QWidget* parent, UINT id)
{
    if (m_window || !parent)
        return FALSE;
    m_window = new Window(this, parent, style & ES_AUTOHSCROLL);
    SetWindowObject(m_window);
    m_window->setProperty("controlId", id);
    m_window->setFrame(style & WS_BORDER);
    if (!(style & WS_TABSTOP))
        m_window->setFocusPolicy(Qt::ClickFocus);
    m_window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (style & WS_VISIBLE)
        m_window->show();
    return TRUE;
}

BOOL CEdit::DestroyWindow()
{
    if (!m_window)
        return FALSE;
    Window* window = m_window;
    m_window = nullptr;
    window->Detach();
    window->setProperty("controlId", QVariant());
    if (window->hasFocus()) {
        for (QWidget* ancestor = window->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (ancestor->focusPolicy() != Qt::NoFocus) {
                ancestor->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    window->hide();
    // Its own key event may still be on the way out of it.
    window->deleteLater();
    return TRUE;
}

QWidget* CEdit::GetSafeHwnd() const
{
    return m_window;
}

void CEdit::Attach(QLineEdit* control)
{
    m_attached = control;
}

QLineEdit* CEdit::line() const
{
    return m_window ? static_cast<QLineEdit*>(m_window.data()) : m_attached.data();
}

void CEdit::SetWindowText(const QString& text)
{
    if (m_window)
        m_window->SetText(text);
    else if (m_attached)
        m_attached->setText(text);
}

QString CEdit::GetWindowText() const
{
    const QLineEdit* edit = line();
    return edit ? edit->text() : QString();
}

void CEdit::SetFocus()
{
    if (QLineEdit* edit = line())
        edit->setFocus(Qt::OtherFocusReason);
}
