#include "platform/system/parameter_split.h"

namespace tarvelo::sys {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

QStringList splitCommandLine(const QString& parameters)
{
    QStringList arguments;
    const qsizetype size = parameters.size();
    qsizetype i = 0;
    while (true) {
        while (i < size && isBlank(parameters.at(i)))
            ++i;
        if (i >= size)
            break;

        QString argument;
        bool quoted = false;
        while (i < size && (quoted || !isBlank(parameters.at(i)))) {
            const QChar c = parameters.at(i);
            if (c == QLatin1Char('\\')) {
                qsizetype backslashes = 0;
                while (i < size && parameters.at(i) == QLatin1Char('\\')) {
                    ++backslashes;
                    ++i;
                }
                if (i < size && parameters.at(i) == QLatin1Char('"')) {
                    argument += QString(backslashes / 2, QLatin1Char('\\'));
                    if (backslashes % 2 == 1) {
                        argument += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    argument += QString(backslashes, QLatin1Char('\\'));
                }
            } else if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < size && parameters.at(i + 1) == QLatin1Char('"')) {
                    argument += QLatin1Char('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument += c;
                ++i;
            }
        }
        arguments.append(argument);
    }
    return arguments;
}

QStringList parameterArguments(const QString& parameters)
{
    if (parameters.size() >= 2 && parameters.startsWith(QLatin1Char('"')) && parameters.endsWith(QLatin1Char('"')))
        return {parameters.mid(1, parameters.size() - 2)};
    return splitCommandLine(parameters);
}

}  // namespace tarvelo::sys
