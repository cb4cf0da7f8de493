#include "player/fixed_point.h"

#include "player/tarvelo_doc.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FixedPointCase {
    float value;
    DWORD whole;
    DWORD fraction;
};

// Only a fraction strictly above one half gives a half; exactly one half gives a quarter.
// Negative values keep the low 16 bits of their integer part.
TEST(ToFixedPoint, WholePartAndOneOfThreeFractions)
{
    const FixedPointCase cases[] = {
        {1.0f, 1, 0},       {1.25f, 1, 0x4000}, {1.5f, 1, 0x4000},     {1.75f, 1, 0x8000}, {0.9f, 0, 0x8000},
        {2.0f, 2, 0},       {-0.5f, 0, 0},      {-1.5f, 0xFFFF, 0},    {0.0f, 0, 0},       {0.5f, 0, 0x4000},
        {0.51f, 0, 0x8000}, {0.01f, 0, 0x4000}, {65536.0f, 0, 0x8000}, {3.0f, 3, 0},
    };
    for (const FixedPointCase& c : cases) {
        const DWORD expected = c.whole << 16 | c.fraction;
        EXPECT_EQ(ToFixedPoint(c.value), expected) << c.value;
        EXPECT_EQ(CTarveloDoc::ToFixedPoint(c.value), expected) << c.value;
    }
}

// A dialog accepts any number: values beyond the integer range must not be undefined.
TEST(ToFixedPoint, ValuesBeyondTheIntegerRangeSaturate)
{
    EXPECT_EQ(ToFixedPoint(1e10f), 0xFFFF0000u | 0x8000u);
    EXPECT_EQ(ToFixedPoint(std::numeric_limits<float>::quiet_NaN()), 0u);
}

}  // namespace
