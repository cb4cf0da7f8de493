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

// Dialogs 155 and 153: one number.
constexpr DialogControl kRateControls[] = {
    {IDC_OK, ControlKind::DefPushButton, "OK", 129, 7, 50, 14, WS_TABSTOP, 0},
    {IDC_CANCEL, ControlKind::PushButton, "Cancel", 129, 24, 50, 14, WS_TABSTOP, 0},
    {IDC_VALUE, ControlKind::Edit, nullptr, 35, 29, 40, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
    {0xFFFF, ControlKind::Static, "Playback Rate:", 7, 16, 49, 8, 0, 0},
};

constexpr DialogControl kPitchControls[] = {
    {IDC_OK, ControlKind::DefPushButton, "OK", 129, 7, 50, 14, WS_TABSTOP, 0},
    {IDC_CANCEL, ControlKind::PushButton, "Cancel", 129, 24, 50, 14, WS_TABSTOP, 0},
    {IDC_VALUE, ControlKind::Edit, nullptr, 35, 29, 40, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
    {0xFFFF, ControlKind::Static, "Pitch:", 7, 16, 19, 8, 0, 0},
};

constexpr DialogControl kVolumeControls[] = {
    {IDC_OK, ControlKind::DefPushButton, "OK", 129, 7, 50, 14, WS_TABSTOP, 0},
    {IDC_CANCEL, ControlKind::PushButton, "Cancel", 129, 24, 50, 14, WS_TABSTOP, 0},
    {0xFFFF, ControlKind::Static, "Volume:", 7, 16, 26, 8, 0, 0},
    {IDC_VOLUME, ControlKind::Trackbar, nullptr, 17, 26, 100, 15, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 0},
};

// Dialog 154: the check boxes only show what the device offers.
constexpr DialogControl kDriverInformationControls[] = {
    {IDC_OK, ControlKind::DefPushButton, "OK", 179, 71, 50, 14, WS_TABSTOP, 0},
    {0xFFFF, ControlKind::Static, "Audio Device Information", 7, 7, 82, 8, 0, 0},
    {0xFFFF, ControlKind::Static, "Manufacturer:", 7, 22, 47, 8, 0, 0},
    {IDC_MANUFACTURER, ControlKind::Static, "Unknown", 55, 23, 174, 8, 0, 0},
    {0xFFFF, ControlKind::Static, "This device supports:", 7, 36, 69, 8, 0, 0},
    {IDC_PITCH_CONTROL, ControlKind::CheckBox, "Pitch Control", 23, 63, 57, 10, WS_TABSTOP, 0},
    {IDC_RATE_CONTROL, ControlKind::CheckBox, "Playback Rate Control", 23, 76, 87, 10, WS_TABSTOP, 0},
    {IDC_VOLUME_CONTROL, ControlKind::CheckBox, "Volume Control", 23, 50, 64, 10, 0, 0},
};

// Dialog 160: a one-octave keyboard, the naturals lower and the sharps higher, 15 units apart.
constexpr DialogControl kDeviceTestControls[] = {
    {IDC_OK, ControlKind::DefPushButton, "Play", 257, 159, 50, 14, WS_TABSTOP, 0},
    {IDC_CANCEL, ControlKind::PushButton, "Cancel", 257, 176, 50, 14, WS_TABSTOP, 0},
    {IDC_KEY_C, ControlKind::PushButton, "C", 15, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_E, ControlKind::PushButton, "E", 75, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_C_SHARP, ControlKind::PushButton, "C+", 30, 7, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_D_SHARP, ControlKind::PushButton, "D+", 60, 7, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_F, ControlKind::PushButton, "F", 90, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_D, ControlKind::PushButton, "D", 45, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_A_SHARP, ControlKind::PushButton, "A+", 165, 7, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_G_SHARP, ControlKind::PushButton, "G+", 135, 7, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_A, ControlKind::PushButton, "A", 150, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_F_SHARP, ControlKind::PushButton, "F+", 105, 7, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_B, ControlKind::PushButton, "B", 180, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_KEY_G, ControlKind::PushButton, "G", 120, 45, 14, 85, WS_TABSTOP, 0},
    {IDC_MELODY, ControlKind::Edit, nullptr, 17, 158, 234, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0},
    {IDC_KEY_UPPER_C, ControlKind::PushButton, "c", 195, 45, 14, 85, WS_TABSTOP, 0},
};

constexpr DWORD kModalStyle = DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_CAPTION | WS_SYSMENU;

constexpr DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Tarvelo", "MS Shell Dlg", 8, 235, 55, kModalStyle, kAboutControls},
    {IDD_EXTERNAL_COMMAND, "Set External Command", "MS Shell Dlg", 8, 300, 95, kModalStyle, kExternalCommandControls},
    {IDD_AUDIOCONTROLS, nullptr, "MS Shell Dlg", 8, 350, 59, DS_SETFONT | DS_FIXEDSYS | WS_CHILD, kAudioControls},
    {IDD_PITCH, "Pitch", "MS Shell Dlg", 8, 186, 55, kModalStyle, kPitchControls},
    {IDD_DRIVER_INFORMATION, "Audio Device Information", "MS Shell Dlg", 8, 236, 94, kModalStyle,
     kDriverInformationControls},
    {IDD_PLAYBACK_RATE, "Playback Rate", "MS Shell Dlg", 8, 186, 55, kModalStyle, kRateControls},
    {IDD_VOLUME, "Volume", "MS Shell Dlg", 8, 186, 55, kModalStyle, kVolumeControls},
    {IDD_DEVICE_TEST, "Audio Device Test", "MS Shell Dlg", 8, 319, 206, kModalStyle, kDeviceTestControls},
};

}  // namespace

std::span<const DialogTemplate> res::dialogTable()
{
    return kDialogs;
}
