#pragma once
// Replaces a file with new contents so that it is always whole: the old one, or the new one.
// The bytes go to a temporary file beside the target; every write, the flush to the disk and
// the close are checked, then the temporary file is renamed over the target. On any failure
// the temporary file is removed and the target is left byte for byte as it was.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tarvelo::sys {

struct WriteFailure {
    const char* step;  // what failed: "create", "write", "flush", "close", "check", "rename"
    int error;         // its errno (EIO for a check that found other bytes)
};

// `check` is given the temporary file's path once it is written and flushed, before the
// rename; false makes the write fail at "check". The temporary file keeps the target's
// permissions where there is a target.
std::optional<WriteFailure> replaceFileWhole(const QString& target, const QByteArray& contents,
                                             const std::function<bool(const QString& written)>& check = {});

}  // namespace tarvelo::sys
