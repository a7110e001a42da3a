// Feedback lines: which message each feedback id sends, with its text and fields.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "PartyFixture.h"
#include "TempDir.h"

namespace {

// Each test gets a game of its own and compares strings: Sent() flattens the message into one
// line, so a table row can state the whole outcome.
class COmnGameFeedBackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A calendar of one month of 30 days for the time lines.
        m_fx.Set().Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
        // With STARTTIME 0 the day count starts at 1, which is why two full days later the clock
        // test reads GAMEDAY 3.
        m_fx.Set().Table("YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n");
        m_pGame = &m_fx.Build();
        // The tests that expect a line depend on this level; at 15 the same ids stay silent.
        m_pGame->m_cOptions.m_nEffectTextLevel = 62;
    }

    // The one message sent by FeedBack(nId, nValue) described as text ("" when none was sent).
    std::string Sent(WORD nId, LONG nValue)
    {
        // Lines left by an earlier call would otherwise be counted, so Sent() can be called in a
        // loop.
        m_fx.ClearMessages();
        m_pGame->FeedBack(nId, nValue);
        std::vector<CMessage*> aMessages = m_fx.Messages();
        if (aMessages.empty()) {
            return "";
        }
        // A fatal ASSERT needs a void function, so a wrong count is only recorded here and the
        // first message is still described.
        EXPECT_EQ(aMessages.size(), 1u);
        CMessage* p = aMessages[0];
        char sz[256];
        // The leading word of the result names the message class, so a row also checks which kind
        // was sent. Fields that must be the same for every line are checked here instead of being
        // printed.
        if (auto* pText = dynamic_cast<CMessageDisplayText*>(p)) {
            EXPECT_EQ(pText->m_nMarker, -1);
            EXPECT_EQ(pText->m_bMessageWindow, 0);
            EXPECT_EQ(pText->m_bFloatingText, 0);
            EXPECT_EQ(pText->m_bShowInMode502, 1);
            snprintf(sz, sizeof(sz), "text %ld %ld [%s] [%s] %06X %06X", static_cast<long>(p->m_sourceId),
                static_cast<long>(p->m_targetId), static_cast<const char*>(pText->m_sName),
                static_cast<const char*>(pText->m_sText), pText->m_rgbNameColor, pText->m_rgbTextColor);
        } else if (auto* pRef = dynamic_cast<CMessageDisplayTextRef*>(p)) {
            EXPECT_EQ(pRef->m_nMarker, -1);
            EXPECT_EQ(pRef->m_bShowInMode502, 1);
            EXPECT_EQ(pRef->m_bPlaySound, 1);
            // The references are printed as signed numbers, so a line without a name shows -1.
            snprintf(sz, sizeof(sz), "ref %ld %ld %d %d %06X %06X", static_cast<long>(p->m_sourceId),
                static_cast<long>(p->m_targetId), static_cast<int>(pRef->m_strName), static_cast<int>(pRef->m_strText),
                pRef->m_rgbNameColor, pRef->m_rgbTextColor);
        } else if (auto* pFeedback = dynamic_cast<CMessageDisplayFeedbackRef*>(p)) {
            snprintf(sz, sizeof(sz), "feedback %ld %ld %d %d %06X %06X", static_cast<long>(p->m_sourceId),
                static_cast<long>(p->m_targetId), static_cast<int>(pFeedback->m_strName),
                static_cast<int>(pFeedback->m_strText), pFeedback->m_rgbNameColor, pFeedback->m_rgbTextColor);
        } else {
            // No row expects this word, so an unknown message class fails the comparison.
            return "other";
        }
        return sz;
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

// For ids 1 and 5 the sign picks the text and the amount is printed without it: -25 gives 17573
// with 25, while 40 gives 17572 with 40. INT32_MIN must come out as 2147483648, which a 32-bit
// signed negation cannot hold. Id 6 starts at 4500, one hour; ids 11 and 12 use the value as both
// source and target. Id 9 needs stored texts and has its own test.
TEST_F(COmnGameFeedBackTest, EachIdSendsItsLine)
{
    struct {
        WORD nId;
        LONG nValue;
        // A reference without a stored text reads as # and its number.
        const char* szSent;
    } const aCases[] = {
        { 1, 0, "" },
        { 1, -25, "text 0 0 [] [#17573: 25] 000000 C8FFC8" },
        { 1, 40, "text 0 0 [] [#17572: 40] 000000 C8FFC8" },
        { 2, 1000, "text 0 0 [] [#17574: 1000] 000000 C8FFC8" },
        { 2, INT32_MIN, "text 0 0 [] [#17575: 2147483648] 000000 C8FFC8" },
        { 5, -2, "text 0 0 [] [#19687:2] 000000 C8FFC8" },
        { 5, 3, "text 0 0 [] [#19686:3] 000000 C8FFC8" },
        { 6, 4499, "" },
        { 6, 4500, "text 0 0 [] [#10689] 000000 C8FFC8" },
        { 7, 108000, "text 0 0 [] [#10690] 000000 C8FFC8" },
        { 7, -1, "" },
        { 3, 0, "ref 0 0 -1 17576 000000 C8FFC8" },
        { 4, 0, "ref 0 0 -1 17577 000000 C8FFC8" },
        { 8, 0, "ref 0 0 -1 10959 000000 C8FFC8" },
        { 10, 0, "ref 0 0 -1 11360 000000 C8FFC8" },
        { 11, 42, "feedback 42 42 -1 8856 000000 C8FFC8" },
        { 12, 43, "feedback 43 43 -1 8887 000000 C8FFC8" },
        { 0, 5, "" },
        { 13, 5, "" },
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(Sent(c.nId, c.nValue), c.szSent) << c.nId << " " << c.nValue;
    }
}

TEST_F(COmnGameFeedBackTest, TheEffectTextLevelGatesEveryLine)
{
    m_pGame->m_cOptions.m_nEffectTextLevel = 15;
    // 5000 is nonzero and above the 4500 that id 6 needs, so the silence of ids 1 and 6 comes from
    // the level, not the value.
    for (WORD nId = 1; nId <= 12; nId++) {
        EXPECT_EQ(Sent(nId, 5000), "") << nId;
    }
}

// The entry is cut at its first newline and trimmed, so "  Title\nrest" shows Title. If nothing
// but blanks is left, reference 61434 is sent instead, as another message class and in another
// text colour.
TEST_F(COmnGameFeedBackTest, JournalLinesShowTheFirstLineOfTheEntry)
{
    TempDir dir;
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    tlk.m_cOverride.Create((dir / "feedback.toh").c_str(), (dir / "feedback.tot").c_str());
    struct {
        STRREF strref;
        const char* szText;
        const char* szSent;
    } const aCases[] = {
        { 600, "\nX", "ref 0 0 11359 61434 C8FFC8 64C8FF" },
        { 601, "   \nrest", "ref 0 0 11359 61434 C8FFC8 64C8FF" },
        { 602, "  Title\nrest", "text 0 0 [#11359] [Title] C8FFC8 96C8FF" },
        { 603, "One line", "text 0 0 [#11359] [One line] C8FFC8 96C8FF" },
    };
    for (const auto& c : aCases) {
        STR_RES str;
        str.szText = c.szText;
        tlk.m_cOverride.Add(c.strref, str);
    }
    for (const auto& c : aCases) {
        EXPECT_EQ(Sent(9, static_cast<LONG>(c.strref)), c.szSent) << c.strref;
    }
    // The text table is reached through a global, so the override is closed here, while its
    // directory object still exists.
    tlk.m_cOverride.Close();
}

// The time lines are the world clock's texts: the clock's tokens are set for the time given.
TEST_F(COmnGameFeedBackTest, TimeLinesSetTheClocksTokens)
{
    CString sValue;
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    // The line itself is the same for any duration; only the tokens carry the time, here one day
    // (108000) and one hour (4500).
    EXPECT_EQ(Sent(6, 108000 + 4500), "text 0 0 [] [#10689] 000000 C8FFC8");
    // sValue is reused, so a failed lookup must stop the test before an old value is compared.
    ASSERT_TRUE(tlk.LookupToken(CString("DURATION"), sValue));
    EXPECT_STREQ(static_cast<const char*>(sValue), "#10698 #10699 #10701");
    EXPECT_EQ(Sent(7, 2 * 108000), "text 0 0 [] [#10690] 000000 C8FFC8");
    ASSERT_TRUE(tlk.LookupToken(CString("GAMEDAY"), sValue));
    EXPECT_STREQ(static_cast<const char*>(sValue), "3");
    ASSERT_TRUE(tlk.LookupToken(CString("DURATIONNOAND"), sValue));
    EXPECT_STREQ(static_cast<const char*>(sValue), "#10697 #10700");
}
