#include "app/tarvelo_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/commandline.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/messagebox.h"
#include "player/tarvelo_doc.h"
#include "res/resource.h"

namespace {

constexpr CommandEntry<CTarveloApp> kAppCommands[] = {
    {ID_APP_ABOUT, &CTarveloApp::OnAppAbout},
};

}  // namespace

CTarveloApp::CTarveloApp() = default;

BOOL CTarveloApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    if (!AfxOleInit()) {
        AfxMessageBox(QStringLiteral("The system's object services could not be started."), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    AfxEnableControlContainer();
    SetRegistryKey(QStringLiteral("kovra"));
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, [] { return new CTarveloDoc; }, [] { return new CMainFrame; },
        []() -> CView* { return new CTarveloView; }));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    m_pMainWnd->show();
    m_pMainWnd->update();
    m_pMainWnd->SetWindowText(QStringLiteral("Tarvelo"));
    return TRUE;
}

bool CTarveloApp::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CTarveloApp>(*this, kAppCommands, nID, run) || CWinApp::OnCmdMsg(nID, run);
}

void CTarveloApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
