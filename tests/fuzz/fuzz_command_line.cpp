// The framework's command line, on any arguments: the file to open is the first argument that
// is no switch; a "/" starts a switch only when it names one, so an absolute path is always a
// file; and the unknown switch that start-up refuses is one of the arguments as given, never a
// file, a switch of the framework's or the value of a toolkit option.

#include "fuzz_check.h"

#include "platform/framework/command_line_info.h"

#include <QStringList>

namespace {

// The arguments after the program's name: the input's pieces between NUL bytes, as UTF-8.
QStringList argumentsOf(const QByteArray& bytes)
{
    QStringList arguments{QStringLiteral("tarvelo")};
    for (const QByteArray& piece : bytes.split('\0'))
        arguments.append(QString::fromUtf8(piece));
    return arguments;
}

const char* const kFrameworkSwitches[] = {"p",          "pt",          "dde",       "register",  "regserver",
                                          "unregister", "unregserver", "embedding", "automation"};

bool namesFrameworkSwitch(const QString& name)
{
    for (const char* known : kFrameworkSwitches)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A switch by its first character: "-" and anything after it; "/" only before a switch's name.
bool looksLikeSwitch(const QString& argument)
{
    if (argument.size() < 2)
        return false;
    return argument.startsWith(u'-') || (argument.startsWith(u'/') && namesFrameworkSwitch(argument.mid(1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QStringList arguments = argumentsOf(fuzzing::bytesOf(data, size));
    const std::string detail = fuzzing::shown(arguments.join(u'|'));

    CCommandLineInfo info;
    ParseCommandLine(arguments, info);
    QString firstFile;
    for (qsizetype i = 1; i < arguments.size() && firstFile.isEmpty(); ++i)
        if (!looksLikeSwitch(arguments[i]))
            firstFile = arguments[i];
    fuzzing::check(info.m_strFileName == firstFile, "the file to open is not the first argument that is no switch",
                   detail + " opens " + fuzzing::shown(info.m_strFileName));
    if (!firstFile.isEmpty())
        fuzzing::check(info.m_nShellCommand != CCommandLineInfo::FileNew, "a file was given but none is opened",
                       detail);

    const QString unknown = firstUnknownSwitch(arguments);
    if (unknown.isEmpty())
        return 0;
    const qsizetype at = arguments.indexOf(unknown, 1);
    fuzzing::check(at > 0, "the unknown switch is none of the arguments", detail + ": " + fuzzing::shown(unknown));
    fuzzing::check(looksLikeSwitch(unknown) && !namesFrameworkSwitch(unknown.mid(1)),
                   "the unknown switch is a file or a switch of the framework's", detail);
    return 0;
}
