#pragma once
// The player: the one document of the application. It owns the play list, the loaded PCM
// data with its format, the one output session, the transport state and the device
// settings; the three panes are views of it and read and write its fields directly.
//
// One class, its operations in files by group:
//   player/tarvelo_doc.cpp         making and ending it, a new document, the information dialog
//   player/command_map.cpp         its command table: command numbers to handlers
//   player/pane_lookup.cpp         finding the panes, redrawing the views
//   player/wave_loader.cpp         the WAV loader and a file's length
//   player/output_session.cpp      the output session: start, close, position, settings, errors
//   player/transport.cpp           play, pause, stop, repeat and the captions that follow them
//   player/menu_position.cpp       a menu item's position by its caption
//   player/play_list.cpp           the play list and moving through it
//   player/external_command.cpp    the external program's setting and start
//   device/device_menus.cpp        menu items that follow the device and the current file
//   device/settings_commands.cpp   the rate, pitch and volume dialogs
//   device/driver_information.cpp  the device information dialog
//   device/manufacturer_names.cpp  the makers' names
//   device/tone_test.cpp           the tone test

#include "platform/framework/document.h"
#include "platform/system/file_search.h"
#include "platform/waveout/waveout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CInfoDlg;
class QWidget;
class CMenu;
class CTarveloView;
class CAudioControls;

class CTarveloDoc : public CDocument {
public:
    CTarveloDoc();
    ~CTarveloDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    bool OnCmdMsg(UINT nID, bool run) override;

    // Panes, found through the view list (the first view of the class) and the main frame.
    CTarveloView* FindFileListView() const;
    CAudioControls* FindTransportPanel() const;
    QWidget* FindDirectoryTree() const;
    void RedrawAllViews();
    // Redraws the file list, where there is one.
    void RedrawFileList();

    // The WAV loader: 0 loaded, -1 not opened, -2 not a WAV file, -3 not PCM, -4 corrupt.
    // The buffer is still being filled when it returns (see pcm_block.h).
    int LoadWaveFile(QString path, WAVEFORMATEX& format, WAVEHDR& header, LONG startMs);
    // What LoadWaveFile from the start gives (result, message, format and m_nDataBytes alike),
    // reading only the header. The block it asks for goes into a header of its own and is
    // released at once, so the caller's header and whatever buffer it holds stay as they are.
    int CheckWaveFile(QString path, WAVEFORMATEX& format);
    // The length in milliseconds that a load of the file from its start would give it, read
    // from its header alone and without a message; -1 for a file that would not load.
    static LONG ReadLengthMs(const QString& path);
    // Bytes of m_waveFormat's data in ms milliseconds, truncated toward zero.
    LONG MillisecondsToBytes(LONG ms) const;

    // The output session. StartSession, CloseSession and the three Apply operations return 0,
    // or -1 after a failure they have reported; StartSession -2 where no sound output could be
    // opened at all (no sound server is there).
    int StartSession();
    int CloseSession(HWAVEOUT hWaveOut, WAVEHDR& header);
    // The heard position in milliseconds from the file's start (the pause position the session
    // started from, plus what it has played); -1 when the device cannot tell it (a failed call
    // has been reported).
    LONG GetPlayPosition();
    // Whether the session's output has gone from under it (the sound server ended); asks
    // without a report.
    bool OutputLost();
    // 0 for MMSYSERR_NOERROR; any other code is shown in a message box, and gives -1.
    int ReportWaveError(MMRESULT code);
    // x as the device's 16.16 fixed-point factor.
    static DWORD ToFixedPoint(float x);
    int ApplyPlaybackRate();
    int ApplyPitch();
    int ApplyVolume();

    // Transport: play, pause, resume and stop, and the captions that follow them.
    void OnPlay();
    void OnStop();
    // Stops a file whose buffer has played; a read that ended its data early is reported
    // then, naming the file and the error (-1), so that the file is not played again.
    int StopAtEndOfData();
    void OnRepeat();
    void Pause();
    int LoadCurrentFile(BOOL bFromStart);
    int SetMenuToPause();
    int SetMenuToPlay();
    // The position of the first item whose caption is exactly text, or -1.
    static int FindMenuPosition(CMenu* pMenu, const QString& text);

    // The play list and moving through it.
    void OnSelectFiles();
    void OnForward();
    void OnBackward();
    void OnShuffle();
    // The play list from the directory's WAV files. everyEntry, a reading of the whole
    // directory just made (its "*" search), spares a second reading of a directory that may
    // hold 100 000 names: the play list takes its WAV matches, as its own search would list them.
    void ScanDirectory(const std::optional<QList<tarvelo::sys::FileEntry>>* everyEntry = nullptr);
    void SetCurrent(LONG index);
    void SelectNext();
    void SelectPrevious();
    void PickRandomIndex();

    // The external program: its setting (the "Options" section) and its start, which says
    // in words why a start failed.
    void OnSetExternalCommandPath();
    void RunExternalCommand(const QString& command, const QString& parameters, int run);

    // Menu items that follow the device's capabilities and the current file.
    int SetMenuItemGrayed(BOOL bGray, const QString& strPopup, const QString& strItem);
    void UpdateDeviceMenus();
    // Stops playback and loads the current file of a play list that is not empty, only to see
    // that it plays: 0 when it does (no data is kept), else the loader's result, whose message
    // has been shown.
    int TestLoadCurrentFile();

    // The rate, pitch and volume dialogs: OK stores the value, which the next session applies.
    void OnSetSpeed();
    void OnSetPitch();
    void OnSetVolume();

    // The device's maker and the controls it offers, in the information dialog.
    void OnDriverInformation();
    // The maker's name for a manufacturer identifier; empty for one without a name.
    static QString GetManufacturerName(UINT wMid);
    // The information dialog, made at its first use and kept as long as the document.
    CInfoDlg& InfoDialog();

    // The tone test: notes and melodies, synthesised, on the document's session.
    void OnTestDevice();
    // 0 when the tone was submitted; -1 after a failure that has been reported.
    int PlayTone(const QString& name);
    int PlayMelody(const QString& melody);
    // Closes the open session, if any, and forgets its handle. When the device refuses (reported
    // by CloseSession) the session is abandoned as it stands, still reading its buffer: the
    // buffer goes with it, so that nothing later frees memory a device reads.
    void CloseOpenSession();

    double m_noteFrequency[13];
    QString m_strDirectory;
    HWAVEOUT m_hWaveOut = nullptr;
    QStringList m_fileList;
    LONG m_nCurrent = 0;
    // Zeroed, so that a buffer pointer is only ever one that the loader stored.
    WAVEHDR m_waveHeader{};
    BOOL m_bPaused = FALSE;
    LONG m_nLengthMs = 0;
    WAVEFORMATEX m_waveFormat{};
    LONG m_nLoaded = -1;
    DWORD m_dwPausePosition = 0;
    float m_fRate = 1.0f;
    // A dialog is a window, and the document is made (in unit tests, without any application)
    // before a window can be: the dialog is made when the command first needs it. Its flags
    // start at 0 either way, and nothing reads them before the dialog exists.
    std::unique_ptr<CInfoDlg> m_infoDlg;
    WAVEOUTCAPSW* m_pCaps = nullptr;
    float m_fPitch = 1.0f;
    DWORD m_wVolumeRight = 0x8888;
    DWORD m_wVolumeLeft = 0x8888;
    BOOL m_bRepeat = FALSE;

    // The size of the whole data of the file last loaded, whatever the start of its buffer.
    std::uint64_t m_nDataBytes = 0;
    // The file whose data the buffer holds.
    QString m_strBlockFile;
    // The file whose length m_nLengthMs and the slider's range hold, and its data's size then.
    QString m_strLengthFile;
    std::uint64_t m_nLengthDataBytes = 0;
};
