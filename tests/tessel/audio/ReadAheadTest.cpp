/*
 * Checks buffered file reading on real files in a temporary folder: reads, seeks, line reads and
 * failed opens. One read-ahead buffer is shared, so a file opened while another holds it reads
 * directly. A hook records what each refill delivered, which lets the tests tell buffered reads
 * from direct ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ReadAhead.h"
#include "SoundLibTestHooks.h"
#include "TempDir.h"

namespace {

std::vector<size_t> g_aRefills;

void RecordRefill(size_t nAsked, size_t nGot)
{
    // A refill asks for a full buffer even when less of the file is left.
    EXPECT_EQ(nAsked, static_cast<size_t>(READAHEAD_BUFFER_SIZE));
    g_aRefills.push_back(nGot);
}

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_aRefills.clear();
        // The shared buffer outlives a test, so it is detached on both sides of each one.
        ReadAheadDetach();
        ReadAheadTestSetRefillHook(RecordRefill);
    }
    void TearDown() override
    {
        ReadAheadTestSetRefillHook(nullptr);
        ReadAheadDetach();
    }
    TempDir m_dir;
};

} // namespace

TEST_F(ReadAheadTest, ReadsInPiecesThroughThreeRefills)
{
    std::string sBytes(70000, '\0');
    for (size_t i = 0; i < sBytes.size(); ++i) {
        // i * 7 alone repeats every 256 bytes and would look the same in each 32768-byte refill; i
        // / 251 makes the refills differ.
        sBytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    m_dir.WriteFile("Music/Big.bin", sBytes);
    // The path layer finds the file whatever the case of its components and its separators.
    FILE* pFile = ReadAheadOpen((m_dir.Path() + "\\MUSIC\\big.BIN").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);

    // A second file opened meanwhile reads directly: no refill of the shared buffer.
    m_dir.WriteFile("other.txt", "direct");
    FILE* pOther = ReadAheadOpen((m_dir / "other.txt").c_str(), "rb");
    ASSERT_NE(pOther, nullptr);
    char szOther[16] = {};
    EXPECT_EQ(ReadAheadRead(szOther, 1, sizeof(szOther), pOther), 6u);
    EXPECT_STREQ(szOther, "direct");
    EXPECT_TRUE(g_aRefills.empty());
    EXPECT_EQ(ReadAheadClose(pOther), 0);

    std::string sRead;
    // 1000 does not divide 32768, so some reads cross a refill: the 33rd takes 768 bytes from the
    // first and 232 from the second.
    std::vector<char> aPiece(1000);
    size_t nGot = 0;
    while ((nGot = ReadAheadRead(aPiece.data(), 1, aPiece.size(), pFile)) > 0) {
        sRead.append(aPiece.data(), nGot);
    }
    EXPECT_TRUE(sRead == sBytes);
    // 70000 - 2 * 32768 = 4464; the short refill marks the end.
    EXPECT_EQ(g_aRefills, (std::vector<size_t> { 32768, 32768, 4464 }));
    // The end flag refuses further refills.
    EXPECT_EQ(ReadAheadRead(aPiece.data(), 1, aPiece.size(), pFile), 0u);
    EXPECT_EQ(g_aRefills.size(), 3u);

    // A seek empties the buffer and clears the end flag.
    EXPECT_EQ(ReadAheadSeek(pFile, 69990, SEEK_SET), 0);
    // 100 bytes are asked for, but only 10 remain after 69990.
    EXPECT_EQ(ReadAheadRead(aPiece.data(), 1, 100, pFile), 10u);
    EXPECT_EQ(std::string(aPiece.data(), 10), sBytes.substr(69990));
    EXPECT_EQ(ReadAheadClose(pFile), 0);
}

TEST_F(ReadAheadTest, GetsCutsAtLineFeedsAndSize)
{
    m_dir.WriteFile("lines.txt", "abcdefghijklmn\r\nxy");
    FILE* pFile = ReadAheadOpen((m_dir / "lines.txt").c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    char szLine[10];
    // Ten bytes hold nine characters and the terminator, so the first line is cut. The rest stops
    // after the line feed and keeps its "\r\n"; the last piece ends with the file.
    const char* const aExpected[] = { "abcdefghi", "jklmn\r\n", "xy" };
    for (const char* szExpected : aExpected) {
        ASSERT_EQ(ReadAheadGets(szLine, sizeof(szLine), pFile), szLine);
        EXPECT_STREQ(szLine, szExpected);
    }
    EXPECT_EQ(ReadAheadGets(szLine, sizeof(szLine), pFile), nullptr);
    // At the end the buffer is emptied as well, not left with the last line.
    EXPECT_STREQ(szLine, "");
    ReadAheadClose(pFile);

    // Missing files do not open.
    EXPECT_EQ(ReadAheadOpen((m_dir / "missing.txt").c_str(), "rb"), nullptr);
}
