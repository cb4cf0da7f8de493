#include "platform/system/ini_text.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <map>

namespace tarvelo::sys {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isHexDigit(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

// Letters, digits and "-_." as they are; "/" as "\"; anything else as %XX or %UXXXX.
void appendEscapedKey(const QString& key, QByteArray& out)
{
    for (const QChar qch : key) {
        const char16_t ch = qch.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                   ch == u'_' || ch == u'-' || ch == u'.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(ch >> shift) & 0xF];
        }
    }
}

struct Escape {
    char16_t ch;
    const char* text;
};
constexpr Escape kEscapes[] = {{u'\a', "\\a"}, {u'\b', "\\b"}, {u'\f', "\\f"}, {u'\n', "\\n"}, {u'\r', "\\r"},
                               {u'\t', "\\t"}, {u'\v', "\\v"}, {u'"', "\\\""}, {u'\\', "\\\\"}};

// A value's text: control characters escaped, quoted where a separator or an outer blank
// would be read otherwise. The raw forms (@ByteArray, @Variant) keep their bytes as \x escapes
// above ASCII; any other text is UTF-8.
void appendEscapedString(const QString& text, QByteArray& out)
{
    const bool raw = text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("));
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool hexFollows = false;  // a hex digit after \0 or \xHH would be read as part of it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        if (hexFollows && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            continue;
        }
        hexFollows = false;
        if (ch == 0) {
            out += "\\0";
            hexFollows = true;
            continue;
        }
        const Escape* escape = nullptr;
        for (const Escape& e : kEscapes)
            if (e.ch == ch)
                escape = &e;
        if (escape) {
            out += escape->text;
        } else if (ch <= 0x1F || (ch >= 0x7F && raw)) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            hexFollows = true;
        } else if (raw || ch < 0x80) {
            out += char(ch);
        } else if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += text.mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(text.at(i)).toUtf8();
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString variantText(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("@Invalid()");
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float: {
        const QString text = value.toString();
        // A leading "@" marks the typed forms above; a text's own is doubled.
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default:
        break;
    }
    const bool dateTime = value.metaType().id() == QMetaType::QDateTime;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
    }
    return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size()) +
           QLatin1Char(')');
}

void appendValue(const QVariant& value, QByteArray& out)
{
    const int type = value.metaType().id();
    const bool list = type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        appendEscapedString(variantText(value), out);
        return;
    }
    const QVariantList items = value.toList();
    // An empty list reads back as one, where "" would be one empty string.
    if (items.isEmpty())
        out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendEscapedString(variantText(items.at(i)), out);
    }
}

}  // namespace

QByteArray iniText(const IniEntries& entries)
{
    std::map<QString, IniEntries> sections;
    for (const auto& [key, value] : entries) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections[slash < 0 ? QString() : key.left(slash)].append({slash < 0 ? key : key.mid(slash + 1), value});
    }
    QByteArray out;
    for (const auto& [section, keys] : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray name;
        appendEscapedKey(section, name);
        // A section of that name would be taken for the keys that have none.
        if (name.isEmpty())
            name = "General";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            name.prepend('%');
        out += '[' + name + "]\n";
        for (const auto& [key, value] : keys) {
            appendEscapedKey(key, out);
            out += '=';
            appendValue(value, out);
            out += '\n';
        }
    }
    return out;
}

}  // namespace tarvelo::sys
