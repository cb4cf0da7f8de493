#pragma once
// The shapes of the resource data in res/: menus, accelerators, toolbars, strings and dialog
// templates, as plain tables the framework builds its windows from.

#include "wintypes.h"

#include <Qt>

#include <span>

// Menu item flags, in the values the system's code passes.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// One line of a menu: popups open a level, their items follow one level deeper.
struct MenuLine {
    int depth;            // 0: a popup of the bar (or of a popup menu resource)
    UINT id;              // 0 for popups and separators
    const char* caption;  // exactly as shown, "&" and "\t..." included; null for a separator
    UINT flags;           // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
};

struct MenuResource {
    UINT id;
    std::span<const MenuLine> lines;
};

struct Accelerator {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    UINT command;
};

struct AcceleratorTable {
    UINT id;
    std::span<const Accelerator> entries;
};

struct ToolBarButton {
    UINT command;           // ID_SEPARATOR for a gap
    const char* themeIcon;  // the icon theme's name for the image, null for a separator
};

struct ToolBarResource {
    UINT id;
    int buttonWidth;
    int buttonHeight;
    std::span<const ToolBarButton> buttons;
};

struct StringResource {
    UINT id;
    const char* text;
};

enum class ControlKind {
    PushButton,
    DefPushButton,
    Static,
    Icon,
    Trackbar,
    Edit,
    CheckBox,  // plain: a click tells the dialog and changes nothing; the program sets the state
    RadioButton,
    GroupBox,
};

// Control and dialog style bits that the framework honours.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD SS_NOPREFIX = 0x00000080;
inline constexpr DWORD BS_CENTER = 0x00000300;
inline constexpr DWORD TBS_TOP = 0x00000004;
inline constexpr DWORD TBS_VERT = 0x00000002;
inline constexpr DWORD TBS_BOTH = 0x00000008;
inline constexpr DWORD TBS_NOTICKS = 0x00000010;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD DS_FIXEDSYS = 0x00000008;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
// An edit without it holds no more text than fits in its width: typing that would overflow
// it is refused. Honoured by CEdit.
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;

struct DialogControl {
    UINT id;
    ControlKind kind;
    const char* text;  // for an icon: null; its image is the resource named by iconId
    int x, y, cx, cy;  // dialog units
    DWORD style;
    DWORD exStyle;
    UINT iconId = 0;
};

struct DialogTemplate {
    UINT id;
    const char* caption;  // null: no caption (a child form)
    const char* fontFace;
    int pointSize;
    int cx, cy;  // dialog units
    DWORD style;
    std::span<const DialogControl> controls;
};
