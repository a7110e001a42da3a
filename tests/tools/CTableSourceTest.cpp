/*
 * Feeds source text for 2DA and IDS tables to the reader and checks both what it refuses and how
 * accepted text is written back. The refusal cases look for a fragment of the message, mostly the
 * line number, so changes to the message wording can break them. The rewriting cases compare the
 * whole output, including spacing and line ends.
 */
#include "CTableSource.h"
#include "C2DAWriter.h"
#include "CIdsWriter.h"

#include <gtest/gtest.h>

// The source reader of the rule tables: sources that our data must never rely on are refused, with
// the line named.
TEST(CTableSourceTest, RefusesSourcesThatRelyOnTheReadersLeniency)
{
    struct Case {
        const char* pszWhat;
        // A std::string and not a pointer, because one case contains a zero byte and has to give
        // its length of 17 explicitly.
        std::string sText;
        const char* pszError; // part of the message
    };
    const Case aCases[] = {
        { "more cells than columns", "2DA V1.0\n0\nA B\nR 1 2 3\n", "line 4: 2DA row R has more cells" },
        { "an empty line", "2DA V1.0\n0\nA\nR 1\n\nS 2\n", "line 5: an empty line" },
        { "a trailing blank line", "2DA V1.0\n0\nA\nR 1\n\n", "line 5: an empty line" },
        { "a row without a name", "2DA V1.0\n0\nA\n 1\n", "line 4: a row without a name" },
        { "a stray carriage return", "2DA V1.0\n0\nA\nR\r1\n", "line 4: a carriage return" },
        { "a wrong signature", "2DA V2.0\n0\nA\n", "line 1" },
        { "no column line", "2DA V1.0\n0\n", "needs its signature" },
        { "a zero byte", std::string("2DA V1.0\n0\nA\nR \0\n", 17), "control character" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        C2DAWriter table;
        std::string sError;
        EXPECT_FALSE(CTableSource::Read2DA(c.sText, table, sError));
        EXPECT_NE(sError.find(c.pszError), std::string::npos) << sError;
    }

    const Case aIdsCases[] = {
        { "a name missing", "IDS\n1\n", "line 2" },
        { "a third word", "IDS\n1 A B\n", "line 2" },
        { "an empty line", "IDS\n1 A\n\n2 B\n", "line 3" },
        { "not a number", "IDS\nx A\n", "not a 32-bit number" },
        { "too large", "IDS\n4294967296 A\n", "not a 32-bit number" },
        { "hex too large", "IDS\n0x100000000 A\n", "not a 32-bit number" },
    };
    for (const Case& c : aIdsCases) {
        SCOPED_TRACE(c.pszWhat);
        CIdsWriter list;
        std::string sError;
        EXPECT_FALSE(CTableSource::ReadIds(c.sText, list, sError));
        EXPECT_NE(sError.find(c.pszError), std::string::npos) << sError;
    }
}

TEST(CTableSourceTest, RewritesSourcesIntoTheWritersLayout)
{
    // Carriage returns before a newline, tabs and outer spaces are accepted here. The last row has
    // one cell for two columns and stays short; the default is not filled in.
    const std::string sSource = "2DA V1.0\r\n  -1  \r\n\tLEVEL\tCOST\r\nA 1\t2\r\nLONGER_NAME 3\r\n";
    std::vector<BYTE> aOut;
    std::string sError;
    ASSERT_TRUE(CTableSource::Rewrite2DA(std::vector<BYTE>(sSource.begin(), sSource.end()), aOut, sError))
        << sError;
    EXPECT_EQ(std::string(aOut.begin(), aOut.end()),
        "2DA V1.0\n-1\n             LEVEL  COST\nA            1      2\nLONGER_NAME  3\n");

    // The header line is kept as it stands, and the hexadecimal number comes back in decimal. aOut
    // still holds the 2DA text, which the call must replace.
    const std::string sIds = "Any header at all\n0x10 SIXTEEN\n-1 MINUS_ONE\n";
    ASSERT_TRUE(CTableSource::RewriteIds(std::vector<BYTE>(sIds.begin(), sIds.end()), aOut, sError))
        << sError;
    EXPECT_EQ(std::string(aOut.begin(), aOut.end()), "Any header at all\n16 SIXTEEN\n-1 MINUS_ONE\n");
}
