#include "platform/framework/winapp.h"

#include "platform/framework/afxres.h"
#include "platform/framework/command_line_info.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frame.h"
#include "platform/framework/printing.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/recentfiles.h"
#include "platform/system/paths.h"
#include "platform/system/settings_store.h"
#include "platform/system/termination_signals.h"
#include "platform/framework/resource_set.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>

using tarvelo::sys::SettingsStore;

namespace {
CWinApp* g_app = nullptr;
// The application whose message loop runs, while it runs: an exit() from inside the loop ends it.
CWinApp* g_running = nullptr;

// Registered once, when a loop first starts, so that it comes after Qt's own exit-time
// cleanups were registered and runs before them.
void endTheRunningApplication()
{
    CWinApp* app = std::exchange(g_running, nullptr);
    // Only the loop's own thread ends it: from another one, the loop's thread may be anywhere,
    // holding anything.
    if (!app || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    // A modal window of a command lives on a stack that is never unwound: the frame must not
    // delete it as its child.
    for (int left = 64; left > 0; --left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->hide();
        modal->setParent(nullptr);
    }
    app->ExitInstance();
}
}  // namespace

CWinApp::CWinApp(const QString& appName) : m_pszAppName(appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_running == this)
        g_running = nullptr;
    // A frame and document still open here outlived the exit: the process is ending without
    // it, and with a static application object Qt may be gone already. They are left as they
    // are rather than torn down over what no longer stands.
    if (m_pDocTemplate)
        m_pDocTemplate->AbandonDocuments();
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CFrameWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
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

// ---- the framework's application commands ----

BOOL CWinApp::InitInstance()
{
    // Read here rather than at construction: the application's resources are handed over by
    // its own constructor, which runs after this class's.
    if (m_pszAppName.isEmpty())
        m_pszAppName = resource_set::loadString(AFX_IDS_APP_TITLE);
    m_endRequests = std::make_unique<tarvelo::sys::TerminationSignals>([this](int) { OnEndRequest(); });
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pDocTemplate)
        m_pDocTemplate->CloseAllDocuments();
    // A request from here on waits unread until the process has ended, and what the event loop
    // watched for it goes now, while Qt stands.
    if (m_endRequests)
        m_endRequests->stopListening();
    if (!m_bSaveProfileAtExit)
        return 0;
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), m_nNumPreviewPages);
    return 0;
}

int CWinApp::Run()
{
    static const bool registered = std::atexit(endTheRunningApplication) == 0;
    if (registered)
        g_running = this;
    QApplication::exec();
    g_running = nullptr;
    return ExitInstance();
}

void CWinApp::OnEndRequest()
{
    // Innermost first, each as its own Cancel or close button would; one that cannot be
    // dismissed so (a question without a way out) stays, and the loop's end takes it away.
    for (QWidget* dismissed = nullptr; QWidget* modal = QApplication::activeModalWidget(); dismissed = modal)
        if (modal == dismissed || !modal->close())
            break;
    if (m_pMainWnd)
        m_pMainWnd->close();
    QCoreApplication::quit();
    // A request during the start-up comes before the message loop runs, which quit() does not
    // reach: the loop ends as soon as it starts.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles)
{
    // The menu shows each recent path in at most this many characters.
    constexpr int kMaxDisplayLength = 30;
    if (maxRecentFiles > 0) {
        m_pRecentFileList =
            std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, QStringLiteral("Recent File List"),
                                              QStringLiteral("File%1"), int(maxRecentFiles), kMaxDisplayLength);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* docTemplate)
{
    m_pDocTemplate.reset(docTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    ::ParseCommandLine(m_commandLine.isEmpty() ? QCoreApplication::arguments() : m_commandLine, info);
}

namespace {

// A file named on the command line: a system path as it stands, else a native one.
std::optional<QString> commandLineFile(const QString& name)
{
    static const QRegularExpression systemForm(QStringLiteral("^[A-Za-z]:(\\\\|$)"));
    if (systemForm.match(name).hasMatch())
        return name;
    return tarvelo::sys::toSystemPath(QFileInfo(name).absoluteFilePath());
}

}  // namespace

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileDDE:
        // No shell talks DDE on Linux: the window starts as for no arguments.
        OnFileNew();
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        const std::optional<QString> file = commandLineFile(info.m_strFileName);
        if (!file) {
            AfxMessageBox(unmappedFileMessage(info.m_strFileName));
            return FALSE;
        }
        const bool print = info.m_nShellCommand == CCommandLineInfo::FilePrint ||
                           info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
        if (!m_pDocTemplate || !m_pDocTemplate->OpenDocumentFile(*file, print ? FALSE : TRUE))
            return FALSE;
        if (print) {
            setDirectPrintTarget(info.m_strPrinterName);
            if (m_pMainWnd)
                m_pMainWnd->RouteCommand(ID_FILE_PRINT_DIRECT, true);
            setDirectPrintTarget(QString());
            return FALSE;
        }
        return TRUE;
    }
    case CCommandLineInfo::AppRegister:
        m_bSaveProfileAtExit = false;
        return FALSE;
    case CCommandLineInfo::AppUnregister: {
        m_bSaveProfileAtExit = false;
        const bool removed = tarvelo::sys::SettingsStore::removeAll();
        AfxMessageBox(resource_set::loadString(removed ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE));
        return FALSE;
    }
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return FALSE;
}

bool CWinApp::OnCmdMsg(UINT nID, bool run)
{
    if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST) {
        const int index = int(nID - ID_FILE_MRU_FILE1);
        if (!m_pRecentFileList || index >= m_pRecentFileList->GetCount())
            return false;
        if (run)
            OnOpenRecentFile(nID);
        return true;
    }
    static constexpr CommandEntry<CWinApp> kCommands[] = {
        {ID_FILE_NEW, &CWinApp::OnFileNew},
        {ID_FILE_OPEN, &CWinApp::OnFileOpen},
        {ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup},
        {ID_APP_EXIT, &CWinApp::OnAppExit},
    };
    return dispatchCommand<CWinApp>(*this, kCommands, nID, run);
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    if (const std::optional<QString> file = promptFileName(m_pMainWnd, true))
        OpenDocumentFile(*file);
}

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&applicationPrinter(), m_pMainWnd);
    dialog.exec();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    const int index = int(nID - ID_FILE_MRU_FILE1);
    const QString path = (*m_pRecentFileList)[index];
    if (OpenDocumentFile(path))
        return TRUE;
    // A file that can no longer be opened leaves the list.
    m_pRecentFileList->Remove(index);
    UpdateRecentFileMenu();
    return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(const QString& systemPath)
{
    return m_pDocTemplate ? m_pDocTemplate->OpenDocumentFile(systemPath) : nullptr;
}

void CWinApp::AddToRecentFileList(const QString& systemPath)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(systemPath);
    UpdateRecentFileMenu();
}

void CWinApp::UpdateRecentFileMenu()
{
    if (!m_pRecentFileList || !m_pMainWnd)
        return;
    CMenu* bar = m_pMainWnd->GetMenu();
    if (!bar)
        return;
    for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
        QAction* top = bar->ActionOf(UINT(i), MF_BYPOSITION);
        if (!top || !top->menu())
            continue;
        CMenu popup(top->menu());
        if (popup.ActionOf(ID_FILE_MRU_FILE1, MF_BYCOMMAND)) {
            m_pRecentFileList->UpdateMenu(popup);
            return;
        }
    }
}
