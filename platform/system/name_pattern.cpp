#include "platform/system/name_pattern.h"

namespace tarvelo::sys {

namespace {

bool globMatch(const QString& pattern, const QString& name)
{
    // Iterative match with one backtrack point: the last '*' seen.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern.at(p) == QLatin1Char('?') || pattern.at(p) == name.at(n))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

}  // namespace

QString nameOrderKey(const QString& name)
{
    // Per code unit and without special casing, so every key has its name's length (a full
    // mapping would turn "ß" into "SS").
    QString key = name;
    for (QChar& c : key)
        c = c.toUpper();
    return key;
}

bool matchesNamePattern(const QString& pattern, const QString& name)
{
    if (pattern.isEmpty())
        return false;
    // "*" (a whole directory's listing) matches every name: no keys made for 100 000 of them.
    if (pattern.count(QLatin1Char('*')) == pattern.size())
        return true;
    const QString p = nameOrderKey(pattern);
    const QString n = nameOrderKey(name);
    if (globMatch(p, n))
        return true;
    return p.endsWith(QLatin1String(".*")) && globMatch(p.chopped(2), n);
}

}  // namespace tarvelo::sys
