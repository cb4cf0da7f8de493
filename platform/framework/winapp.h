#pragma once
// The application object: the process-wide services the system's classes reach through
// AfxGetApp(): the settings store (profile operations), the title and the main window.

#include "cmdtarget.h"

#include <QString>

class CFrameWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the application takes its title from string 57344.
    explicit CWinApp(const QString& appName = {});
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }

    // The settings store: one section per group; a missing value yields the default.
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = {});
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
    BOOL WriteProfileString(const QString& section, const QString& entry, const QString& value);
    BOOL WriteProfileInt(const QString& section, const QString& entry, int value);

    QString m_pszAppName;
    CFrameWnd* m_pMainWnd = nullptr;
};

// The one application object, or null before it is constructed and after it is gone.
CWinApp* AfxGetApp();
