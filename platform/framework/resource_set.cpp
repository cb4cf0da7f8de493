#include "platform/framework/resource_set.h"

namespace {

ResourceSet g_resources;

template <typename Resource>
const Resource* findById(std::span<const Resource> table, UINT id)
{
    for (const Resource& resource : table)
        if (resource.id == id)
            return &resource;
    return nullptr;
}

}  // namespace

void AfxSetResources(const ResourceSet& resources)
{
    g_resources = resources;
}

const MenuResource* resource_set::findMenu(UINT id)
{
    return findById(g_resources.menus, id);
}

const AcceleratorTable* resource_set::findAccelerators(UINT id)
{
    return findById(g_resources.accelerators, id);
}

const ToolBarResource* resource_set::findToolBar(UINT id)
{
    return findById(g_resources.toolBars, id);
}

const DialogTemplate* resource_set::findDialog(UINT id)
{
    return findById(g_resources.dialogs, id);
}

QString resource_set::loadString(UINT id)
{
    const StringResource* entry = findById(g_resources.strings, id);
    return entry ? QString::fromUtf8(entry->text) : QString();
}

QIcon resource_set::loadIcon(UINT id)
{
    const IconResource* icon = findById(g_resources.icons, id);
    return icon ? icon->draw() : QIcon();
}

QImage resource_set::loadBitmap(UINT id)
{
    const BitmapResource* bitmap = findById(g_resources.bitmaps, id);
    return bitmap ? bitmap->draw() : QImage();
}
