#include "platform/framework/menu.h"

#include "platform/framework/frame.h"
#include "platform/framework/resource_set.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

constexpr const char* kCommandProperty = "tarveloCommand";

QList<QAction*> itemsOf(QWidget* menu)
{
    return menu ? menu->actions() : QList<QAction*>{};
}

QAction* makeItem(QWidget* parent, UINT flags, UINT id, const QString& caption)
{
    auto* action = new QAction(parent);
    if (flags & MF_SEPARATOR) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
        action->setProperty(kCommandProperty, id);
    }
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

// A menu item's state follows the item, not the Qt action: a check mark does not toggle by
// itself when the item is chosen.
void setChecked(QAction* action, bool checked)
{
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
}

QAction* findByCommand(QWidget* menu, UINT id)
{
    for (QAction* action : itemsOf(menu)) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = findByCommand(sub, id))
                return found;
        } else if (!action->isSeparator() && commandOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

UINT stateOf(const QAction* action)
{
    UINT state = 0;
    if (!action->isEnabled())
        state |= MF_GRAYED;
    if (action->isCheckable() && action->isChecked())
        state |= MF_CHECKED;
    if (action->isSeparator())
        state |= MF_SEPARATOR;
    if (action->menu())
        state |= MF_POPUP;
    return state;
}

}  // namespace

UINT commandOf(const QAction* action)
{
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

void buildMenu(QWidget* target, const MenuResource& resource)
{
    std::vector<QWidget*> levels{target};
    for (const MenuLine& line : resource.lines) {
        levels.resize(size_t(line.depth) + 1);
        QWidget* parent = levels[size_t(line.depth)];
        if (line.flags & MF_POPUP) {
            auto* popup = new QMenu(QString::fromUtf8(line.caption), parent);
            parent->addAction(popup->menuAction());
            levels.push_back(popup);
        } else {
            parent->addAction(makeItem(parent, line.flags, line.id, QString::fromUtf8(line.caption)));
        }
    }
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    const MenuResource* resource = resource_set::findMenu(resourceId);
    if (!resource)
        return FALSE;
    m_owned = std::make_unique<QMenu>();
    buildMenu(m_owned.get(), *resource);
    m_menu = m_owned.get();
    return TRUE;
}

QAction* CMenu::ActionOf(UINT item, UINT flags) const
{
    if (flags & MF_BYPOSITION) {
        const QList<QAction*> items = itemsOf(m_menu);
        return item < UINT(items.size()) ? items[int(item)] : nullptr;
    }
    return findByCommand(m_menu, item);
}

int CMenu::GetMenuItemCount() const
{
    return m_menu ? int(m_menu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    QAction* action = ActionOf(UINT(position), MF_BYPOSITION);
    if (!action)
        return 0;
    return action->menu() ? UINT(-1) : commandOf(action);
}

QString CMenu::GetMenuString(UINT item, UINT flags) const
{
    QAction* action = ActionOf(item, flags);
    return action && !action->isSeparator() ? action->text() : QString();
}

CMenu* CMenu::GetSubMenu(int position)
{
    QAction* action = ActionOf(UINT(position), MF_BYPOSITION);
    if (!action || !action->menu())
        return nullptr;
    std::unique_ptr<CMenu>& handle = m_subs[action->menu()];
    if (!handle)
        handle = std::make_unique<CMenu>(action->menu());
    return handle.get();
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    QAction* action = ActionOf(item, flags);
    if (!action)
        return UINT(-1);
    const UINT previous = stateOf(action) & MF_GRAYED;
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    QAction* action = ActionOf(item, flags);
    if (!action)
        return UINT(-1);
    const UINT previous = stateOf(action) & MF_CHECKED;
    setChecked(action, flags & MF_CHECKED);
    return previous;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    QAction* action = ActionOf(item, flags);
    return action ? stateOf(action) : UINT(-1);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT newId, const QString& caption)
{
    if (!m_menu)
        return FALSE;
    QAction* before = nullptr;
    if (flags & MF_BYPOSITION) {
        before = ActionOf(position, MF_BYPOSITION);  // past the end: appended
    } else {
        before = findByCommand(m_menu, position);
        if (!before)
            return FALSE;
    }
    m_menu->insertAction(before, makeItem(m_menu, flags, newId, caption));
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT item, UINT flags)
{
    QAction* action = ActionOf(item, flags);
    if (!action)
        return FALSE;
    for (QObject* holder : action->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(holder))
            widget->removeAction(action);
    if (!action->menu() && action->parent() && qobject_cast<QWidget*>(action->parent()))
        action->deleteLater();
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CFrameWnd* owner)
{
    auto* popup = qobject_cast<QMenu*>(m_menu);
    if (!popup)
        return FALSE;
    QAction* chosen = popup->exec(QPoint(x, y));
    const UINT command = commandOf(chosen);
    if (flags & TPM_RETURNCMD)
        return BOOL(command);
    if (command && owner)
        owner->RouteCommand(command, true);
    return TRUE;
}
