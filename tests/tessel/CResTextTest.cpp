// Tests of the scrambler pair and the text kind: hand-scrambled texts (made by the fixture with
// the key table, not by TextScramble) restored, the refusals, the round trip, and texts decoded
// from a copy so that the stored bytes, and a second decode of them, stay as they were.
#include "CResText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CContentFixture.h"
#include "CContentTestTessel.h"
#include "CDimm.h"
#include "CResHelper.h"
#include "CScrambledTextFixture.h"

namespace {

// A text of n bytes that uses every byte value, the marker's 0xFF included.
std::string ResTextMakeText(DWORD n)
{
    std::string s;
    for (DWORD i = 0; i < n; i++) {
        s.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    }
    return s;
}

std::vector<BYTE> ResTextBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

} // namespace

// ---- the scrambler -------------------------------------------------------------------------------

TEST(TextScrambleTest, UnscrambleRestoresHandScrambledTexts)
{
    for (DWORD n : { 2u, 64u, 65u, 200u }) {
        SCOPED_TRACE(n);
        const std::string sText = ResTextMakeText(n);
        std::vector<BYTE> aData = CScrambledTextFixture::Scramble(sText, TextScrambleKey());
        DWORD nSize = static_cast<DWORD>(aData.size());
        ASSERT_EQ(nSize, n + 2);
        EXPECT_TRUE(TextUnscramble(aData.data(), nSize));
        EXPECT_EQ(nSize, n);
        EXPECT_EQ(std::string(aData.begin(), aData.begin() + nSize), sText);
    }
    // Text byte j goes with key byte j mod 64: zeros unscramble to the key, byte 64 to key byte 0.
    std::vector<BYTE> aZeros(2 + 130, 0);
    aZeros[0] = TEXT_SCRAMBLE_MARKER_0;
    aZeros[1] = TEXT_SCRAMBLE_MARKER_1;
    DWORD nSize = static_cast<DWORD>(aZeros.size());
    ASSERT_TRUE(TextUnscramble(aZeros.data(), nSize));
    ASSERT_EQ(nSize, 130u);
    const BYTE* pKey = TextScrambleKey();
    for (DWORD j = 0; j < nSize; j++) {
        ASSERT_EQ(aZeros[j], pKey[j % TEXT_SCRAMBLE_KEY_SIZE]) << "byte " << j;
    }
    EXPECT_EQ(aZeros[64], pKey[0]);
}

TEST(TextScrambleTest, RefusalsLeaveTheBytesUnchanged)
{
    const struct {
        const char* szName;
        std::vector<BYTE> aData;
        BOOL bScramble; // TextScramble rather than TextUnscramble
    } cases[] = {
        { "unscramble empty", {}, FALSE },
        { "unscramble 1 byte", { 0xFF }, FALSE },
        { "unscramble without marker", { 0xFF, 0xFE, 1, 2 }, FALSE },
        { "unscramble plain text", ResTextBytes("2DA V1.0"), FALSE },
        { "scramble marked (n = 2)", { 0xFF, 0xFF }, TRUE },
        { "scramble marked (n = 5)", { 0xFF, 0xFF, 'a', 'b', 'c' }, TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<BYTE> aData = c.aData;
        aData.resize(aData.size() + 2, 0xA5); // room for TextScramble
        DWORD nSize = static_cast<DWORD>(c.aData.size());
        BYTE* pData = aData.data();
        EXPECT_FALSE(c.bScramble ? TextScramble(pData, nSize) : TextUnscramble(pData, nSize));
        EXPECT_EQ(nSize, c.aData.size());
        EXPECT_TRUE(std::equal(c.aData.begin(), c.aData.end(), aData.begin()));
    }
}

TEST(TextScrambleTest, ScrambleMatchesTheHandMadeBytesAndRoundTrips)
{
    for (DWORD n : { 0u, 1u, 2u, 63u, 64u, 65u, 200u }) {
        SCOPED_TRACE(n);
        const std::string sText = ResTextMakeText(n);
        std::vector<BYTE> aData(n + 2, 0);
        std::copy(sText.begin(), sText.end(), aData.begin());
        DWORD nSize = n;
        ASSERT_TRUE(TextScramble(aData.data(), nSize));
        EXPECT_EQ(nSize, n + 2);
        EXPECT_EQ(aData, CScrambledTextFixture::Scramble(sText, TextScrambleKey()));
        ASSERT_TRUE(TextUnscramble(aData.data(), nSize));
        EXPECT_EQ(nSize, n);
        EXPECT_EQ(std::string(aData.begin(), aData.begin() + nSize), sText);
    }
    // A single 0xFF is no marker: it scrambles.
    BYTE aOne[3] = { 0xFF, 0, 0 };
    DWORD nOne = 1;
    EXPECT_TRUE(TextScramble(aOne, nOne));
    EXPECT_EQ(nOne, 3u);
}

// ---- the text kind -------------------------------------------------------------------------------

class CResTextTest : public CContentFixture {
protected:
    static constexpr WORD TYPE_2DA = CContentTestTessel::TYPE_2DA;
};

TEST_F(CResTextTest, PlainAndScrambledTextsDecode)
{
    const std::string sText = "2DA V1.0\n0\n   VALUE\nROW 1\n" + ResTextMakeText(150);
    AddLoose("PLAIN.2DA", ResTextBytes(sText));
    AddLoose("SCRAMBLE.2DA", CScrambledTextFixture::Scramble(sText, TextScrambleKey()));
    ASSERT_TRUE(StartContent());
    for (const char* szName : { "PLAIN", "SCRAMBLE" }) {
        SCOPED_TRACE(szName);
        CResHelper<CResText, TYPE_2DA> holder;
        holder.SetResRef(CResRef(szName), FALSE, FALSE);
        CResText* pText = holder.GetRes();
        ASSERT_NE(pText, nullptr);
        ASSERT_NE(pText->Demand(), nullptr);
        EXPECT_TRUE(pText->m_bParsed);
        const CString sGot = pText->GetText();
        EXPECT_EQ(std::string(static_cast<const char*>(sGot), sGot.GetLength()), sText);
        pText->Release();
        EXPECT_FALSE(pText->m_bParsed);
        // The text stays with the object after the last release.
        EXPECT_EQ(pText->m_sText.GetLength(), static_cast<int>(sText.size()));
    }
}

TEST_F(CResTextTest, SecondDemandOfCachedBytesGivesTheSameTextAndTheBytesStayStored)
{
    const std::string sText = ResTextMakeText(100);
    const std::vector<BYTE> aStored = CScrambledTextFixture::Scramble(sText, TextScrambleKey());
    AddLoose("CACHED.2DA", aStored);
    ASSERT_TRUE(StartContent());
    CResHelper<CResText, TYPE_2DA> holder;
    holder.SetResRef(CResRef("CACHED"), FALSE, FALSE);
    CResText* pText = holder.GetRes();
    ASSERT_NE(pText, nullptr);

    for (int nPass = 0; nPass < 2; nPass++) {
        SCOPED_TRACE(nPass);
        const BYTE* pData = static_cast<const BYTE*>(pText->Demand());
        ASSERT_NE(pData, nullptr);
        const CString sGot = pText->GetText();
        EXPECT_EQ(std::string(static_cast<const char*>(sGot), sGot.GetLength()), sText);
        // The bytes in memory are the stored ones, marker and all.
        ASSERT_EQ(pText->m_nResSizeActual, aStored.size());
        EXPECT_TRUE(std::equal(aStored.begin(), aStored.end(), pData));
        pText->Release();
        // Released, the bytes stay cached on the freed list for the next pass.
        EXPECT_NE(pText->m_pData, nullptr);
    }

    // Demanded twice while the first demand is held: decoded once.
    ASSERT_NE(pText->Demand(), nullptr);
    pText->m_sText = "decoded by the first demand";
    ASSERT_NE(pText->Demand(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(pText->GetText()), "decoded by the first demand");
    pText->Release();
    pText->Release();

    // Writing the resource out writes what was stored.
    ASSERT_TRUE(pText->WriteToDirectory(CString("hd0:\\written\\")));
    EXPECT_EQ(ReadFile("hd0:\\written\\CACHED.2DA"), aStored);
}
