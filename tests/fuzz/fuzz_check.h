#pragma once
// What the fuzz targets share: a check that ends the run as a finding, with what broke, and
// the pieces an input is cut into.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

// libFuzzer keeps the input of a run that aborts and names it: the reproducer.
[[noreturn]] inline void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz finding: %s\n%s\n", what, detail.c_str());
    std::abort();
}

inline void check(bool holds, const char* what, const std::string& detail = {})
{
    if (!holds)
        fail(what, detail);
}

// Text for a finding's detail: printable ASCII as itself, every other unit as \uXXXX.
inline std::string shown(const QString& text)
{
    std::string out = "\"";
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\') {
            out += char(c.unicode());
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c.unicode()));
            out += escape;
        }
    }
    return out + "\"";
}

inline std::string shown(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

inline QByteArray bytesOf(const unsigned char* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as UTF-16 code units, two bytes each, little-endian; an odd last byte is dropped.
inline QString utf16Of(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
    return text;
}

}  // namespace fuzzing
