#include "player/fixed_point.h"

#include <cmath>
#include <limits>

DWORD ToFixedPoint(float x)
{
    constexpr double kUnitsPerWhole = 65536.0;
    constexpr double kLargest = double(std::numeric_limits<DWORD>::max());
    // A float times a power of two is exact in a double: only the rounding to the unit remains.
    const double units = std::round(double(x) * kUnitsPerWhole);
    if (!(units > 0.0))
        return 0;
    return units >= kLargest ? std::numeric_limits<DWORD>::max() : DWORD(units);
}
