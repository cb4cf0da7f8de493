#include "player/external_command_setting.h"

#include "platform/framework/winapp.h"

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kCommand = QStringLiteral("Command");
const QString kRun = QStringLiteral("Run");

}  // namespace

ExternalCommandSetting readExternalCommandSetting()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return {};
    return ExternalCommandSetting{app->GetProfileString(kOptions, kCommand), app->GetProfileInt(kOptions, kRun, 0)};
}

void writeExternalCommandSetting(const ExternalCommandSetting& setting)
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kOptions, kCommand, setting.command);
        app->WriteProfileInt(kOptions, kRun, setting.run);
    }
}
