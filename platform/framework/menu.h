#pragma once
// Menus addressed the way the system's code addresses them: by position, by command number
// and by exact caption. A CMenu is a handle on a Qt menu bar or popup; the Qt widget owns
// the items, so handles are cheap and may be taken again at any time.

#include "resource_types.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class CFrameWnd;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    CMenu() = default;
    explicit CMenu(QWidget* menu) : m_menu(menu) {}

    // Builds the menu resource: a bar for the frame (CreateMenuBar) or a set of popups
    // (LoadMenu), whose first submenu is the one to open.
    BOOL LoadMenu(UINT resourceId);
    QWidget* GetWidget() const { return m_menu; }

    int GetMenuItemCount() const;            // -1 for a null menu
    UINT GetMenuItemID(int position) const;  // 0 for a separator, UINT(-1) for a popup
    // The item's caption as stored, "&" and "\t..." included; empty for a separator.
    QString GetMenuString(UINT item, UINT flags) const;
    // Null when the item is not a popup. The handle stays valid as long as this one.
    CMenu* GetSubMenu(int position);

    // Each returns the previous state (MF_GRAYED / MF_CHECKED bits), or UINT(-1) when the
    // item does not exist.
    UINT EnableMenuItem(UINT item, UINT flags);
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;

    BOOL InsertMenu(UINT position, UINT flags, UINT newId, const QString& caption);
    BOOL RemoveMenu(UINT item, UINT flags);

    // Opens a popup at a screen point; its chosen command is routed through owner. With
    // TPM_RETURNCMD the command is returned instead (0 when nothing was chosen).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CFrameWnd* owner);

    // The action that carries an item, or null.
    QAction* ActionOf(UINT item, UINT flags) const;

private:
    QWidget* m_menu = nullptr;
    std::unique_ptr<QWidget> m_owned;                   // a loaded popup resource that no window holds
    std::map<QWidget*, std::unique_ptr<CMenu>> m_subs;  // the handles GetSubMenu gave out
};

// The command number an action carries (0: none).
UINT commandOf(const QAction* action);
// Fills a menu bar or popup with the lines of a menu resource.
void buildMenu(QWidget* target, const MenuResource& resource);
