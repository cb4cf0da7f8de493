#include "platform/framework/virtual_keys.h"

#include <Qt>

namespace {

enum class Block {
    Main,
    Extended,    // always sent with the extended prefix
    Navigation,  // extended in its own block; the same keys on the keypad (Num Lock off) are not
};

struct NamedKey {
    int qtKey;
    UINT virtualKey;
    Block block;
};

// Enter on the keypad is the same key to the handlers as Return, told apart by its flag.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK, Block::Main},      {Qt::Key_Tab, VK_TAB, Block::Main},
    {Qt::Key_Backtab, VK_TAB, Block::Main},         {Qt::Key_Return, VK_RETURN, Block::Main},
    {Qt::Key_Enter, VK_RETURN, Block::Extended},    {Qt::Key_Shift, VK_SHIFT, Block::Main},
    {Qt::Key_Control, VK_CONTROL, Block::Main},     {Qt::Key_Escape, VK_ESCAPE, Block::Main},
    {Qt::Key_Space, VK_SPACE, Block::Main},         {Qt::Key_PageUp, VK_PRIOR, Block::Navigation},
    {Qt::Key_PageDown, VK_NEXT, Block::Navigation}, {Qt::Key_End, VK_END, Block::Navigation},
    {Qt::Key_Home, VK_HOME, Block::Navigation},     {Qt::Key_Left, VK_LEFT, Block::Navigation},
    {Qt::Key_Up, VK_UP, Block::Navigation},         {Qt::Key_Right, VK_RIGHT, Block::Navigation},
    {Qt::Key_Down, VK_DOWN, Block::Navigation},     {Qt::Key_Insert, VK_INSERT, Block::Navigation},
    {Qt::Key_Delete, VK_DELETE, Block::Navigation},
};

struct KeyRange {
    int firstQtKey;
    int lastQtKey;
    UINT firstVirtualKey;
    UINT firstOnKeypad;  // 0: the keypad has none of these keys
};

constexpr KeyRange kKeyRanges[] = {
    {Qt::Key_0, Qt::Key_9, '0', VK_NUMPAD0},
    {Qt::Key_A, Qt::Key_Z, 'A', 0},
    {Qt::Key_F1, Qt::Key_F24, VK_F1, 0},
};

}  // namespace

VirtualKey virtualKeyOf(int qtKey, bool onKeypad)
{
    for (const NamedKey& key : kNamedKeys) {
        if (key.qtKey == qtKey) {
            const bool extended = key.block == Block::Extended || (key.block == Block::Navigation && !onKeypad);
            return VirtualKey{key.virtualKey, extended};
        }
    }
    for (const KeyRange& range : kKeyRanges) {
        if (qtKey >= range.firstQtKey && qtKey <= range.lastQtKey) {
            const UINT first = onKeypad && range.firstOnKeypad ? range.firstOnKeypad : range.firstVirtualKey;
            return VirtualKey{first + UINT(qtKey - range.firstQtKey), false};
        }
    }
    return {};
}
