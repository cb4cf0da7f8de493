#include "platform/framework/winapp.h"

#include "platform/framework/afxres.h"
#include "platform/system/settings_store.h"
#include "res/resources.h"

using tarvelo::sys::SettingsStore;

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const QString& appName)
    : m_pszAppName(appName.isEmpty() ? res::loadString(AFX_IDS_APP_TITLE) : appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    return SettingsStore::readString(section, entry, defaultValue);
}

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    return SettingsStore::readInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    return SettingsStore::writeString(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return SettingsStore::writeInt(section, entry, value) ? TRUE : FALSE;
}
