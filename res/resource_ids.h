#pragma once
// The application's resource numbers: menus, commands, dialogs and their controls.

#include "platform/framework/afxres.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_TARVELTYPE = 129;
inline constexpr UINT IDB_DIRECTORY_IMAGES = 133;
inline constexpr UINT IDR_POPUP = 134;
inline constexpr UINT IDR_POPUP_FILE = 135;
inline constexpr UINT IDD_EXTERNAL_COMMAND = 139;
inline constexpr UINT IDD_AUDIOCONTROLS = 150;
inline constexpr UINT IDD_PITCH = 153;
inline constexpr UINT IDD_DRIVER_INFORMATION = 154;
inline constexpr UINT IDD_PLAYBACK_RATE = 155;
inline constexpr UINT IDD_VOLUME = 156;
inline constexpr UINT IDD_DEVICE_TEST = 160;

// Commands of the menu bar and the popup menus.
inline constexpr UINT ID_POPUPFILE_RUNEXTERNALCOMMAND = 136;
inline constexpr UINT ID_PLAY_STOP = 138;
inline constexpr UINT ID_OPTIONS_SETEXTERNALCOMMANDPATH = 143;
inline constexpr UINT ID_PLAY_PLAY = 144;
inline constexpr UINT ID_POPUPFILE_PLAY = 146;
inline constexpr UINT ID_POPUPFILE_STOP = 148;
inline constexpr UINT ID_OPTIONS_SETSPEED = 152;
inline constexpr UINT ID_HELP_DRIVERINFORMATION = 155;
inline constexpr UINT ID_OPTIONS_SETPITCH = 156;
inline constexpr UINT ID_OPTIONS_SETVOLUME = 157;
inline constexpr UINT ID_PLAY_REPEAT = 158;
inline constexpr UINT ID_HELP_TESTDEVICE = 159;
inline constexpr UINT ID_PLAY_SHUFFLE = 32771;
inline constexpr UINT ID_DATA_SELECTFILES = 32773;
inline constexpr UINT ID_PLAY_FORWARD = 32774;
inline constexpr UINT ID_PLAY_BACKWARD = 32775;
inline constexpr UINT ID_POPUP_ADDDIRECTORY = 32776;
inline constexpr UINT ID_POPUP_DELETE = 32777;
inline constexpr UINT ID_POPUP_RENAMEDIRECTORY = 32779;
inline constexpr UINT ID_POPUPFILE_DELETE = 32780;
inline constexpr UINT ID_POPUPFILE_RENAME = 32781;

// Controls of the transport panel (dialog 150).
inline constexpr UINT IDC_PLAY = 1002;
inline constexpr UINT IDC_BACKWARD = 1005;
inline constexpr UINT IDC_RANDOMPICK = 1006;
inline constexpr UINT IDC_FORWARD = 1007;
inline constexpr UINT IDC_SLIDER = 1009;
inline constexpr UINT IDC_REWIND = 1010;

// The rate and pitch dialogs' number (dialogs 155 and 153) and the volume dialog's slider (156).
inline constexpr UINT IDC_VALUE = 1011;
inline constexpr UINT IDC_VOLUME = 1022;

// The device information dialog (154).
inline constexpr UINT IDC_MANUFACTURER = 1012;
inline constexpr UINT IDC_PITCH_CONTROL = 1018;
inline constexpr UINT IDC_RATE_CONTROL = 1019;
inline constexpr UINT IDC_VOLUME_CONTROL = 1021;

// The device test (160): the keyboard from C to the C above it, and the melody.
inline constexpr UINT IDC_KEY_C = 1024;
inline constexpr UINT IDC_KEY_C_SHARP = 1003;
inline constexpr UINT IDC_KEY_D = 1025;
inline constexpr UINT IDC_KEY_D_SHARP = 1004;
inline constexpr UINT IDC_KEY_E = 1002;
inline constexpr UINT IDC_KEY_F = 1026;
inline constexpr UINT IDC_KEY_F_SHARP = 1011;
inline constexpr UINT IDC_KEY_G = 1013;
inline constexpr UINT IDC_KEY_G_SHARP = 1009;
inline constexpr UINT IDC_KEY_A = 1010;
inline constexpr UINT IDC_KEY_A_SHARP = 1027;
inline constexpr UINT IDC_KEY_B = 1012;
inline constexpr UINT IDC_KEY_UPPER_C = 1014;
inline constexpr UINT IDC_MELODY = 1028;

// The controls of "Set External Command" (dialog 139).
inline constexpr UINT IDC_COMMAND_PATH = 1000;
inline constexpr UINT IDC_BROWSE = 1001;
inline constexpr UINT IDC_RUN_NORMAL = 1002;
inline constexpr UINT IDC_RUN_MINIMIZED = 1003;

// The file list's in-place rename edit, a child of the list.
inline constexpr UINT IDC_RENAME_EDIT = 136;

// The buttons that end a dialog, as the About box and the dialogs name them.
inline constexpr UINT IDC_OK = 1;
inline constexpr UINT IDC_CANCEL = 2;
