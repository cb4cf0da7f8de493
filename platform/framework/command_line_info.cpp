#include "platform/framework/command_line_info.h"

namespace {

// The switches a "/" introduces; anything else after a "/" is a path.
const QStringList kSlashSwitches = {
    QStringLiteral("p"),          QStringLiteral("pt"),         QStringLiteral("dde"),
    QStringLiteral("automation"), QStringLiteral("embedding"),  QStringLiteral("register"),
    QStringLiteral("regserver"),  QStringLiteral("unregister"), QStringLiteral("unregserver"),
};

struct SwitchCommand {
    const char* name;
    CCommandLineInfo::ShellCommand command;
};

constexpr SwitchCommand kSwitchCommands[] = {
    {"p", CCommandLineInfo::FilePrint},
    {"pt", CCommandLineInfo::FilePrintTo},
    {"dde", CCommandLineInfo::FileDDE},
    {"register", CCommandLineInfo::AppRegister},
    {"regserver", CCommandLineInfo::AppRegister},
    {"unregister", CCommandLineInfo::AppUnregister},
    {"unregserver", CCommandLineInfo::AppUnregister},
};

}  // namespace

bool isCommandLineSwitch(const QString& param, QString* name)
{
    if (param.size() < 2)
        return false;
    const QString rest = param.mid(1);
    const bool isSwitch = param.startsWith(QLatin1Char('-')) ||
                          (param.startsWith(QLatin1Char('/')) && kSlashSwitches.contains(rest, Qt::CaseInsensitive));
    if (isSwitch && name)
        *name = rest;
    return isSwitch;
}

void CCommandLineInfo::ParseParam(const QString& param, BOOL flag, BOOL last)
{
    (void)last;
    if (flag) {
        for (const SwitchCommand& entry : kSwitchCommands) {
            if (param.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
                m_nShellCommand = entry.command;
                if (entry.command == FilePrintTo)
                    m_printToParamsLeft = 3;
                return;
            }
        }
        if (param.compare(QLatin1String("embedding"), Qt::CaseInsensitive) == 0)
            m_bRunEmbedded = TRUE;
        else if (param.compare(QLatin1String("automation"), Qt::CaseInsensitive) == 0)
            m_bRunAutomated = TRUE;
        // Any other switch is not ours: ignored.
        return;
    }
    if (m_strFileName.isEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
        return;
    }
    if (m_nShellCommand == FilePrintTo && m_printToParamsLeft > 0) {
        QString* const targets[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        *targets[3 - m_printToParamsLeft] = param;
        --m_printToParamsLeft;
    }
}

void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info)
{
    for (int i = 1; i < arguments.size(); ++i) {
        QString name;
        const bool flag = isCommandLineSwitch(arguments[i], &name);
        info.ParseParam(flag ? name : arguments[i], flag ? TRUE : FALSE, i == arguments.size() - 1 ? TRUE : FALSE);
    }
}
