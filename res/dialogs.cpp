#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr DialogControl kAboutControls[] = {
    {0xFFFF, ControlKind::Icon, nullptr, 11, 17, 20, 20, 0, 0, IDR_MAINFRAME},
    {0xFFFF, ControlKind::Static, "Tarvelo Version 1.0", 40, 10, 119, 8, SS_NOPREFIX, 0},
    {IDC_OK, ControlKind::DefPushButton, "OK", 178, 7, 50, 16, WS_GROUP | WS_TABSTOP, 0},
};

// The transport panel: no control takes the tab stop.
constexpr DialogControl kAudioControls[] = {
    {IDC_SLIDER, ControlKind::Trackbar, nullptr, 5, 7, 338, 25, TBS_TOP, WS_EX_DLGMODALFRAME | WS_EX_TRANSPARENT},
    {IDC_PLAY, ControlKind::PushButton, "Play", 95, 38, 24, 14, 0, 0},
    {IDC_BACKWARD, ControlKind::PushButton, "Backward", 5, 38, 36, 14, BS_CENTER, 0},
    {IDC_RANDOMPICK, ControlKind::PushButton, "Random Pick", 298, 38, 45, 14, 0, 0},
    {IDC_FORWARD, ControlKind::PushButton, "Forward", 132, 38, 32, 14, 0, 0},
    {IDC_REWIND, ControlKind::PushButton, "Rewind", 54, 38, 28, 14, 0, 0},
};

// "Set External Command": the program's path and its window mode.
constexpr DialogControl kExternalCommandControls[] = {
    {IDC_COMMAND_PATH, ControlKind::Edit, nullptr, 15, 21, 253, 14, WS_TABSTOP, 0},
    {IDC_RUN_NORMAL, ControlKind::RadioButton, "Normal Window", 31, 55, 65, 10, WS_GROUP | WS_TABSTOP, 0},
    {IDC_RUN_MINIMIZED, ControlKind::RadioButton, "Run Minimized", 31, 68, 61, 10, WS_TABSTOP, 0},
    {IDC_OK, ControlKind::DefPushButton, "OK", 187, 74, 50, 14, WS_TABSTOP, 0},
    {IDC_CANCEL, ControlKind::PushButton, "Cancel", 243, 74, 50, 14, WS_TABSTOP, 0},
    {IDC_BROWSE, ControlKind::PushButton, "...", 271, 21, 22, 14, WS_TABSTOP, 0},
    {0xFFFF, ControlKind::Static, "Path:", 7, 7, 18, 8, WS_GROUP, 0},
    {0xFFFF, ControlKind::GroupBox, "Run:", 22, 45, 87, 43, 0, 0},
};

constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Tarvelo", "MS Shell Dlg", 8, 235, 55,
     DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_CAPTION | WS_SYSMENU, kAboutControls},
    {IDD_EXTERNAL_COMMAND, "Set External Command", "MS Shell Dlg", 8, 300, 95,
     DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_CAPTION | WS_SYSMENU, kExternalCommandControls},
    {IDD_AUDIOCONTROLS, nullptr, "MS Shell Dlg", 8, 350, 59, DS_SETFONT | DS_FIXEDSYS | WS_CHILD, kAudioControls},
};

}  // namespace

std::span<const DialogTemplate> res::dialogTable()
{
    return kDialogs;
}
