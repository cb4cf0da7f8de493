#include "platform/system/system_error.h"

#include <cstring>

namespace tarvelo::sys {

QString systemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU form: it returns the text, which need not be in the buffer.
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

}  // namespace tarvelo::sys
