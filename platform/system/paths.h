#pragma once
// The system's paths are Windows-form ("c:\home\ann\a.wav": a drive, components joined by
// single backslashes, no trailing backslash). Only this layer turns them into native paths
// and back, through the drive map.

#include <QString>

#include <optional>

namespace tarvelo::sys {

// "c:\home\ann\a.wav" -> "/home/ann/a.wav" with c mapped to "/". Empty when the drive is not
// mapped or the text is not a system path. A component's U+FF3C becomes a backslash again.
std::optional<QString> toNativePath(const QString& systemPath);

// The reverse: the path on the drive whose directory holds it (the longest match), or empty
// when no mapped drive holds it. A backslash inside a native name becomes U+FF3C.
std::optional<QString> toSystemPath(const QString& nativePath);

}  // namespace tarvelo::sys
