// The parameters an external command is started with: arguments quoted by the Windows rules
// split back into exactly those arguments, a string in one pair of outer quotes is one argument
// verbatim, and no string, however its quotes and backslashes fall, yields more text than it
// holds.

#include "fuzz_check.h"

#include "platform/system/parameter_split.h"

#include <QStringList>

namespace {

using tarvelo::sys::parameterArguments;
using tarvelo::sys::splitCommandLine;

// One argument as a Windows program's command line carries it: bare when it holds no blank and
// no quote; else in quotes, each quote and the backslashes before it, and the backslashes
// before the closing quote, escaped.
QString quoted(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') && !argument.contains(u'"'))
        return argument;
    QString out = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        out += QString(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        out += c;
    }
    out += QString(2 * backslashes, u'\\');
    return out + u'"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString text = QString::fromUtf8(bytes);

    qsizetype held = 0;
    for (const QString& argument : splitCommandLine(text))
        held += argument.size();
    fuzzing::check(held <= text.size(), "a split made text of its own", fuzzing::shown(text));

    QStringList arguments;
    for (const QByteArray& piece : bytes.split('\0'))
        arguments.append(QString::fromUtf8(piece));
    QStringList line;
    for (const QString& argument : arguments)
        line.append(quoted(argument));
    const QString joined = line.join(u' ');
    fuzzing::check(splitCommandLine(joined) == arguments, "quoted arguments do not split back", fuzzing::shown(joined));

    const QString whole = u'"' + text + u'"';
    fuzzing::check(parameterArguments(whole) == QStringList{text}, "a quoted whole is not one argument",
                   fuzzing::shown(whole));
    return 0;
}
