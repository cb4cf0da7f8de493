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

const QStringList kOtherSwitches = {QStringLiteral("embedding"), QStringLiteral("automation")};

struct ToolkitOption {
    const char* name;
    bool takesValue;  // as the next argument, unless given as "-name=value"
};

// What QGuiApplication and QApplication take from the command line themselves, with one "-" or
// two.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", false},  {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

const ToolkitOption* toolkitOption(const QString& name)
{
    const QString bare = name.startsWith(QLatin1Char('-')) ? name.mid(1) : name;
    const QString key = bare.section(QLatin1Char('='), 0, 0);
    for (const ToolkitOption& option : kToolkitOptions)
        if (key == QLatin1String(option.name))
            return &option;
    return nullptr;
}

bool isFrameworkSwitch(const QString& name)
{
    for (const SwitchCommand& entry : kSwitchCommands)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return true;
    return kOtherSwitches.contains(name, Qt::CaseInsensitive);
}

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

void CCommandLineInfo::ParseParam(const QString& param, BOOL flag, BOOL)
{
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

QString firstUnknownSwitch(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        QString name;
        if (!isCommandLineSwitch(arguments[i], &name) || isFrameworkSwitch(name))
            continue;
        const ToolkitOption* option = arguments[i].startsWith(QLatin1Char('-')) ? toolkitOption(name) : nullptr;
        if (!option)
            return arguments[i];
        if (option->takesValue && !name.contains(QLatin1Char('=')))
            ++i;
    }
    return {};
}
