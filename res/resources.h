#pragma once
// Lookup of the resource data by number. Each answers null (or an empty string or icon) for a
// number it does not hold.

#include "platform/framework/resource_types.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace res {

const MenuResource* findMenu(UINT id);
const AcceleratorTable* findAccelerators(UINT id);
const ToolBarResource* findToolBar(UINT id);
const DialogTemplate* findDialog(UINT id);
// The string's text, or an empty string.
QString loadString(UINT id);
// The icon resource (128: the main icon), drawn at any size.
QIcon loadIcon(UINT id);
// The toolbar's own image of a command, for a theme that has none: buttonWidth x buttonHeight.
QPixmap toolBarImage(UINT command, int width, int height);

}  // namespace res
