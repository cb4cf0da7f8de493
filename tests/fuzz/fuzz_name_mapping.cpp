// The mapping between native names (any bytes but '/' and NUL) and the system's path form:
// bytes come back exactly from their text; each name has one system form, which resolves to
// that name and no other; and a system path that resolves at all is the one form of what it
// resolves to, so no two names, and no two paths, ever meet on one file.

#include "fuzz_check.h"

#include "platform/system/paths.h"

#include <QByteArrayList>

#include <cstdlib>

namespace {

using tarvelo::sys::decodeNativePath;
using tarvelo::sys::encodeNativePath;
using tarvelo::sys::systemNameOf;
using tarvelo::sys::toNativePath;
using tarvelo::sys::toSystemPath;

// The drive's directory: below the root, so that the longest match is what finds the drive.
const QByteArray kDriveDirectory = "/fuzz/drive";

void bytesComeBack(const QByteArray& bytes)
{
    const QString text = decodeNativePath(bytes);
    fuzzing::check(encodeNativePath(text) == bytes, "decoded bytes do not encode back", fuzzing::shown(bytes));
}

// The names of an input: its pieces between the bytes that no name can hold.
QByteArrayList namesOf(const QByteArray& bytes)
{
    QByteArrayList names;
    QByteArray name;
    for (const char c : bytes) {
        if (c == '/' || c == '\0') {
            names.append(name);
            name.clear();
        } else {
            name += c;
        }
    }
    names.append(name);
    return names;
}

// A directory's entry: its system form is one component, resolves to the entry itself, and
// comes back from the entry's native path.
void nameRoundTrip(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return;
    const QString system = systemNameOf(name);
    const std::string detail = fuzzing::shown(name) + " as " + fuzzing::shown(system);
    fuzzing::check(!system.isEmpty() && !system.contains(u'\\') && !system.contains(u'/'),
                   "a name's system form is not one component", detail);
    const std::optional<QString> native = toNativePath(QStringLiteral("c:\\") + system);
    fuzzing::check(native.has_value(), "a name's system form resolves to nothing", detail);
    fuzzing::check(encodeNativePath(*native) == kDriveDirectory + '/' + name, "a name resolves to another file",
                   detail + " to " + fuzzing::shown(encodeNativePath(*native)));
    const std::optional<QString> back = toSystemPath(decodeNativePath(kDriveDirectory + '/' + name));
    fuzzing::check(back == QStringLiteral("c:\\") + system, "an entry's path is not its name's system form",
                   detail + " came back as " + fuzzing::shown(back.value_or(QString())));
}

void namesStayApart(const QByteArray& one, const QByteArray& other)
{
    if (one != other)
        fuzzing::check(systemNameOf(one) != systemNameOf(other), "two names have one system form",
                       fuzzing::shown(one) + " and " + fuzzing::shown(other));
}

// Any text as a path on the drive: where it resolves, it is the system form of what it
// resolves to. A '/' separates components as '\' does, and a "." is the directory it stands
// in, as on the platform the paths come from (the listing gives it as that directory's entry).
void pathIsTheOneForm(const QString& rest)
{
    if (rest.isEmpty())
        return;
    const QString path = QStringLiteral("c:\\") + rest;
    const std::optional<QString> native = toNativePath(path);
    if (!native)
        return;
    QString canonical = QStringLiteral("c:");
    for (const QString& component : QString(rest).replace(u'/', u'\\').split(u'\\'))
        if (component != QStringLiteral("."))
            canonical += u'\\' + component;
    const std::optional<QString> back = toSystemPath(*native);
    fuzzing::check(back == canonical, "a path resolves to a file whose path it is not",
                   fuzzing::shown(path) + " resolves to " + fuzzing::shown(*native) + ", whose path is " +
                       fuzzing::shown(back.value_or(QString())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("TARVELO_DRIVES", ("c=" + kDriveDirectory).constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    bytesComeBack(bytes);
    const QByteArrayList names = namesOf(bytes);
    for (qsizetype i = 0; i < names.size(); ++i) {
        nameRoundTrip(names[i]);
        if (i > 0)
            namesStayApart(names[i - 1], names[i]);
    }
    pathIsTheOneForm(fuzzing::utf16Of(bytes));
    pathIsTheOneForm(QString::fromUtf8(bytes));
    return 0;
}
