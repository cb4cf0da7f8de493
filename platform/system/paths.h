#pragma once
// The system's paths are Windows-form ("c:\home\ann\a.wav": a drive, components joined by
// single backslashes, no trailing backslash). Only this layer turns them into native paths
// and back, through the drive map.
//
// A native name is any string of bytes but '/' and NUL, so both forms must carry every one:
// - Native paths as text are UTF-8, except that each byte that is not part of valid UTF-8
//   is held as the lone surrogate U+DC00 + byte (U+DC80 ... U+DCFF), which no valid UTF-8
//   decodes to. encodeNativePath gives the exact bytes back.
// - In a system path a native backslash is U+FF3C, so a native U+FF3C itself is written as
//   the escapes of its three bytes (U+DCEF U+DCBC U+DCBC).
// Every name therefore has exactly one system form, and a system path that is no name's form
// converts to nothing: no two entries can ever resolve to the same file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvelo::sys {

// "c:\home\ann\a.wav" -> "/home/ann/a.wav" with c mapped to "/". Empty when the drive is not
// mapped or the text is not a system path. A component's U+FF3C becomes a backslash again.
std::optional<QString> toNativePath(const QString& systemPath);

// The reverse: the path on the drive whose directory holds it (the longest match), or empty
// when no mapped drive holds it. A backslash inside a native name becomes U+FF3C.
std::optional<QString> toSystemPath(const QString& nativePath);

// A native path's bytes, for the system calls, and the text of any bytes (decode never fails,
// and encode gives back exactly the bytes that were decoded).
QByteArray encodeNativePath(const QString& nativePath);
QString decodeNativePath(const QByteArray& nativePath);

// The one system form of a native name (bytes as a directory lists them).
QString systemNameOf(const QByteArray& nativeName);

}  // namespace tarvelo::sys
