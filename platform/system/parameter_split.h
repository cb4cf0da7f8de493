#pragma once
// Turning a parameters string into the arguments of a program.

#include <QString>
#include <QStringList>

namespace tarvelo::sys {

// Split by the Windows command-line rules: blanks separate arguments outside quotes; a quote
// toggles quoting ("" inside quotes is a literal quote); 2n backslashes before a quote are n
// backslashes, 2n+1 are n and a literal quote; other backslashes are themselves.
QStringList splitCommandLine(const QString& parameters);

// The arguments of a parameters string: one that is a single quoted whole ('"' first and last)
// is one argument, verbatim between the outer quotes, since a Linux name may itself hold
// quotes; any other string is split by splitCommandLine.
QStringList parameterArguments(const QString& parameters);

}  // namespace tarvelo::sys
