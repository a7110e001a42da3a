/*
 * Builds talk tables in memory, writes them to a stream and checks the bytes through a reader. The
 * file is an 18-byte header, then one 26-byte entry per string, then the texts back to back. Text
 * offsets count from the start of the string data, whose own offset is in the header at 14. The
 * overrides change only the numbers written, not where the texts go.
 */
#include "CTlkWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CTlkWriterTest, WritesHeaderEntriesAndStringsFieldByField)
{
    CTlkWriter tlk;
    tlk.SetLanguage(3);
    std::string sError;
    DWORD n = 99;
    ASSERT_TRUE(tlk.AddEntry(CTlkWriter::FLAG_TEXT, "Hi", "", 0, 0, &n, sError));
    EXPECT_EQ(n, 0u);
    // An entry without flags or text still takes up an index and a full 26-byte record.
    ASSERT_TRUE(tlk.AddEntry(0, "", "", 0, 0, &n, sError));
    ASSERT_TRUE(tlk.AddEntry(CTlkWriter::FLAG_TEXT | CTlkWriter::FLAG_SOUND | CTlkWriter::FLAG_TOKENS,
        "Good <DAYNIGHT>.", "beep01", 25, 7, &n, sError));
    EXPECT_EQ(n, 2u);

    CWriteStream out;
    ASSERT_TRUE(tlk.Write(out, sError)) << sError;
    CReadStream s(out.Data(), out.Size());

    // Header: signature, then the 10 bytes the game does not read (version, language, count),
    // then the string-data offset at 14.
    char aSig[8];
    s.ReadBytes(aSig, 8);
    EXPECT_EQ(memcmp(aSig, "TLK V1  ", 8), 0);
    EXPECT_EQ(s.ReadUint16LE(), 3);
    EXPECT_EQ(s.ReadUint32LE(), 3u);
    EXPECT_EQ(s.Tell(), 14u);
    DWORD nStrings = s.ReadUint32LE();
    // The string data starts right after the three entries: 18 + 78 = 96.
    EXPECT_EQ(nStrings, 18u + 3 * 26);

    struct Expected {
        WORD wFlags;
        const char* pszSound;
        DWORD nVolume, nPitch;
        const char* pszText;
    };
    const Expected aEntries[] = {
        { 1, "\0\0\0\0\0\0\0\0", 0, 0, "Hi" },
        { 0, "\0\0\0\0\0\0\0\0", 0, 0, "" },
        { 7, "BEEP01\0\0", 25, 7, "Good <DAYNIGHT>." },
    };
    // An entry is 2 bytes of flags, 8 of sound name, then volume, pitch, text offset and text
    // length at 4 bytes each, 26 together. The reads below follow that order.
    for (DWORD i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const Expected& e = aEntries[i];
        ASSERT_TRUE(s.Seek(18 + 26 * i)) << "entry i starts at 18 + 26 * i";
        EXPECT_EQ(s.ReadUint16LE(), e.wFlags);
        BYTE aSound[8];
        s.ReadResRef(aSound);
        EXPECT_EQ(memcmp(aSound, e.pszSound, 8), 0);
        EXPECT_EQ(s.ReadUint32LE(), e.nVolume);
        EXPECT_EQ(s.ReadUint32LE(), e.nPitch);
        DWORD nOffset = s.ReadUint32LE();
        DWORD nLength = s.ReadUint32LE();
        EXPECT_EQ(nLength, strlen(e.pszText));
        // Checked before the text is compared, so that the string below is not built from bytes
        // past the end of the output.
        ASSERT_LE(nStrings + nOffset + nLength, out.Size());
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(out.Data()) + nStrings + nOffset, nLength), e.pszText);
    }
    EXPECT_EQ(out.Size(), nStrings + 2 + 16) << "the texts follow the table with nothing else";
    EXPECT_TRUE(s.Good());
}

TEST(CTlkWriterTest, RefusesSoundNamesLongerThanAResourceName)
{
    CTlkWriter tlk;
    std::string sError;
    // Nine characters are one too many and eight just fit. The refused entry must not be kept, so
    // the count ends at 1. A null index pointer is accepted when the caller does not need the
    // index.
    EXPECT_FALSE(tlk.AddEntry(CTlkWriter::FLAG_SOUND, "x", "NINECHARS", 0, 0, nullptr, sError));
    EXPECT_TRUE(tlk.AddEntry(CTlkWriter::FLAG_SOUND, "x", "EIGHTCHR", 0, 0, nullptr, sError));
    EXPECT_EQ(tlk.GetEntryCount(), 1u);
}

TEST(CTlkWriterTest, OverriddenOffsetsAndLengthsAreWrittenAsGiven)
{
    CTlkWriter tlk;
    std::string sError;
    ASSERT_TRUE(tlk.AddEntry(CTlkWriter::FLAG_TEXT, "abcd", "", 0, 0, nullptr, sError));
    ASSERT_TRUE(tlk.AddEntry(CTlkWriter::FLAG_TEXT, "ef", "", 0, 0, nullptr, sError));
    tlk.OverrideDataOffset(0xFFFFFF00u);
    ASSERT_TRUE(tlk.OverrideTextOffset(0, 0x100, sError));
    ASSERT_TRUE(tlk.OverrideTextLength(1, 7, sError));
    // Two entries exist, so index 2 is the first one out of range.
    EXPECT_FALSE(tlk.OverrideTextOffset(2, 0, sError));
    CWriteStream out;
    ASSERT_TRUE(tlk.Write(out, sError)) << sError;
    CReadStream s(out.Data(), out.Size());
    // Skips the signature and the language, 8 + 2 bytes.
    s.Seek(10);
    EXPECT_EQ(s.ReadUint32LE(), 2u) << "count at 10";
    EXPECT_EQ(s.ReadUint32LE(), 0xFFFFFF00u);
    // The text offset lies 18 bytes into an entry: flags 2, sound 8, volume 4, pitch 4.
    s.Seek(18 + 18);
    EXPECT_EQ(s.ReadUint32LE(), 0x100u);
    EXPECT_EQ(s.ReadUint32LE(), 4u);
    s.Seek(18 + 26 + 18);
    // Entry 1 follows the four bytes of "abcd"; overriding entry 0's offset does not move it.
    EXPECT_EQ(s.ReadUint32LE(), 4u) << "entry 1's real offset";
    EXPECT_EQ(s.ReadUint32LE(), 7u);
    EXPECT_EQ(out.Size(), 18u + 2 * 26 + 6) << "the texts are still placed";
}
