#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr ToolBarButton kMainButtons[] = {
    {ID_FILE_NEW, "document-new"}, {ID_FILE_OPEN, "document-open"}, {ID_FILE_SAVE, "document-save"},
    {ID_SEPARATOR, nullptr},       {ID_EDIT_CUT, "edit-cut"},       {ID_EDIT_COPY, "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste"}, {ID_SEPARATOR, nullptr},         {ID_FILE_PRINT, "document-print"},
    {ID_APP_ABOUT, "help-about"},
};

constexpr ToolBarResource kToolBars[] = {
    {IDR_MAINFRAME, 16, 15, kMainButtons},
};

}  // namespace

std::span<const ToolBarResource> res::toolBarTable()
{
    return kToolBars;
}
