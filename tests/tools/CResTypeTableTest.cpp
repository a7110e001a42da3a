/*
 * Checks that resource type codes and file extensions translate into each other in both
 * directions, and what the lookups return for unknown input.
 */
#include "CResTypeTable.h"

#include <gtest/gtest.h>

TEST(CResTypeTableTest, MapsExtensionsAndCodesBothWays)
{
    struct Case {
        const char* pszExtension;
        WORD nType;
    };
    const Case aCases[] = { { "BMP", 1 }, { "MVE", 2 }, { "WAV", 4 }, { "PLT", 6 }, { "BAM", 1000 }, { "TIS", 1003 },
        { "2DA", 1012 }, { "BS", 1017 }, { "BIO", 1022 }, { "BAH", 1100 } };
    for (const Case& c : aCases) {
        EXPECT_EQ(CResTypeTable::ExtensionToType(c.pszExtension), c.nType);
        EXPECT_STREQ(CResTypeTable::TypeToExtension(c.nType), c.pszExtension);
    }
    EXPECT_EQ(CResTypeTable::ExtensionToType("2da"), 1012) << "any letter case";
    // An unknown or empty extension gives 0, while an unknown code gives a null pointer, so
    // callers must test before using the string.
    EXPECT_EQ(CResTypeTable::ExtensionToType("txt"), 0);
    EXPECT_EQ(CResTypeTable::ExtensionToType(""), 0);
    EXPECT_EQ(CResTypeTable::TypeToExtension(3), nullptr);
}
