// Menu items are found by their exact caption, never by command number: the popup by its
// title in the menu bar, then the item by its caption in that popup.

#include "player/tarvelo_doc.h"

#include "platform/framework/menu.h"

int CTarveloDoc::FindMenuPosition(CMenu* pMenu, const QString& text)
{
    if (pMenu == nullptr)
        return -1;
    const int count = pMenu->GetMenuItemCount();
    for (int position = 0; position < count; ++position) {
        const QString caption = pMenu->GetMenuString(UINT(position), MF_BYPOSITION);
        // Separators have no text and never match, even an empty text.
        if (!caption.isEmpty() && caption.compare(text, Qt::CaseSensitive) == 0)
            return position;
    }
    return -1;
}
