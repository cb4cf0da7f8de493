#pragma once
// Names as a Windows volume compares them: without regard to case, code unit by code unit
// through the simple upper-case mapping.

#include <QString>

namespace tarvelo::sys {

// True when name matches a pattern of '*' (any run, also none) and '?' (one character),
// without regard to case. A trailing ".*" also matches no extension at all, so "*.*" matches
// every name, as it does there.
bool matchesNamePattern(const QString& pattern, const QString& name);

// The key that orders names the way such a volume lists them (compare keys ordinally).
QString nameOrderKey(const QString& name);

}  // namespace tarvelo::sys
