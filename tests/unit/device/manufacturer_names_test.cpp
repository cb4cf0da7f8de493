#include "player/tarvelo_doc.h"

#include "tests/support/print_qstring.h"

#include <gtest/gtest.h>

namespace {

TEST(ManufacturerNames, NamesAreExactAndIdentifiersWithoutARowGiveNothing)
{
    const struct {
        UINT id;
        QString name;
    } cases[] = {
        {1, "Microsoft Corporation"},
        {13, "Hewlett-Packard Company"},
        {56, "Audio Processing Technology"},
        {74, "Audio Processing Technology"},
        {106, "ISOLUTION  B.V."},
        {112, "Co. XYZ for testing"},
        {121, "Brooktree Corporation"},
        {125, "ENSONIQ Corporation"},
        {219, "EES Technik f?E Musik GmbH"},
        {222, "Headspace, Inc"},
        {253, "Hewlett Packard Company"},
        {266, "Algo Vision Systems GmbH"},
        {65535, "extensible MID mapping"},
        {0, ""},
        {122, ""},
        {124, ""},
        {267, ""},
        {65534, ""},
        {65536, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTarveloDoc::GetManufacturerName(c.id), c.name) << c.id;
}

TEST(ManufacturerNames, EveryIdentifierOfTheTableHasAName)
{
    int named = 0;
    for (UINT id = 0; id <= 0x10000; ++id)
        named += CTarveloDoc::GetManufacturerName(id).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 264);
}

}  // namespace
