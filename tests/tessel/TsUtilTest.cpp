// Tests of the double-byte text functions, RandomWithBias, the locked compression
// calls, bit rotation and DeleteFileForce.
#include "TsUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/TestHooks.h"

namespace {

CString ToCString(const std::string& s)
{
    return CString(s.data(), static_cast<int>(s.size()));
}
std::string ToBytes(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}

// An application object whose double-byte flag the tests set, under a chosen code page.
class DBCSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlResetTestHooks();
        PlHookCodePage(932);
        CTessel::FRAME_RATE = 30;
        m_pApp = new CTestTessel(m_dir.Path().c_str());
        m_pApp->m_bDBCSEnabled = TRUE;
    }
    void TearDown() override
    {
        delete m_pApp;
        g_pTessel = nullptr;
        PlResetTestHooks();
        PlHookCodePage(1252); // the platform's default code page
    }
    void SetDBCS(BOOL bOn) { m_pApp->m_bDBCSEnabled = bOn; }

    TempDir m_dir;
    CTestTessel* m_pApp = nullptr;
};

// s = 61 82 61 62: 'a', a double-byte character 82 61 under code page 932, 'b'.
const std::string s_sMixed = "\x61\x82\x61\x62";

TEST_F(DBCSTest, FindSkipsDoubleByteCharacters)
{
    struct Case {
        BOOL bDBCS;
        char c;
        int nStart;
        int nExpected;
    } cases[] = {
        { TRUE, 'a', 0, 0 }, { TRUE, 'a', 1, -1 }, // the 'a' at 2 is the second byte of 82 61
        { FALSE, 'a', 1, 2 }, { TRUE, 'b', 1, 3 }, { TRUE, '\x82', 0, -1 }, // a lead byte is never sought
        { TRUE, 'a', 10, -1 }, { TRUE, 'a', -1, -1 },
        { TRUE, 'b', 4, -1 }, // the start at the very end is allowed and finds nothing
    };
    for (const Case& c : cases) {
        SetDBCS(c.bDBCS);
        EXPECT_EQ(DBCSFind(ToCString(s_sMixed), c.c, c.nStart), c.nExpected)
            << "dbcs " << c.bDBCS << " char " << int(c.c) << " start " << c.nStart;
    }
}

TEST_F(DBCSTest, FindOneOfTakesOnlySingleByteMembers)
{
    struct Case {
        BOOL bDBCS;
        std::string sSet;
        int nStart;
        int nExpected;
    } cases[] = {
        { TRUE,
            "\x82"
            "b",
            0, 3 },
        { TRUE, "\x82", 0, -1 }, // the set is empty once its lead byte is removed
        { FALSE, "\x82", 0, 1 },
        { TRUE, "a", 1, -1 },
        { FALSE, "ba", 1, 2 },
        { TRUE, "ab", 5, -1 },
        { TRUE, "", 0, -1 },
    };
    for (const Case& c : cases) {
        SetDBCS(c.bDBCS);
        EXPECT_EQ(DBCSFindOneOf(ToCString(s_sMixed), ToCString(c.sSet), c.nStart), c.nExpected)
            << "dbcs " << c.bDBCS << " set size " << c.sSet.size() << " start " << c.nStart;
    }
}

TEST_F(DBCSTest, ReverseKeepsDoubleByteCharactersInOrder)
{
    struct Case {
        BOOL bDBCS;
        std::string sIn;
        std::string sExpected;
    } cases[] = {
        { TRUE, s_sMixed, "\x62\x82\x61\x61" },
        { FALSE, s_sMixed, "\x62\x61\x82\x61" },
        { TRUE, "\x61\x62\x82", "\x82\x62\x61" }, // a lead byte at the end is one byte
        { TRUE, "", "" },
        { TRUE, "x", "x" },
    };
    for (const Case& c : cases) {
        SetDBCS(c.bDBCS);
        CString s = ToCString(c.sIn);
        DBCSReverse(s);
        EXPECT_EQ(ToBytes(s), c.sExpected) << "dbcs " << c.bDBCS << " input size " << c.sIn.size();
    }
}

TEST_F(DBCSTest, IsSplitAtFollowsTheCodePage)
{
    struct Case {
        UINT nCodePage;
        BOOL bDBCS;
        int n;
        BOOL bExpected;
    } cases[] = {
        { 932, TRUE, 2, TRUE },
        { 932, TRUE, 1, FALSE },
        { 932, TRUE, 3, FALSE },
        { 932, TRUE, 4, FALSE },
        { 932, FALSE, 2, TRUE }, // the code page decides, whatever the flag says
        { 932, TRUE, 0, FALSE },
        { 932, TRUE, -3, FALSE },
        { 1252, TRUE, 2, FALSE },
    };
    for (const Case& c : cases) {
        PlHookCodePage(c.nCodePage);
        SetDBCS(c.bDBCS);
        EXPECT_EQ(DBCSIsSplitAt(ToCString(s_sMixed), c.n), c.bExpected)
            << "code page " << c.nCodePage << " n " << c.n;
    }
}

TEST_F(DBCSTest, TrimRightNeverCutsADoubleByteCharacter)
{
    struct Case {
        BOOL bDBCS;
        std::string sIn;
        std::string sExpected;
    } cases[] = {
        { TRUE, "   ", "" },
        { TRUE, "word \t", "word" },
        { TRUE, "a\r\n", "a\r" }, // a carriage return is not trimmed
        { TRUE, "\x78\x81\x20", "\x78\x81\x20" }, // 81 20 is one character
        { FALSE, "\x78\x81\x20", "\x78\x81" },
        { TRUE, "\x78\x81", "\x78\x81" }, // a lead byte at the end stands alone
        { TRUE, "", "" },
    };
    for (const Case& c : cases) {
        SetDBCS(c.bDBCS);
        CString s = ToCString(c.sIn);
        DBCSTrimRight(s);
        EXPECT_EQ(ToBytes(s), c.sExpected) << "dbcs " << c.bDBCS << " input size " << c.sIn.size();
    }
}

TEST_F(DBCSTest, TrimLeftRemovesSpacesTabsAndLineFeeds)
{
    struct Case {
        BOOL bDBCS;
        std::string sIn;
        std::string sExpected;
    } cases[] = {
        { TRUE, " \t\nword ", "word " },
        { TRUE, "\r x", "\r x" },
        { TRUE, "  \x82\x61", "\x82\x61" },
        { FALSE, "   ", "" },
    };
    for (const Case& c : cases) {
        SetDBCS(c.bDBCS);
        CString s = ToCString(c.sIn);
        DBCSTrimLeft(s);
        EXPECT_EQ(ToBytes(s), c.sExpected) << "input size " << c.sIn.size();
    }
}

// The word-wrap tests measure with a real font: CVidFontTest.cpp.

// ---- RandomWithBias -------------------------------------------------------------------------

TEST(RandomWithBiasTest, ScalesTheRuntimeGenerator)
{
    srand(1);
    const int expected[] = { 0, 3, 1, 4, 3 }; // rand() 41, 18467, 6334, 26500, 19169 times 6 / 32768
    for (int nExpected : expected) {
        EXPECT_EQ(RandomWithBias(6, 0), nExpected);
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(RandomWithBias(6, 10), 5);
        const int n = RandomWithBias(6, 0);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 5);
        const int nLarge = RandomWithBias(1000000, 0); // needs 64 bits: 32767 * 1000000
        EXPECT_GE(nLarge, 0);
        EXPECT_LE(nLarge, 999999);
    }
    EXPECT_EQ(RandomWithBias(6, -100), 0);
}

// ---- locked zlib ----------------------------------------------------------------------------

std::vector<BYTE> MakeText(size_t nSize)
{
    static const char szWords[] = "the party rests at the inn while the bard sings of old roads ";
    std::vector<BYTE> text(nSize);
    for (size_t i = 0; i < nSize; ++i) {
        text[i] = static_cast<BYTE>(szWords[(i * 7 + i / 13) % (sizeof(szWords) - 1)]);
    }
    return text;
}

TEST(LockedZLibTest, MatchesZLibAndRoundTrips)
{
    const std::vector<BYTE> text = MakeText(100 * 1024);
    for (int nLevel : { 1, 7 }) {
        std::vector<BYTE> ours(compressBound(text.size()));
        std::vector<BYTE> raw(ours.size());
        ULONG nOurs = static_cast<ULONG>(ours.size());
        uLongf nRaw = raw.size();
        ASSERT_EQ(
            LockedCompress(ours.data(), &nOurs, text.data(), static_cast<ULONG>(text.size()), nLevel), Z_OK);
        ASSERT_EQ(compress2(raw.data(), &nRaw, text.data(), text.size(), nLevel), Z_OK);
        ASSERT_EQ(nOurs, nRaw) << "level " << nLevel;
        EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + nRaw, ours.begin())) << "level " << nLevel;

        std::vector<BYTE> back(text.size());
        ULONG nBack = static_cast<ULONG>(back.size());
        ASSERT_EQ(LockedUncompress(back.data(), &nBack, ours.data(), nOurs), Z_OK);
        EXPECT_EQ(nBack, text.size());
        EXPECT_EQ(back, text);
    }
}

TEST(LockedZLibTest, PassesZLibErrorsOn)
{
    const std::vector<BYTE> text = MakeText(4096);
    BYTE small[10];
    ULONG nSmall = sizeof(small);
    EXPECT_EQ(LockedCompress(small, &nSmall, text.data(), static_cast<ULONG>(text.size()), 1), Z_BUF_ERROR);

    std::vector<BYTE> packed(compressBound(text.size()));
    ULONG nPacked = static_cast<ULONG>(packed.size());
    ASSERT_EQ(LockedCompress(packed.data(), &nPacked, text.data(), static_cast<ULONG>(text.size()), 1), Z_OK);
    for (ULONG i = 2; i < nPacked; i += 3) {
        packed[i] ^= 0x5A;
    }
    std::vector<BYTE> back(text.size());
    ULONG nBack = static_cast<ULONG>(back.size());
    EXPECT_EQ(LockedUncompress(back.data(), &nBack, packed.data(), nPacked), Z_DATA_ERROR);
}

TEST(LockedZLibTest, FourThreadsAtOnce)
{
    const std::vector<BYTE> text = MakeText(64 * 1024);
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < 10; ++n) {
                std::vector<BYTE> packed(compressBound(text.size()));
                ULONG nPacked = static_cast<ULONG>(packed.size());
                std::vector<BYTE> back(text.size());
                ULONG nBack = static_cast<ULONG>(back.size());
                if (LockedCompress(
                        packed.data(), &nPacked, text.data(), static_cast<ULONG>(text.size()), t % 2 ? 7 : 1)
                        != Z_OK
                    || LockedUncompress(back.data(), &nBack, packed.data(), nPacked) != Z_OK
                    || back != text) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// ---- rotation -------------------------------------------------------------------------------

TEST(RotateBitsTest, RotatesWithinTheField)
{
    struct Case {
        BOOL bLeft;
        DWORD v;
        BYTE nBits;
        BYTE n;
        DWORD nExpected;
    } cases[] = {
        { TRUE, 1u << 23, 24, 1, 1 },
        { TRUE, 0x800001, 24, 4, 0x18 },
        { TRUE, 0xFF000001, 24, 1, 2 }, // bits above the field are dropped
        { TRUE, 0x80000000, 32, 1, 1 },
        { TRUE, 5, 24, 24, 5 }, // n not below nBits: unchanged
        { TRUE, 0, 24, 3, 0 },
        { TRUE, 7, 24, 0, 7 },
        { FALSE, 1, 24, 1, 0x800000 },
        { FALSE, 1, 32, 1, 0x80000000 },
        { FALSE, 0x18, 24, 4, 0x800001 },
        { FALSE, 5, 24, 30, 5 },
    };
    for (const Case& c : cases) {
        const DWORD nResult
            = c.bLeft ? RotateBitsLeft(c.v, c.nBits, c.n) : RotateBitsRight(c.v, c.nBits, c.n);
        EXPECT_EQ(nResult, c.nExpected)
            << (c.bLeft ? "left " : "right ") << std::hex << c.v << " " << int(c.nBits) << " " << int(c.n);
    }
}

// ---- DeleteFileForce ------------------------------------------------------------------------

TEST(DeleteFileForceTest, DeletesReadOnlyFiles)
{
    TempDir dir;
    dir.WriteFile("ReadOnly.txt", "x");
    ASSERT_EQ(chmod((dir / "ReadOnly.txt").c_str(), 0444), 0);
    EXPECT_FALSE(DeleteFileForce(nullptr));
    EXPECT_TRUE(DeleteFileForce((dir / "ReadOnly.txt").c_str()));
    EXPECT_FALSE(dir.Exists("ReadOnly.txt"));
    EXPECT_FALSE(DeleteFileForce((dir / "Missing.txt").c_str()));
}

} // namespace
