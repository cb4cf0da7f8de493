#pragma once
// The application's resources as the framework reads them. The framework holds none of its
// own: the application hands its tables over once, before its first window, as a program's
// resources come bound to it; so the framework links without any application's resources,
// and its tests give it theirs.

#include "platform/framework/resource_types.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <span>

struct IconResource {
    UINT id;
    QIcon (*draw)();  // drawn at every size it is asked for
};

struct BitmapResource {
    UINT id;
    QImage (*draw)();  // the bitmap at its own size, pixel for pixel
};

struct ResourceSet {
    std::span<const MenuResource> menus = {};
    std::span<const AcceleratorTable> accelerators = {};
    std::span<const ToolBarResource> toolBars = {};
    std::span<const DialogTemplate> dialogs = {};
    std::span<const StringResource> strings = {};
    std::span<const IconResource> icons = {};
    std::span<const BitmapResource> bitmaps = {};
};

// The resources that every later lookup reads; the tables must outlive those lookups.
void AfxSetResources(const ResourceSet& resources);

// Lookup by number. Each answers null (or an empty string or icon) for a number the
// application's resources do not hold.
namespace resource_set {

const MenuResource* findMenu(UINT id);
const AcceleratorTable* findAccelerators(UINT id);
const ToolBarResource* findToolBar(UINT id);
const DialogTemplate* findDialog(UINT id);
QString loadString(UINT id);
QIcon loadIcon(UINT id);
QImage loadBitmap(UINT id);
// The framework's own picture of a standard command (New, Open, Save, Cut, Copy, Paste,
// Print, About), width x height, for a desktop whose icon theme has none; null otherwise.
QPixmap toolBarImage(UINT command, int width, int height);

}  // namespace resource_set
