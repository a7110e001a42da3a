// The record screen's list scroll bars and abilities button under two threads: a drawing thread
// renders the record's panels frame after frame, as the main thread does, while the test's thread
// plays the game loop: it opens the level-up and dual-class popups, scrolls their lists (steps,
// pages, drags) and opens the ability choice. Every change a refresh makes is under the render
// lock, so the thread checker sees no race; the draws end when the game loop is done.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "RecordScreenFixture.h"
#include "win32/VirtualKeys.h"

namespace {

// A control of the record's layout put where the factory puts it.
template <class T> T* Place(CScreenCharacter& screen, DWORD nPanel, DWORD nId)
{
    using TRecord = typename T::Record;
    TRecord record {};
    record.nId = nId;
    record.x = 400;
    record.y = static_cast<WORD>(20 + 2 * (nId % 100));
    record.nWidth = 16;
    record.nHeight = 100;
    CUIPanel* pPanel = screen.m_cUIManager.GetPanel(nPanel);
    auto* pControl = new T(pPanel, &record);
    pPanel->AddControl(pControl);
    return pControl;
}

TEST(CScreenCharacterControlsThreadTest, TheListsScrollAndTheAbilitiesOpenWhileTheRecordIsDrawn)
{
    RecordScreenFixture fx;
    fx.Start();
    CGameSprite* pThief = fx.AddMember(CreBuilder().Identity(2, 1, 1, 4, 0, 1, 17));
    ASSERT_NE(pThief, nullptr);
    CScreenCharacter& screen = fx.Screen();
    auto* pProficiencies = Place<CUIControlScrollBarCharacterProficiency>(screen, CScreenCharacter::PANEL_LEVELUP, 108);
    auto* pSkills = Place<CUIControlScrollBarCharacterSkill>(screen, CScreenCharacter::PANEL_LEVELUP, 109);
    auto* pAbilities
        = Place<CUIControlButtonCharacterLevelUpAbilities>(screen, CScreenCharacter::PANEL_LEVELUP, 126);
    auto* pDualSkills = Place<CUIControlScrollBarCharacterDualSkill>(screen, CScreenCharacter::PANEL_THIEF_SKILLS, 26);
    auto* pDualProficiencies
        = Place<CUIControlScrollBarCharacterDualProficiency>(screen, CScreenCharacter::PANEL_PROFICIENCIES, 78);
    screen.SelectCharacter(0);
    screen.EngineActivated();

    // The popups open for the thief as its buttons open them.
    auto open = [&](DWORD nPanel) {
        CScreenCharacter::CCharacterAccess access(screen, CScreenCharacter::GetCharacterId(0));
        ASSERT_NE(access.Sprite(), nullptr);
        screen.SummonPopup(nPanel, access.Sprite());
    };
    auto scroll = [](CUIControlScrollBarCharacterRows* pBar, int nRound) {
        pBar->OnLineDown();
        pBar->OnPageDown(static_cast<DWORD>(-1));
        pBar->m_nKnobPos = nRound % (pBar->m_nKnobRange + 1);
        pBar->OnKnobMoved();
        pBar->OnPageUp(2);
        pBar->OnLineUp();
    };

    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        // At least one frame after the game loop finished, so that the last state is drawn too.
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            screen.m_cUIManager.Render();
            nFrames++;
        }
    });

    for (int nRound = 0; nRound < 20; nRound++) {
        open(CScreenCharacter::PANEL_LEVELUP);
        scroll(pProficiencies, nRound);
        scroll(pSkills, nRound);
        pAbilities->OnLButtonClick(0, 0);
        EXPECT_EQ(fx.Stack(), (std::vector<DWORD> { CScreenCharacter::PANEL_LEVELUP, CScreenCharacter::PANEL_SPELLS }));
        screen.CleanUp();
        screen.m_nDualClass = 4;
        open(CScreenCharacter::PANEL_THIEF_SKILLS);
        scroll(pDualSkills, nRound);
        screen.CleanUp();
        screen.m_nDualClass = 1;
        open(CScreenCharacter::PANEL_PROFICIENCIES);
        scroll(pDualProficiencies, nRound);
        screen.CleanUp();
    }
    bDone = TRUE;
    draw.join();

    EXPECT_GT(nFrames.load(), 0);
    EXPECT_TRUE(fx.Stack().empty());
    EXPECT_LE(screen.m_nSkillRow, 3);
    EXPECT_GE(screen.m_nProficiencyRow, 8);
    fx.Stop();
}

} // namespace
