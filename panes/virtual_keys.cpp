#include "panes/virtual_keys.h"

namespace {

struct KeyPair {
    int qtKey;
    int virtualKey;
};

// Enter on the keypad is the same key to the panes as Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},  {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_F2, VK_F2},        {Qt::Key_F5, VK_F5},
};

}  // namespace

int virtualKeyOf(int qtKey)
{
    for (const KeyPair& pair : kKeys)
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    return 0;
}
