#include "platform/system/paths.h"

#include "platform/system/drive_map.h"

#include <QDir>
#include <QStringList>

namespace tarvelo::sys {

namespace {

constexpr QChar kBackslash(u'\\');
constexpr QChar kSlash(u'/');
// A native name may hold a backslash; in a system path it would split the name in two.
constexpr QChar kFullwidthBackslash(u'\uFF3C');
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;
// The three bytes of U+FF3C in UTF-8, written as escapes in a system name.
constexpr char16_t kEscapedFullwidthBackslash[] = {0xDCEF, 0xDCBC, 0xDCBC};

bool isEscape(QChar c)
{
    return c.unicode() >= kFirstEscape && c.unicode() <= kLastEscape;
}

void appendUtf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The lead bytes of UTF-8's multi-byte sequences: the bits that mark them, the sequence's
// length and the least code point it may carry (a smaller one would be an overlong form).
struct LeadByte {
    unsigned char mask;
    unsigned char marker;
    int length;
    char32_t least;
};

constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

// The length of the valid UTF-8 sequence at bytes[i] and its code point, or 0 when the byte
// there starts none (a stray continuation, an overlong form, a surrogate, beyond U+10FFFF).
int utf8SequenceAt(const QByteArray& bytes, qsizetype i, char32_t& cp)
{
    const auto byteAt = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byteAt(i);
    for (const LeadByte& form : kLeadBytes) {
        if ((lead & form.mask) != form.marker)
            continue;
        if (i + form.length > bytes.size())
            return 0;
        cp = lead & ~form.mask & 0xFF;
        for (int k = 1; k < form.length; ++k) {
            if ((byteAt(i + k) & 0xC0) != 0x80)
                return 0;
            cp = cp << 6 | (byteAt(i + k) & 0x3F);
        }
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        return cp >= form.least && cp <= 0x10FFFF && !surrogate ? form.length : 0;
    }
    return 0;
}

// The bytes of a system path's component, or nothing when the text is no name's system form:
// an escape of a byte that is valid where it stands, a surrogate that escapes nothing.
std::optional<QByteArray> nativeNameOf(const QString& component)
{
    QByteArray bytes;
    bytes.reserve(component.size());
    for (qsizetype i = 0; i < component.size(); ++i) {
        const QChar c = component.at(i);
        if (c == kFullwidthBackslash) {
            bytes += '\\';
        } else if (isEscape(c)) {
            bytes += char(c.unicode() - kEscapeBase);
        } else if (c.isHighSurrogate() && i + 1 < component.size() && component.at(i + 1).isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, component.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            return std::nullopt;
        } else {
            appendUtf8(bytes, c.unicode());
        }
    }
    if (systemNameOf(bytes) != component)
        return std::nullopt;
    return bytes;
}

// Components that would leave the drive's directory or that no name can be.
bool isAcceptedComponent(const QString& component)
{
    return !component.isEmpty() && component != QLatin1String("..") && !component.contains(QChar(u'\0'));
}

}  // namespace

QString decodeNativePath(const QByteArray& nativePath)
{
    QString text;
    text.reserve(nativePath.size());
    for (qsizetype i = 0; i < nativePath.size();) {
        const auto byte = static_cast<unsigned char>(nativePath[i]);
        if (byte < 0x80) {
            text += QChar(byte);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = utf8SequenceAt(nativePath, i, cp);
        if (length == 0) {
            text += QChar(char16_t(kEscapeBase + byte));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(cp)) {
            text += QChar(QChar::highSurrogate(cp));
            text += QChar(QChar::lowSurrogate(cp));
        } else {
            text += QChar(char16_t(cp));
        }
        i += length;
    }
    return text;
}

QByteArray encodeNativePath(const QString& nativePath)
{
    QByteArray bytes;
    bytes.reserve(nativePath.size());
    for (qsizetype i = 0; i < nativePath.size(); ++i) {
        const QChar c = nativePath.at(i);
        if (isEscape(c)) {
            bytes += char(c.unicode() - kEscapeBase);
        } else if (c.isHighSurrogate() && i + 1 < nativePath.size() && nativePath.at(i + 1).isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, nativePath.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            // No decoding gives one; Qt's own encoding writes the replacement character too.
            appendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            appendUtf8(bytes, c.unicode());
        }
    }
    return bytes;
}

QString systemNameOf(const QByteArray& nativeName)
{
    const QString text = decodeNativePath(nativeName);
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == kBackslash)
            name += kFullwidthBackslash;
        else if (c == kFullwidthBackslash)
            for (const char16_t escape : kEscapedFullwidthBackslash)
                name += QChar(escape);
        else
            name += c;
    }
    return name;
}

std::optional<QString> toNativePath(const QString& systemPath)
{
    if (systemPath.size() < 2 || systemPath.at(1) != QLatin1Char(':'))
        return std::nullopt;
    const std::optional<QString> directory = driveDirectory(systemPath.at(0));
    if (!directory)
        return std::nullopt;

    QString rest = systemPath.mid(2);
    if (rest == QString(kBackslash))  // "c:\" is the root too
        rest.clear();
    if (rest.isEmpty())
        return *directory;
    if (rest.at(0) != kBackslash)  // "c:name" would be relative to a current directory
        return std::nullopt;

    // A slash separates components on the platform the paths come from, too: split on both,
    // so that no component can smuggle a native separator past the checks.
    QString native = *directory;
    for (const QString& component : rest.mid(1).split(kBackslash)) {
        for (const QString& part : component.split(kSlash)) {
            if (!isAcceptedComponent(part))
                return std::nullopt;
            const std::optional<QByteArray> name = nativeNameOf(part);
            if (!name)
                return std::nullopt;
            if (!native.endsWith(kSlash))
                native += kSlash;
            native += decodeNativePath(*name);
        }
    }
    return native;
}

std::optional<QString> toSystemPath(const QString& nativePath)
{
    if (!nativePath.startsWith(kSlash))
        return std::nullopt;
    const QString clean = QDir::cleanPath(nativePath);

    const Drive* holder = nullptr;
    QString rest;
    const QList<Drive> drives = mappedDrives();
    for (const Drive& drive : drives) {
        const QString& dir = drive.directory;
        const bool isRoot = dir == QLatin1String("/");
        const bool holds = isRoot || clean == dir || (clean.startsWith(dir) && clean.at(dir.size()) == kSlash);
        if (holds && (!holder || dir.size() > holder->directory.size())) {
            holder = &drive;
            rest = clean.mid(isRoot ? 1 : dir.size() + 1);
        }
    }
    if (!holder)
        return std::nullopt;

    QString system = holder->name();
    if (!rest.isEmpty()) {
        for (const QString& component : rest.split(kSlash)) {
            system += kBackslash;
            system += systemNameOf(encodeNativePath(component));
        }
    }
    return system;
}

}  // namespace tarvelo::sys
