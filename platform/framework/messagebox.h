#pragma once
// Message boxes, with one hook through which a test answers and records them instead of
// showing them.

#include "wintypes.h"

#include <QString>

#include <functional>

class QWidget;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_TYPEMASK = 0x000F;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    QWidget* owner;  // null: no owner window
    QString text;
    QString caption;
    UINT type;  // MB_* buttons | icon
};

// Answers a message box instead of showing it; returns the button id (IDOK, ...).
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
// Installs the hook (an empty one removes it); returns the one it replaced.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// A box with exactly this owner, text, caption and type.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type);
// The application's box: its title as caption, owned by the main window, and an
// exclamation icon when the type names none.
int AfxMessageBox(const QString& text, UINT type = MB_OK);
