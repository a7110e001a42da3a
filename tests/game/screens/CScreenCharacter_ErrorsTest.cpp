// The record screen's message popups and the rest from the record: the two forms and their texts,
// the answers by the question asked, buttons beyond the ones shown, Escape, and the rest asked
// first, done at once or refused.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "RecordScreenFixture.h"
#include "VisibleAreaSlot.h"
#include "win32/VirtualKeys.h"

namespace {

class CScreenCharacterErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& text : std::vector<std::pair<DWORD, std::string>> { { 10309, "Nobody may rest here" },
                 { 15358, "Rest now?" }, { 17199, "Rest" }, { 13727, "Cancel" }, { 11973, "Done" },
                 { 20648, "Drop the unusable items?" }, { 7174, "Dual class" } }) {
            m_fx.Text(text.first, text.second);
        }
        m_fx.Start();
        m_pHero = m_fx.AddMember();
        m_pOther = m_fx.AddMember();
        Screen().SelectCharacter(0);
        g_pTavrelTessel->m_bConfirmQuestions = 1;
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        CTavrelTessel& app = *g_pTavrelTessel;
        if (m_pArea != nullptr) {
            ShowArea(m_fx.Game(), nullptr);
            m_pHero->m_pArea = nullptr;
            m_pOther->m_pArea = nullptr;
        }
        app.m_bConfirmQuestions = 1;
        m_fx.Stop();
        m_pNet.reset();
    }

    // Both members in an outdoor area side by side, and this machine a client of a session (so
    // that a rest is the request to the host, which the network double keeps).
    void PrepareRest()
    {
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = &m_fx.Game();
        m_pArea->m_resRef = CResRef("ZZREST");
        m_pArea->m_header.m_areaType = 0x01;
        ShowArea(m_fx.Game(), m_pArea.get());
        m_pHero->m_pArea = m_pArea.get();
        m_pHero->m_pos = CPoint(100, 100);
        m_pOther->m_pArea = m_pArea.get();
        m_pOther->m_pos = CPoint(120, 100);
        m_pNet = std::make_unique<CSessionNetworkDouble>();
        m_pNet->Install();
        m_pNet->Client(1, 2, "Ana", 0, 1, "Host");
    }
    // The rest requests sent to the host.
    int Rests()
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'r' && send.message[2] == 'R' ? 1 : 0;
        }
        return n;
    }

    CScreenCharacter& Screen() { return m_fx.Screen(); }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
    CGameSprite* m_pOther = nullptr;
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<CSessionNetworkDouble> m_pNet;
};

// The rest button: refused with the game's reason; allowed with the question first when
// "Over Confirm Everything" is on (its second answer rests not), at once when it is off.
TEST_F(CScreenCharacterErrorsTest, TheRestIsAskedFirstDoneAtOnceOrRefused)
{
    Screen().OnRestButtonClick();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 9 })) << "nobody stands in an area";
    EXPECT_EQ(Screen().m_nErrorState, 0);
    EXPECT_EQ(m_fx.Lines(9, 3), (std::vector<std::string> { "Nobody may rest here" }));
    m_fx.Keys({ VK_ESCAPE });
    EXPECT_TRUE(m_fx.Stack().empty());

    PrepareRest();
    Screen().OnRestButtonClick();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 10 })) << "refused with " << Screen().m_strErrorText;
    EXPECT_EQ(Screen().m_nErrorState, 1);
    EXPECT_EQ(m_fx.Lines(10, 3), (std::vector<std::string> { "Rest now?" }));
    Screen().OnErrorButtonClick(1);
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_EQ(Rests(), 0);

    Screen().OnRestButtonClick();
    Screen().OnErrorButtonClick(0);
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_EQ(Rests(), 1);

    g_pTavrelTessel->m_bConfirmQuestions = 0;
    Screen().OnRestButtonClick();
    EXPECT_TRUE(m_fx.Stack().empty()) << "no question with the option off";
    EXPECT_EQ(Rests(), 2);
}

// The one-button popup's second button is out of play: inactive, and a click on it does nothing.
TEST_F(CScreenCharacterErrorsTest, AButtonBeyondTheOnesShownTakesNoClick)
{
    Screen().m_nErrorState = 3;
    Screen().m_strErrorText = 10309;
    Screen().SetErrorButtonText(0, 13727);
    Screen().SummonPopup(9, m_pHero);
    EXPECT_EQ(Screen().GetNumErrorButtons(), 1);
    EXPECT_FALSE(m_fx.Control(9, 1)->m_bActive);
    EXPECT_TRUE(m_fx.Control(9, 0)->m_bActive);
    auto* pSpare = dynamic_cast<CUIControlButton*>(m_fx.Control(9, 1));
    ASSERT_NE(pSpare, nullptr);
    pSpare->OnLButtonClick(0, 0);
    Screen().OnErrorButtonClick(5);
    Screen().OnErrorButtonClick(-1);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 9 }));
    auto* pFirst = dynamic_cast<CUIControlButton*>(m_fx.Control(9, 0));
    ASSERT_NE(pFirst, nullptr);
    pFirst->OnLButtonClick(0, 0);
    EXPECT_TRUE(m_fx.Stack().empty());

    Screen().m_nErrorState = 1;
    Screen().SetErrorButtonText(1, 13727);
    Screen().SummonPopup(10, m_pHero);
    EXPECT_EQ(Screen().GetNumErrorButtons(), 2);
    EXPECT_TRUE(m_fx.Control(10, 1)->m_bActive);
    m_fx.Keys({ VK_ESCAPE });
    EXPECT_TRUE(m_fx.Stack().empty()) << "Escape only closes it";
}

// The dual-class question over its popup: the first answer closes both (the dual-class steps
// run), the second only the question.
TEST_F(CScreenCharacterErrorsTest, TheDualClassQuestionClosesBothPopupsOnlyWhenConfirmed)
{
    for (INT nState : { 4, 9 }) {
        for (INT nButton : { 1, 0 }) {
            SCOPED_TRACE(testing::Message() << "state " << nState << ", button " << nButton);
            CTestCallLog::Clear();
            Screen().m_nDualClass = 4;
            Screen().SummonPopup(5, m_pHero);
            Screen().m_nErrorState = nState;
            Screen().m_strErrorText = 20648;
            Screen().SetErrorButtonText(0, 7174);
            Screen().SetErrorButtonText(1, 13727);
            Screen().SummonPopup(10, m_pHero);
            Screen().OnErrorButtonClick(nButton);
            if (nButton == 0) {
                EXPECT_TRUE(m_fx.Stack().empty());
                // The class changed: a fighter became a fighter-thief with no experience.
                EXPECT_EQ(m_pHero->GetAIType().GetClass(), 9);
                EXPECT_EQ(m_pHero->m_baseStats.m_xp, 0u);
                m_pHero->GetAIType().m_class = 2;
            } else {
                EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 5 }));
                EXPECT_EQ(m_pHero->GetAIType().GetClass(), 2);
                Screen().OnCancelButtonClick();
            }
        }
    }
}

} // namespace
