#pragma once
// The panes' key handlers take the platform's virtual-key codes; Qt's key events are turned
// into them here, once for every pane.

#include "platform/framework/wintypes.h"

#include <Qt>

inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F5 = 0x74;

// The virtual-key code of a Qt key, or 0 for a key no pane handles.
int virtualKeyOf(int qtKey);
