#include "app/tarvelo_app.h"

#include "app/about_dlg.h"
#include "app/desktop_controls.h"
#include "app/main_frame.h"
#include "app/main_icon.h"
#include "panes/directory_images.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/command_line_info.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/resource_set.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr CommandEntry<CTarveloApp> kAppCommands[] = {
    {ID_APP_ABOUT, &CTarveloApp::OnAppAbout},
};

}  // namespace

CTarveloApp::CTarveloApp()
{
    // The program's resources, bound to it before its first window as they are to a program
    // whose resources are linked into it.
    static constexpr IconResource kIcons[] = {{IDR_MAINFRAME, drawMainIcon}};
    static constexpr BitmapResource kBitmaps[] = {{IDB_DIRECTORY_IMAGES, drawDirectoryImages}};
    AfxSetResources(ResourceSet{res::menuTable(), res::acceleratorTable(), res::toolBarTable(), res::dialogTable(),
                                res::stringTable(), kIcons, kBitmaps});
}

CTarveloApp::~CTarveloApp() = default;

BOOL CTarveloApp::InitInstance()
{
    InitCommonControls();
    CWinApp::InitInstance();
    AfxOleInit();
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
    m_desktopControls = DesktopControls::Start();
    return TRUE;
}

int CTarveloApp::ExitInstance()
{
    m_desktopControls.reset();
    return CWinApp::ExitInstance();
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
