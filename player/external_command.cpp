// The external program: its setting and its start on the current file, with the shell's
// failures in words.

#include "player/tarvelo_doc.h"

#include "player/set_path.h"
#include "platform/framework/messagebox.h"
#include "platform/framework/winapp.h"
#include "player/external_command_setting.h"
#include "platform/system/shell_start.h"

namespace {

struct ShellFailure {
    int result;
    const char* text;
};

// Exactly as the shell words them, three with a blank at the end.
constexpr ShellFailure kShellFailures[] = {
    {0, "The operating system is out of memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied access to the specified file. "},
    {8, "There was not enough memory to complete the operation. "},
    {11, "The .exe file is invalid (non-Win32R .exe or error in .exe image)."},
    {26, "A sharing violation occurred."},
    {27, "The file name association is incomplete or invalid."},
    {28, "The DDE transaction could not be completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {31, "There is no application associated with the given file name extension. This error will also be "
         "returned if you attempt to print a file that is not printable."},
    {32, "The specified dynamic-link library was not found. "},
};

}  // namespace

void CTarveloDoc::OnSetExternalCommandPath()
{
    if (!AfxGetApp())
        return;
    const ExternalCommandSetting stored = readExternalCommandSetting();
    CSetPath dialog(nullptr);
    dialog.m_strPath = stored.command;
    dialog.m_nRun = stored.run;
    if (dialog.DoModal() != IDOK)
        return;
    writeExternalCommandSetting({dialog.m_strPath, dialog.m_nRun});
}

void CTarveloDoc::RunExternalCommand(const QString& command, const QString& parameters, int run)
{
    const int show = run > 0 ? tarvelo::sys::SW_MINIMIZE : tarvelo::sys::SW_SHOW;
    // Started, not waited for or watched.
    const int result = tarvelo::sys::shellStart(command, parameters, show);
    if (result > 32)
        return;
    QString text;
    for (const ShellFailure& failure : kShellFailures)
        if (failure.result == result)
            text = QString::fromLatin1(failure.text);
    AfxMessageBox(text, MB_OK);
}
