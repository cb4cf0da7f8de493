#pragma once
// Truncation toward zero of a double into a 32-bit integer. A value outside the range saturates
// and NaN gives 0: the plain conversion of such values is undefined behaviour, and the values
// come from file headers, dialogs and device answers.

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
