// Floating text: the layout into balanced lines, the lifetime per line, the fade to grey, ageing
// while the game is paused and SetText restarting a text.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameText.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "FontBamBuilder.h"

namespace {

// Words of nine letters: with the fixed 10-pixel font each word and its space take 100 pixels.
std::string Words(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) {
        s += i == 0 ? "" : " ";
        s += "abcdefghi";
    }
    return s;
}

class CGameTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The box is the 640 x 480 screen less one pixel each way.
        m_nScreenWidth = CVidMode::SCREENWIDTH;
        m_nScreenHeight = CVidMode::SCREENHEIGHT;
        CVidMode::SCREENWIDTH = 640;
        CVidMode::SCREENHEIGHT = 480;
        m_fx.Set().Record("ZZFLOAT", "BAM", FontBamBuilder::Fixed().Bam());
        m_fx.Build();
        m_pArea = m_fx.Load();
        ASSERT_NE(m_pArea, nullptr);
        g_pTessel->m_sFontNames[5] = "ZZFLOAT";
    }

    void TearDown() override
    {
        CVidMode::SCREENWIDTH = m_nScreenWidth;
        CVidMode::SCREENHEIGHT = m_nScreenHeight;
    }

    // The fewest words that lay out in three lines (found by trial with the test font).
    std::string ThreeLines()
    {
        for (int n = 2; n < 200; n++) {
            CGameText* p = CGameText::CreateText(m_pArea, CPoint(0, 0), 0, 30, 15, Words(n).c_str());
            const BYTE nLines = p != nullptr ? p->m_nLines : 0;
            if (p != nullptr) {
                p->RemoveFromArea();
            }
            if (nLines >= 3) {
                return Words(n);
            }
        }
        ADD_FAILURE() << "no text of up to 200 words takes three lines";
        return Words(1);
    }

    static int WordCount(const CString& s)
    {
        const std::string t(s);
        return t.empty() ? 0 : static_cast<int>(std::count(t.begin(), t.end(), ' ')) + 1;
    }

    BOOL Alive(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& table = m_fx.Game().m_cObjectArray;
        if (table.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        table.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
        return TRUE;
    }

    CAreaFixture m_fx { "ZZAR51", 20, 15 };
    CGameArea* m_pArea = nullptr;
    WORD m_nScreenWidth = 0;
    WORD m_nScreenHeight = 0;
};

// Lines and lifetime: three lines at 30 ticks a line live 120 updates, one line 60; a single line
// longer than half the box breaks in two; white space alone gives no line and goes at once.
TEST_F(CGameTextTest, LinesAndLifetime)
{
    struct Case {
        const char* szName;
        std::string text;
        BYTE lines;
        WORD life;
    };
    const Case cases[] = {
        { "three lines (found below)", "", 3, 120 },
        { "one short line", "Quarry road", 1, 60 },
        { "longer than half the box", Words(5), 2, 90 },
        { "white space", " \t\n ", 0, 0 },
    };
    const std::string three = ThreeLines();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        const std::string text = k.lines == 3 ? three : k.text;
        CGameText* p = CGameText::CreateText(m_pArea, CPoint(300, 200), 0, 30, 15, text.c_str());
        ASSERT_NE(p, nullptr);
        const LONG id = p->m_id;
        EXPECT_EQ(p->m_nLines, k.lines);
        const WORD life = p->m_nTimeLeft;
        EXPECT_EQ(life, k.life);
        EXPECT_EQ(p->m_listType, CGameObject::LIST_TOP);
        for (WORD i = 0; i < life; i++) {
            p->AIUpdate();
        }
        EXPECT_TRUE(Alive(id));
        p->AIUpdate();
        EXPECT_FALSE(Alive(id)) << "gone on the update after its time ran out";
    }
}

// The balancing pass of three lines: each line ends at the first space once it is a third of the
// text's length (rounded up) long, so the lines come out as even as the words allow.
TEST_F(CGameTextTest, BalancedLines)
{
    CGameText* p = CGameText::CreateText(m_pArea, CPoint(300, 200), 0, 30, 15, ThreeLines().c_str());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_nLines, 3);
    // The first two lines take a third each (the same number of words), the last the rest.
    const int n0 = WordCount(p->m_szLine[0]);
    EXPECT_EQ(WordCount(p->m_szLine[1]), n0);
    EXPECT_LE(WordCount(p->m_szLine[2]), n0);
    EXPECT_GE(WordCount(p->m_szLine[2]), 1);
    p->RemoveFromArea();
}

// The fade: during the last 15 ticks the colour goes from nearly white to the grey of 100; the
// text ages while the game is paused; SetText restarts the lifetime and moves the text.
TEST_F(CGameTextTest, FadeAgeingAndSetText)
{
    CGameText* p = CGameText::CreateText(m_pArea, CPoint(300, 200), 0, 30, 15, "Quarry road");
    ASSERT_NE(p, nullptr);
    struct Case {
        WORD before;
        COLORREF colour;
    };
    for (const Case& k : { Case { 15, 0xF4F4F4 }, Case { 1, 0x646464 }, Case { 40, 0x646464 } }) {
        p->m_nTimeLeft = k.before;
        p->AIUpdate();
        EXPECT_EQ(p->m_font.m_rgbForeground, k.colour) << k.before;
    }
    EXPECT_TRUE(p->IsProcessed(FALSE, static_cast<DWORD>(p->m_id))) << "paused";
    EXPECT_FALSE(p->IsProcessed(FALSE, static_cast<DWORD>(p->m_id) + 1));

    p->m_nTimeLeft = 5;
    p->SetText(CPoint(400, 250), 10, 30, 15, ThreeLines().c_str());
    EXPECT_EQ(p->m_nTimeLeft, 120);
    EXPECT_EQ(p->m_pos, CPoint(400, 250));
    EXPECT_EQ(p->m_posZ, 10);
    p->RemoveFromArea();
}

} // namespace
