#include "platform/framework/wnd.h"

#include "platform/framework/virtual_keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include <limits>
#include <utility>

namespace {

constexpr const char* kWindowObject = "tarveloWindowObject";

}  // namespace

struct CWnd::HandledMessage {
    QEvent* event;
    const DefWindowProc& defWindowProc;
    bool processed = false;
    bool result = false;
};

namespace {

struct MouseMessage {
    QEvent::Type type;
    Qt::MouseButton button;
    void (CWnd::*handler)(UINT, CPoint);
};

// A second press within the double-click time arrives as the double-click alone, as on the
// platform; a right double-click has no handler here and gets the widget's own handling.
constexpr MouseMessage kMouseMessages[] = {
    {QEvent::MouseButtonPress, Qt::LeftButton, &CWnd::OnLButtonDown},
    {QEvent::MouseButtonDblClick, Qt::LeftButton, &CWnd::OnLButtonDblClk},
    {QEvent::MouseButtonPress, Qt::RightButton, &CWnd::OnRButtonDown},
    {QEvent::MouseButtonRelease, Qt::LeftButton, &CWnd::OnLButtonUp},
    {QEvent::MouseMove, Qt::NoButton, &CWnd::OnMouseMove},
};

struct ButtonFlag {
    Qt::MouseButton button;
    UINT flag;
};

constexpr ButtonFlag kButtonFlags[] = {
    {Qt::LeftButton, MK_LBUTTON},
    {Qt::RightButton, MK_RBUTTON},
    {Qt::MiddleButton, MK_MBUTTON},
};

struct ModifierFlag {
    Qt::KeyboardModifier modifier;
    UINT flag;
};

constexpr ModifierFlag kModifierFlags[] = {
    {Qt::ShiftModifier, MK_SHIFT},
    {Qt::ControlModifier, MK_CONTROL},
};

// The buttons held after the event (a press's own button included) and the keys.
UINT mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    for (const ButtonFlag& entry : kButtonFlags)
        if (buttons & entry.button)
            flags |= entry.flag;
    for (const ModifierFlag& entry : kModifierFlags)
        if (modifiers & entry.modifier)
            flags |= entry.flag;
    return flags;
}

UINT keyFlags(const QKeyEvent& key, bool extended)
{
    UINT flags = extended ? KF_EXTENDED : 0;
    if (key.modifiers() & Qt::AltModifier)
        flags |= KF_ALTDOWN;
    if (key.isAutoRepeat())
        flags |= KF_REPEAT;
    return flags;
}

// The characters a key types, one message for each UTF-16 unit as the platform sends them.
// Delete types nothing there, where Qt gives it the character DEL.
QString charactersOf(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Delete ? QString() : key.text();
}

CPoint toPoint(QPointF position)
{
    const QPoint point = position.toPoint();
    return CPoint{point.x(), point.y()};
}

short toDelta(int angle)
{
    return short(qBound(int(std::numeric_limits<short>::min()), angle, int(std::numeric_limits<short>::max())));
}

bool isMessageOf(QEvent::Type type, CWnd::Input input)
{
    if (input == CWnd::Input::Keyboard)
        return type == QEvent::KeyPress;
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::Wheel;
}

}  // namespace

bool CWnd::WindowProc(QEvent* event, Input input, const DefWindowProc& defWindowProc)
{
    if (!isMessageOf(event->type(), input))
        return defWindowProc(event);
    HandledMessage message{event, defWindowProc};
    // A handler may cause another message to this window before it returns.
    HandledMessage* const outer = std::exchange(m_pMessage, &message);
    switch (event->type()) {
    case QEvent::KeyPress:
        SendKeyMessages();
        break;
    case QEvent::Wheel:
        SendWheelMessages();
        break;
    default:
        SendMouseMessage();
        break;
    }
    m_pMessage = outer;
    if (message.processed)
        return message.result;
    // Handled, and not passed on: the event goes no further, to no parent widget either.
    event->accept();
    return true;
}

BOOL CWnd::Default()
{
    if (!m_pMessage)
        return FALSE;
    if (!m_pMessage->processed) {
        m_pMessage->processed = true;
        m_pMessage->result = m_pMessage->defWindowProc(m_pMessage->event);
    }
    return m_pMessage->result ? TRUE : FALSE;
}

void CWnd::SendKeyMessages()
{
    const auto& key = *static_cast<QKeyEvent*>(m_pMessage->event);
    const VirtualKey virtualKey = virtualKeyOf(key.key(), key.modifiers() & Qt::KeypadModifier);
    const UINT repeat = UINT(qMax(1, key.count()));
    const UINT flags = keyFlags(key, virtualKey.extended);
    const QString characters = charactersOf(key);
    if (virtualKey.code)
        OnKeyDown(virtualKey.code, repeat, flags);
    for (const QChar character : characters)
        OnChar(character.unicode(), repeat, flags);
    if (!virtualKey.code && characters.isEmpty())
        Default();
}

void CWnd::SendMouseMessage()
{
    const auto& mouse = *static_cast<QMouseEvent*>(m_pMessage->event);
    for (const MouseMessage& message : kMouseMessages) {
        if (message.type == mouse.type() && message.button == mouse.button()) {
            (this->*message.handler)(mouseFlags(mouse.buttons(), mouse.modifiers()), toPoint(mouse.position()));
            return;
        }
    }
    Default();
}

void CWnd::SendWheelMessages()
{
    const auto& wheel = *static_cast<QWheelEvent*>(m_pMessage->event);
    const UINT flags = mouseFlags(wheel.buttons(), wheel.modifiers());
    const CPoint pt = toPoint(wheel.globalPosition());
    const QPoint delta = wheel.angleDelta();
    if (delta.y() != 0)
        OnMouseWheel(flags, toDelta(delta.y()), pt);
    // Qt counts a turn of the sideways wheel to the right as negative, the platform as positive.
    if (delta.x() != 0)
        OnMouseHWheel(flags, toDelta(-delta.x()), pt);
    if (delta.isNull())
        Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return Default();
}

BOOL CWnd::OnMouseHWheel(UINT, short, CPoint)
{
    return Default();
}

BOOL CWnd::OnNotify(UINT, UINT)
{
    return FALSE;
}

BOOL CWnd::OnChildNotify(NMHDR*, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD oldStyle = m_dwStyle;
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (m_dwStyle == oldStyle)
        return FALSE;
    OnStyleChanged(oldStyle);
    return TRUE;
}

CWnd* CWnd::GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // A scroll area's viewport takes the focus for the area, which is the window.
    if (auto* area = focus ? qobject_cast<QAbstractScrollArea*>(focus->parentWidget()) : nullptr;
        area && area->viewport() == focus)
        focus = area;
    return FromWidget(focus);
}

CWnd* CWnd::FromWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* wnd = dynamic_cast<CWnd*>(widget))
        return wnd;
    return static_cast<CWnd*>(widget->property(kWindowObject).value<void*>());
}

void CWnd::SetWindowObject(QWidget* widget)
{
    widget->setProperty(kWindowObject, QVariant::fromValue(static_cast<void*>(this)));
}
