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

} // namespace
