// The random pick's generator is the C library's, draw for draw, and every pick reseeds it
// from the time in whole seconds.

#include "player/random_source.h"
#include "player/tarvelo_doc.h"

#include "tests/support/pinned_seconds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(RandomSourceTest, DrawsTheCLibrarySequence)
{
    const struct {
        std::uint32_t seed;
        std::vector<int> draws;
    } cases[] = {
        {0, {38, 7719, 21238}},
        {1, {41, 18467, 6334, 26500, 19169}},
        {1700000000, {28462, 1027}},
        {0xFFFFFFFFu, {35, 29739}},  // the state wraps modulo 2^32
    };
    for (const auto& c : cases) {
        tarvelo::RandomSource source(c.seed);
        for (std::size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_EQ(source.next(), c.draws[i]) << "seed " << c.seed << " draw " << i;
    }
}

TEST(RandomSourceTest, ALongListCanOnlyBePickedInItsFirst32768Entries)
{
    CTarveloDoc doc;
    doc.m_fileList = QStringList(40000, QStringLiteral("c:\\x.wav"));
    LONG highest = -1;
    for (std::int64_t second = 0; second < 70000; ++second) {
        const PinnedSeconds pinned(second);
        doc.PickRandomIndex();
        highest = std::max(highest, doc.m_nCurrent);
    }
    // Every draw lies in 0 .. 32767, and the last of them is reached.
    EXPECT_EQ(highest, 32767);
}

TEST(RandomSourceTest, PicksWithinOneSecondChooseTheSameEntryAndAnEmptyListStays)
{
    CTarveloDoc doc;
    doc.m_fileList = QStringList(7, QStringLiteral("c:\\x.wav"));
    const PinnedSeconds pinned(1);
    doc.PickRandomIndex();
    EXPECT_EQ(doc.m_nCurrent, 41 % 7);
    doc.PickRandomIndex();
    EXPECT_EQ(doc.m_nCurrent, 41 % 7);

    doc.m_fileList.clear();
    doc.m_nCurrent = 3;
    doc.PickRandomIndex();
    EXPECT_EQ(doc.m_nCurrent, 3);
}
