#pragma once

#include <QString>

namespace tarvelo::sys {

// The C library's sentence for an errno ("Input/output error"), in the language of the
// process's locale; safe from any thread.
QString systemErrorText(int error);

}  // namespace tarvelo::sys
