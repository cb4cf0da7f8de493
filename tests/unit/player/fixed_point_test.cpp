#include "player/fixed_point.h"

#include "player/tarvelo_doc.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FixedPointCase {
    float value;
    DWORD sent;
};

// The nearest 1/65536: what is typed is what plays. Below zero there is nothing nearer than 0,
// beyond 65536 nothing nearer than the largest value; the device refuses both.
TEST(ToFixedPoint, TheNearestSixtyFiveThousandFiveHundredThirtySixth)
{
    const FixedPointCase cases[] = {
        {1.0f, 0x10000},   {1.5f, 0x18000},   {0.5f, 0x8000},         {0.75f, 0xC000},        {1.25f, 0x14000},
        {1.1f, 0x1199A},   {1.6f, 0x1999A},   {0.9f, 0xE666},         {0.3f, 0x4CCD},         {2.0f, 0x20000},
        {0.125f, 0x2000},  {8.0f, 0x80000},   {0.12f, 0x1EB8},        {3.0f, 0x30000},        {0.0f, 0},
        {-0.5f, 0},        {-1.5f, 0},        {65535.5f, 0xFFFF8000}, {65536.0f, 0xFFFFFFFF}, {1e10f, 0xFFFFFFFF},
        {1.0f / 65536, 1}, {0.4f / 65536, 0}, {0.6f / 65536, 1},
    };
    for (const FixedPointCase& c : cases) {
        EXPECT_EQ(ToFixedPoint(c.value), c.sent) << c.value;
        EXPECT_EQ(CTarveloDoc::ToFixedPoint(c.value), c.sent) << c.value;
    }
}

// A dialog accepts whatever "%lf" reads, "nan" and "inf" included.
TEST(ToFixedPoint, NotANumberAndInfinitiesGiveTheNearestEnd)
{
    EXPECT_EQ(ToFixedPoint(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(ToFixedPoint(std::numeric_limits<float>::infinity()), 0xFFFFFFFFu);
    EXPECT_EQ(ToFixedPoint(-std::numeric_limits<float>::infinity()), 0u);
}

}  // namespace
