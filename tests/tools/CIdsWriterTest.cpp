/*
 * Builds small number-and-name lists, writes them to a memory stream and compares the exact text.
 * The text then goes through CTableSource::ReadIds into a second list, whose own output must again
 * match the plain decimal form. A separate test covers the header line and the names that AddEntry
 * refuses.
 */
#include "CIdsWriter.h"
#include "CTableSource.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

namespace {

std::string IdsWriterText(const CWriteStream& out)
{
    // Built from pointer and length, so a stray zero byte in the output makes the comparison fail
    // instead of ending the text early.
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

} // namespace

TEST(CIdsWriterTest, WritesAHeaderThenNumberAndNameLinesThatReadBack)
{
    struct Case {
        BOOL bCrLf, bHex;
        const char* pszExpected;
    };
    // Hex prints the 32-bit pattern in eight digits, so -5 becomes 0xFFFFFFFB and 0x4001, which is
    // 16385, becomes 0x00004001.
    const Case aCases[] = {
        { FALSE, FALSE, "IDS V1.0\n0 NONE\n-5 BELOW\n16385 HitBy(O:Object*)\n" },
        { TRUE, FALSE, "IDS V1.0\r\n0 NONE\r\n-5 BELOW\r\n16385 HitBy(O:Object*)\r\n" },
        { FALSE, TRUE, "IDS V1.0\n0x00000000 NONE\n0xFFFFFFFB BELOW\n0x00004001 HitBy(O:Object*)\n" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszExpected);
        CIdsWriter list;
        std::string sError;
        list.SetCrLf(c.bCrLf);
        list.SetHex(c.bHex);
        ASSERT_TRUE(list.AddEntry(0, "NONE", sError));
        ASSERT_TRUE(list.AddEntry(-5, "BELOW", sError));
        ASSERT_TRUE(list.AddEntry(0x4001, "HitBy(O:Object*)", sError));
        CWriteStream out;
        ASSERT_TRUE(list.Write(out, sError));
        EXPECT_EQ(IdsWriterText(out), c.pszExpected);

        // Read back and written in decimal with LF: the first case's text.
        CIdsWriter back;
        ASSERT_TRUE(CTableSource::ReadIds(IdsWriterText(out), back, sError)) << sError;
        EXPECT_EQ(back.GetEntryCount(), 3u);
        CWriteStream backOut;
        // The second list keeps its default settings; the line ending and number base of the text
        // it read are not carried over.
        ASSERT_TRUE(back.Write(backOut, sError));
        EXPECT_EQ(IdsWriterText(backOut), aCases[0].pszExpected);
    }
}

TEST(CIdsWriterTest, HeaderOnlyAndRefusedNames)
{
    CIdsWriter list;
    std::string sError;
    EXPECT_FALSE(list.SetHeader("a\nb", sError));
    ASSERT_TRUE(list.SetHeader("", sError));
    CWriteStream out;
    ASSERT_TRUE(list.Write(out, sError));
    EXPECT_EQ(IdsWriterText(out), "\n") << "an empty header is still a line";

    EXPECT_FALSE(list.AddEntry(1, "", sError));
    EXPECT_FALSE(list.AddEntry(1, "TWO WORDS", sError));
    EXPECT_FALSE(list.AddEntry(1, "TAB\tBED", sError));
    EXPECT_FALSE(list.AddEntry(1, std::string(256, 'x'), sError)) << "the reader keeps 255 characters";
    EXPECT_TRUE(list.AddEntry(1, std::string(255, 'x'), sError));
    // Five entries were offered and only the 255-character name was stored, so a refused entry
    // leaves the list unchanged.
    EXPECT_EQ(list.GetEntryCount(), 1u);
}
