/*
 * Checks that the 2DA writer produces text which splits back into the same tokens. Tables are
 * built from a default, columns and rows, written to a memory stream and compared as text; the
 * layout variants are also read back and written plainly again. Tokens that would not survive
 * splitting must be refused when they are added, while raw text bypasses the table.
 */
#include "C2DAWriter.h"
#include "CTableSource.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

TEST(C2DAWriterTest, WritesAlignedTextThatSplitsIntoTheSameTokens)
{
    C2DAWriter table;
    std::string sError;
    ASSERT_TRUE(table.SetDefault("****", sError));
    ASSERT_TRUE(table.SetColumns({ "NAME", "COST" }, sError));
    ASSERT_TRUE(table.AddRow("GRASS", { "6", "1" }, sError));
    ASSERT_TRUE(table.AddRow("WATERFALL", { "12345678" }, sError)); // a short row
    CWriteStream out;
    ASSERT_TRUE(table.Write(out, sError));
    std::string s(reinterpret_cast<const char*>(out.Data()), out.Size());
    // A column is as wide as its longest entry plus two spaces: 9 + 2 = 11 for the row names, 8 +
    // 2 = 10 for NAME. The last cell of a line gets no padding, so the short row simply ends.
    EXPECT_EQ(s,
        "2DA V1.0\n"
        "****\n"
        "           NAME      COST\n"
        "GRASS      6         1\n"
        "WATERFALL  12345678\n");
}

TEST(C2DAWriterTest, RefusesTokensTheReaderWouldSplit)
{
    C2DAWriter table;
    std::string sError;
    EXPECT_FALSE(table.SetDefault("a\nb", sError));
    EXPECT_TRUE(table.SetDefault("two words", sError)) << "the default is the whole line";
    EXPECT_FALSE(table.SetColumns({ "A B" }, sError));
    // An empty token would vanish in the split and shift the cells after it.
    EXPECT_FALSE(table.SetColumns({ "" }, sError));
    ASSERT_TRUE(table.SetColumns({ "A" }, sError));
    EXPECT_FALSE(table.AddRow("R", { "x\ty" }, sError));
    EXPECT_FALSE(table.AddRow("R", { "1", "2" }, sError)) << "more cells than columns";
    EXPECT_FALSE(table.AddRow("", { "1" }, sError));
}

namespace {

std::string Text(const CWriteStream& out)
{
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

// A table with a short row, so that the variants must keep cells in their columns.
void Fill(C2DAWriter& table)
{
    std::string sError;
    // A fatal failure in here only leaves Fill; the calling test goes on.
    ASSERT_TRUE(table.SetDefault("-1", sError));
    ASSERT_TRUE(table.SetColumns({ "1", "2", "3" }, sError));
    ASSERT_TRUE(table.AddRow("FIGHTER", { "0", "2000", "4000" }, sError));
    ASSERT_TRUE(table.AddRow("MAGE", { "0", "2500" }, sError));
    ASSERT_TRUE(table.AddRow("NONE", {}, sError));
}

} // namespace

TEST(C2DAWriterTest, VariantsReadBackAsTheSameTable)
{
    C2DAWriter plain;
    Fill(plain);
    CWriteStream plainOut;
    std::string sError;
    ASSERT_TRUE(plain.Write(plainOut, sError));

    struct Case {
        BOOL bCrLf, bTabs, bBlank;
        const char* pszExpected;
    };
    // With tabs the header starts with a single tab in place of the row name, so column 1 still
    // stands above the first cells.
    const Case aCases[] = {
        { TRUE, FALSE, FALSE,
            "2DA V1.0\r\n-1\r\n         1  2     3\r\nFIGHTER  0  2000  4000\r\nMAGE     0  "
            "2500\r\nNONE\r\n" },
        { FALSE, TRUE, FALSE, "2DA V1.0\n-1\n\t1\t2\t3\nFIGHTER\t0\t2000\t4000\nMAGE\t0\t2500\nNONE\n" },
        { FALSE, FALSE, TRUE,
            "2DA V1.0\n-1\n         1  2     3\nFIGHTER  0  2000  4000\nMAGE     0  2500\nNONE\n\n" },
        { TRUE, TRUE, TRUE,
            "2DA V1.0\r\n-1\r\n\t1\t2\t3\r\nFIGHTER\t0\t2000\t4000\r\nMAGE\t0\t2500\r\nNONE\r\n\r\n" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszExpected);
        C2DAWriter table;
        Fill(table);
        table.SetCrLf(c.bCrLf);
        table.SetTabs(c.bTabs);
        table.SetTrailingBlankLine(c.bBlank);
        CWriteStream out;
        ASSERT_TRUE(table.Write(out, sError));
        EXPECT_EQ(Text(out), c.pszExpected);

        // Read back (the blank line is the one thing the source reader refuses) and written
        // plainly again: the same text as the plain table's.
        std::string sText = Text(out);
        if (c.bBlank) {
            // Takes off the one extra line end, which is two characters with CR LF and one
            // without.
            sText.erase(sText.size() - (c.bCrLf ? 2 : 1));
        }
        C2DAWriter back;
        ASSERT_TRUE(CTableSource::Read2DA(sText, back, sError)) << sError;
        CWriteStream backOut;
        ASSERT_TRUE(back.Write(backOut, sError));
        // The reader passes on tokens and no layout, so all variants must come out as the plain
        // text.
        EXPECT_EQ(Text(backOut), Text(plainOut));
    }
}

TEST(C2DAWriterTest, RawTextIsWrittenAsGiven)
{
    // Holds what a table would refuse or not produce: three cells under two columns, an empty
    // line, a line without a row name, a byte outside ASCII and no final line end.
    const std::string sRaw = "2DA V1.0\n0\nA B\nr x y z\n\n x y\n\x81";
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(C2DAWriter::WriteRaw(sRaw, out, sError));
    EXPECT_EQ(Text(out), sRaw);
}
