// The record screen under two threads: a drawing thread renders the record's panels frame after
// frame, as the main thread does, while the test's thread plays the game loop and selects
// members, levels up and cancels, toggles the level-up text, opens and closes the statistics, the
// export and the message popups. Every change of a panel is made under the render lock, so the
// thread checker sees no race; the draws end when the game loop is done (no timing is relied on).
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CUIManager.h"
#include "RecordScreenFixture.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

namespace {

TEST(CScreenCharacterThreadTest, TheRecordIsDrawnWhileTheGameLoopChangesIt)
{
    RecordScreenFixture fx;
    fx.Start();
    CGameSprite* pFirst = fx.AddMember();
    fx.AddMember(CreBuilder().Identity(2, 1, 1, 1, 0, 2, 17));
    fx.AddMember(CreBuilder().Identity(2, 1, 1, 4, 0, 1, 17));
    ASSERT_NE(pFirst, nullptr);
    CScreenCharacter& screen = fx.Screen();
    screen.SelectCharacter(0);
    screen.EngineActivated();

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

    for (int nRound = 0; nRound < 30; nRound++) {
        screen.SelectCharacter(nRound % 3);
        screen.OnLevelUpButtonClick();
        if (screen.GetTopPopup() != NULL) {
            screen.ToggleLevelUpInformation();
            screen.ToggleLevelUpInformation();
            fx.Keys({ VK_ESCAPE });
        }
        screen.OnStatisticsButtonClick();
        screen.OnBiographyButtonClick();
        fx.Keys({ VK_ESCAPE, VK_ESCAPE });
        screen.OnExportButtonClick();
        screen.CleanUp();
        screen.OnRestButtonClick();
        fx.Keys({ VK_RETURN });
        screen.SelectCharacterById(pFirst->m_id);
        screen.UpdateCharacterStatus();
    }
    bDone = TRUE;
    draw.join();

    EXPECT_GT(nFrames.load(), 0);
    EXPECT_TRUE(fx.Stack().empty());
    EXPECT_EQ(screen.m_nSelectedCharacter, 29 % 3);
    fx.Stop();
}

// The customisation popups under the same two threads: the game loop opens the menu, steps
// through the sound set (a row and its play button), the colours, the script list and the
// portrait picker, each closed by Done, and cancels the menu, while the drawing thread renders.
TEST(CScreenCharacterThreadTest, TheCustomizationPopupsAreDrawnWhileTheGameLoopChangesThem)
{
    RecordScreenFixture fx;
    fx.Start();
    CGameSprite* pHero = fx.AddMember();
    ASSERT_NE(pHero, nullptr);
    CScreenCharacter& screen = fx.Screen();
    screen.SelectCharacter(0);
    screen.EngineActivated();
    const CResRef soundBefore = pHero->m_resRefSoundPrefix;

    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            screen.m_cUIManager.Render();
            nFrames++;
        }
    });

    // Done where the popup enables it (a row chosen), else Cancel.
    auto close = [&](BOOL bChosen) {
        if (bChosen) {
            screen.OnDoneButtonClick();
        } else {
            screen.OnCancelButtonClick();
        }
    };
    std::vector<std::vector<DWORD>> aStacks;
    for (int nRound = 0; nRound < 20; nRound++) {
        screen.OnCustomizeButtonClick();
        screen.OnCustomizeSoundButtonClick();
        aStacks.push_back(fx.Stack());
        // A row of each list the popup shows (the fixture's lists may be short).
        if (screen.m_pSounds != NULL && screen.m_pSounds->GetCount() > 0) {
            screen.OnSoundItemSelect(nRound % screen.m_pSounds->GetCount());
        }
        screen.PlaySoundSample();
        screen.PlaySoundSample();
        close(screen.m_nSoundIndex >= 0);
        screen.OnCustomizeColorButtonClick();
        aStacks.push_back(fx.Stack());
        screen.OnDoneButtonClick();
        screen.OnCustomizeScriptButtonClick();
        aStacks.push_back(fx.Stack());
        if (screen.m_pScripts != NULL && screen.m_pScripts->GetCount() > 0) {
            screen.OnScriptItemSelect(nRound % screen.m_pScripts->GetCount());
        }
        close(screen.m_nScriptIndex >= 0);
        screen.OnCustomizePortraitButtonClick();
        screen.OnPortraitPickerButtonClick();
        aStacks.push_back(fx.Stack());
        if (screen.m_pPortraits != NULL && screen.m_pPortraits->GetCount() > 0) {
            screen.OnLargePortraitItemSelect(nRound % screen.m_pPortraits->GetCount());
            screen.OnSmallPortraitItemSelect(nRound % screen.m_pPortraits->GetCount());
        }
        screen.OnDoneButtonClick();
        // Without a picture to choose the picker's Done stays off: Cancel back to the menu.
        for (int n = 0; n < 2 && fx.Stack().size() > 1; n++) {
            screen.OnCancelButtonClick();
        }
        aStacks.push_back(fx.Stack());
        screen.OnCancelButtonClick();
    }
    bDone = TRUE;
    draw.join();

    EXPECT_GT(nFrames.load(), 0);
    EXPECT_TRUE(fx.Stack().empty());
    EXPECT_TRUE(pHero->m_resRefSoundPrefix == soundBefore) << "the menu's Cancel gives the sound set back";
    for (size_t n = 0; n < aStacks.size(); n += 5) {
        EXPECT_EQ(aStacks[n], (std::vector<DWORD> { 17, 20 }));
        EXPECT_EQ(aStacks[n + 1], (std::vector<DWORD> { 17, 21 }));
        EXPECT_EQ(aStacks[n + 2], (std::vector<DWORD> { 17, 11 }));
        EXPECT_EQ(aStacks[n + 3], (std::vector<DWORD> { 17, 18, 19 }));
        EXPECT_EQ(aStacks[n + 4], std::vector<DWORD> { 17 });
    }
    fx.Stop();
}

} // namespace
