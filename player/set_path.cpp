#include "player/set_path.h"

#include "platform/framework/controls.h"
#include "platform/framework/filedialog.h"
#include "res/resource_ids.h"

#include <optional>

namespace {

constexpr CommandEntry<CSetPath> kSetPathCommands[] = {
    {IDC_BROWSE, &CSetPath::OnBrowse},
};

}  // namespace

CSetPath::CSetPath(QWidget* pParent) : CDialog(IDD_EXTERNAL_COMMAND, pParent) {}

void CSetPath::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COMMAND_PATH, m_strPath);
    DDX_Radio(pDX, IDC_RUN_NORMAL, m_nRun);
}

bool CSetPath::OnCmdMsg(UINT nID, bool run)
{
    return dispatchCommand<CSetPath>(*this, kSetPathCommands, nID, run);
}

void CSetPath::OnBrowse()
{
    // The member takes the text only when the dialog itself ends with OK.
    const std::optional<QString> chosen =
        promptFileName(nullptr, true, QString(), QStringLiteral("Set external command"));
    if (chosen)
        setControlText(GetDlgItem(IDC_COMMAND_PATH), *chosen);
}
