#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr MenuLine kMainMenu[] = {
    {0, 0, "&File", MF_POPUP},
    {1, ID_FILE_NEW, "&New\tCtrl+N", 0},
    {1, ID_FILE_OPEN, "&Open...\tCtrl+O", 0},
    {1, ID_FILE_SAVE, "&Save\tCtrl+S", 0},
    {1, ID_FILE_SAVE_AS, "Save &As...", 0},
    {1, 0, nullptr, MF_SEPARATOR},
    {1, ID_FILE_PRINT, "&Print...\tCtrl+P", 0},
    {1, ID_FILE_PRINT_PREVIEW, "Print Pre&view", 0},
    {1, ID_FILE_PRINT_SETUP, "P&rint Setup...", 0},
    {1, 0, nullptr, MF_SEPARATOR},
    {1, ID_FILE_MRU_FILE1, "Recent File", MF_GRAYED},
    {1, 0, nullptr, MF_SEPARATOR},
    {1, ID_APP_EXIT, "E&xit", 0},
    {0, 0, "&View", MF_POPUP},
    {1, ID_VIEW_TOOLBAR, "&Toolbar", 0},
    {1, ID_VIEW_STATUS_BAR, "&Status Bar", 0},
    {1, ID_WINDOW_SPLIT, "&Split", 0},
    {0, 0, "&Play", MF_POPUP},
    {1, ID_PLAY_SHUFFLE, "&Shuffle", 0},
    {1, ID_PLAY_FORWARD, "&Forward", 0},
    {1, ID_PLAY_BACKWARD, "&Backward", 0},
    {1, ID_PLAY_PLAY, "&Play", 0},
    {1, ID_PLAY_STOP, "S&top", 0},
    {1, ID_PLAY_REPEAT, "&Repeat", 0},
    {0, 0, "&Data", MF_POPUP},
    {1, ID_DATA_SELECTFILES, "&Select Files", 0},
    {0, 0, "&Options", MF_POPUP},
    {1, ID_OPTIONS_SETEXTERNALCOMMANDPATH, "&Set External Command Path", 0},
    {1, ID_OPTIONS_SETSPEED, "Set Spee&d", 0},
    {1, ID_OPTIONS_SETPITCH, "Set &Pitch", 0},
    {1, ID_OPTIONS_SETVOLUME, "Set &Volume", 0},
    {0, 0, "&Help", MF_POPUP},
    {1, ID_APP_ABOUT, "&About Tarvelo...", 0},
    {1, ID_HELP_DRIVERINFORMATION, "&Driver Information", 0},
    {1, ID_HELP_TESTDEVICE, "&Test Device", 0},
};

constexpr MenuLine kDirectoryPopup[] = {
    {0, 0, "Popup", MF_POPUP},
    {1, ID_POPUP_ADDDIRECTORY, "&Add Directory", 0},
    {1, ID_POPUP_DELETE, "&Delete", 0},
    {1, ID_POPUP_RENAMEDIRECTORY, "&Rename Directory", 0},
};

constexpr MenuLine kFilePopup[] = {
    {0, 0, "Popup_File", MF_POPUP},         {1, ID_POPUPFILE_DELETE, "&Delete", 0},
    {1, ID_POPUPFILE_RENAME, "&Rename", 0}, {1, ID_POPUPFILE_RUNEXTERNALCOMMAND, "Run &External Command", 0},
    {1, 0, nullptr, MF_SEPARATOR},          {1, ID_POPUPFILE_PLAY, "&Play", 0},
    {1, ID_POPUPFILE_STOP, "&Stop", 0},
};

constexpr MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},
    {IDR_POPUP, kDirectoryPopup},
    {IDR_POPUP_FILE, kFilePopup},
};

}  // namespace

std::span<const MenuResource> res::menuTable()
{
    return kMenus;
}
