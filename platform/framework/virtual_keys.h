#pragma once
// The platform's virtual-key codes, which the key messages carry, and the table that turns
// Qt's keys into them.

#include "wintypes.h"

inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// '0' to '9' and 'A' to 'Z' are their own codes.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F5 = 0x74;

struct VirtualKey {
    UINT code = 0;  // 0: a key with no code here
    // One of the keys a PC keyboard sends with the extended prefix: the arrow and editing
    // block beside the letters, and Enter on the keypad.
    bool extended = false;
};

// The virtual key of a Qt key; onKeypad: Qt marks the key as one of the numeric keypad's.
VirtualKey virtualKeyOf(int qtKey, bool onKeypad);
