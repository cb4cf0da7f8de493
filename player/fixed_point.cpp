#include "player/fixed_point.h"

#include "player/truncate.h"

DWORD ToFixedPoint(float x)
{
    const DWORD whole = static_cast<DWORD>(truncateToInt32(x)) & 0xFFFF;
    const float fraction = x - static_cast<float>(whole);
    const DWORD fractionWord = fraction > 0.5f ? 0x8000 : fraction > 0.0f ? 0x4000 : 0;
    return (whole << 16) | fractionWord;
}
