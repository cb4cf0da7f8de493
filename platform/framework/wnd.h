#pragma once
// A window's message handlers, called as the platform's message maps call them. The
// framework turns the window's Qt events into these messages once (WindowProc); a handler
// that wants the window's own processing of its message calls the base handler, which is
// what each one here does.

#include "cmdtarget.h"
#include "resource_types.h"
#include "wintypes.h"

#include <QString>

#include <functional>
#include <span>

class QEvent;
class QWidget;
class CWnd;

inline constexpr int CW_USEDEFAULT = int(0x80000000);

// What a window is made with; PreCreateWindow may change it before the window exists.
struct CREATESTRUCT {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;  // the window's size without its decorations
    int cy = CW_USEDEFAULT;
    QString lpszName;
    DWORD style = 0;  // WS_* and the control's own style bits
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The head of every notification a control sends: who sent it, and what it says.
struct NMHDR {
    CWnd* hwndFrom = nullptr;
    UINT idFrom = 0;
    UINT code = 0;
};

inline constexpr UINT NM_DBLCLK = UINT(-3);

// The mouse buttons held and the keys Shift and Ctrl, as a mouse message carries them.
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// One notch of the wheel.
inline constexpr short WHEEL_DELTA = 120;

// The flags of a key or character message: the high word of its key data. The low byte, the
// keyboard's scan code, stays 0: Qt gives no PC scan codes.
inline constexpr UINT KF_EXTENDED = 0x0100;
inline constexpr UINT KF_ALTDOWN = 0x2000;
inline constexpr UINT KF_REPEAT = 0x4000;  // the key was down already: an automatic repeat

class CWnd : public CCmdTarget {
public:
    // The keyboard's messages reach the window with the focus: the virtual key (see
    // virtual_keys.h), then each character the key types (Enter 13, Backspace 8, Escape 27).
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The mouse's: MK_* flags and the point in the window's client coordinates (a scroll
    // view's viewport, whatever its scroll position); the wheel's point is on the screen.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    // Moves with or without a button held, and the release of the left button.
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    // In multiples of WHEEL_DELTA for a wheel with notches: positive away from the user, and
    // for the sideways wheel to the right.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual BOOL OnMouseHWheel(UINT nFlags, short zDelta, CPoint pt);
    // A notification (an NM_* code) from the child control id; TRUE when it was handled.
    virtual BOOL OnNotify(UINT id, UINT code);
    // A notification of the window's own control, reflected back to the window that is that
    // control (a tree view's selection change, label edit, drag): TRUE when handled. *pResult
    // is the answer the control acts on; it starts at 0.
    virtual BOOL OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult);

    // The window's style bits. ModifyStyle removes, then adds, and lets the window apply
    // what changed; TRUE when anything did.
    DWORD GetStyle() const { return m_dwStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);

    // The window that has the keyboard focus, or null when it is none of the framework's
    // windows (or no window of the application has the focus).
    static CWnd* GetFocus();
    // The window a widget shows: a view is its own widget; a control created by the
    // framework names its window object on its widget (see SetWindowObject).
    static CWnd* FromWidget(QWidget* widget);

    // Where an event arrives: the keyboard's at the widget with the focus, the mouse's at the
    // client area. Mouse events that reach the widget itself are its frame's, or the client
    // area's passed on, and are no messages.
    enum class Input { Keyboard, Mouse };
    // The widget's own (Qt's) handling of an event; its result is the event function's.
    using DefWindowProc = std::function<bool(QEvent*)>;
    // Turns an event of that input into the handlers above. Every other event, and a key
    // without a virtual key or a character, goes straight to defWindowProc.
    bool WindowProc(QEvent* event, Input input, const DefWindowProc& defWindowProc);

protected:
    // Makes widget answer FromWidget with this window object.
    void SetWindowObject(QWidget* widget);
    // The style bits have changed from oldStyle to the current ones.
    virtual void OnStyleChanged([[maybe_unused]] DWORD oldStyle) {}

    // The window's own processing of the message being handled. One Qt event is both a key's
    // message and its characters', so it runs at most once for them, when first asked for.
    BOOL Default();

private:
    struct HandledMessage;
    void SendKeyMessages();
    void SendMouseMessage();
    void SendWheelMessages();
    HandledMessage* m_pMessage = nullptr;
    DWORD m_dwStyle = 0;
};

// A message-map table of notifications: the handler for a code from a control.
template <class T>
struct NotifyEntry {
    UINT code;
    UINT id;
    void (T::*handler)();
};

template <class T>
BOOL dispatchNotify(T& target, std::span<const NotifyEntry<T>> table, UINT id, UINT code)
{
    for (const auto& entry : table) {
        if (entry.code == code && entry.id == id) {
            (target.*entry.handler)();
            return TRUE;
        }
    }
    return FALSE;
}

// A message-map table of reflected notifications: the handler for a code of the window's own
// control.
template <class T>
struct ReflectEntry {
    UINT code;
    void (T::*handler)(NMHDR* pNMHDR, LRESULT* pResult);
};

template <class T>
BOOL dispatchReflect(T& target, std::span<const ReflectEntry<T>> table, NMHDR* pNMHDR, LRESULT* pResult)
{
    for (const auto& entry : table) {
        if (entry.code == pNMHDR->code) {
            (target.*entry.handler)(pNMHDR, pResult);
            return TRUE;
        }
    }
    return FALSE;
}
