#pragma once
// The application object: the process-wide services the system's classes reach through
// AfxGetApp(): the settings store (profile operations), the title and the main window.

#include "cmdtarget.h"

#include <QString>
#include <QStringList>

#include <memory>

class CCommandLineInfo;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class CSingleDocTemplate;
namespace tarvelo::sys {
class TerminationSignals;
}

class CWinApp : public CCmdTarget {
public:
    // Without a name the application takes its title from string 57344 when it starts.
    explicit CWinApp(const QString& appName = {});
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // From here on a request to end the process (SIGTERM, SIGHUP, SIGINT) closes the main
    // window as the user's close does, so the exit saves what it saves for the user. Until the
    // application object is gone, a request that comes while the exit runs waits unread.
    virtual BOOL InitInstance();
    // After the message loop: the frame and document close, then the recent-file list and the
    // print-preview page count are saved (unless a registration switch ran).
    virtual int ExitInstance();
    // The message loop between InitInstance and ExitInstance; its result is ExitInstance's.
    // A process that is ended from inside the loop by exit() (Qt's X11 platform does so when
    // its display goes away) runs ExitInstance from an exit handler, before any static object
    // is destroyed: the windows close while Qt still stands, the sound output is released while
    // its thread still runs, and what the exit saves is saved.
    int Run();
    // A request to end the process: modal windows are dismissed, the main window closes and
    // the message loop ends.
    virtual void OnEndRequest();

    // The settings store is the one platform/system names; the company only documents it.
    void SetRegistryKey(const QString& company) { m_strRegistryKey = company; }
    // The recent-file list of up to maxRecentFiles entries and the print-preview page count.
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    // Takes ownership of the one template.
    void AddDocTemplate(CSingleDocTemplate* docTemplate);

    // The arguments, program name first (QCoreApplication::arguments() unless set).
    QStringList m_commandLine;
    void ParseCommandLine(CCommandLineInfo& info);
    // FALSE: the process is to end (a failure, a print, a registration switch).
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // The framework's commands: New, Open, Print Setup, Exit and the recent files.
    bool OnCmdMsg(UINT nID, bool run) override;
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    virtual CDocument* OpenDocumentFile(const QString& systemPath);
    void AddToRecentFileList(const QString& systemPath);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Shows the recent files in the main window's File menu.
    void UpdateRecentFileMenu();

    // The settings store: one section per group; a missing value yields the default.
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {});
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
    BOOL WriteProfileString(const QString& section, const QString& entry, const QString& value);
    BOOL WriteProfileInt(const QString& section, const QString& entry, int value);

    QString m_pszAppName;
    CFrameWnd* m_pMainWnd = nullptr;
    int m_nNumPreviewPages = 0;

private:
    QString m_strRegistryKey;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<tarvelo::sys::TerminationSignals> m_endRequests;
    bool m_bSaveProfileAtExit = true;
};

// The one application object, or null before it is constructed and after it is gone.
CWinApp* AfxGetApp();
// The application's main window, or null.
CFrameWnd* AfxGetMainWnd();

// Start-up services of the platform the system was written for. Qt's widgets need no common
// controls set up, and nothing here embeds OLE objects, so each of these has nothing to do
// on Linux, and none can fail.
inline void InitCommonControls() {}
inline void AfxOleInit() {}
inline void AfxEnableControlContainer() {}
