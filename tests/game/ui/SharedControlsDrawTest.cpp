// The shared controls that draw over the plain button: the portraits hand the game object their
// place, size and flags; an action button whose background the bar does not draw draws its own
// frame with its render pass given back, and the bar's icon over it.
#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CGameObjectArray.h"

#include "COmnGame.h"
#include "CStandInLog.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlButtonWorld.h"
#include "UiArt.h"
#include "UiControlsFixture.h"

namespace {

class SharedControlsDrawTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("BTN.BAM", UiArt::Button(40, 50).Bam());
        StartScreen();
        m_bed.Game().m_nCharacters = 4;
    }

    static std::vector<std::string> Calls(const char* szPrefix)
    {
        return CStandInLog::EntriesStartingWith(szPrefix);
    }
};

TEST_F(SharedControlsDrawTest, PortraitsPassTheirPlaceSizeAndFlags)
{
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 40, 50, "BTN");
    auto* pWorld = new CUIControlButtonWorldPortrait(pPanel, &record);
    pPanel->AddControl(pWorld);
    record.nId = 4;
    record.x = 60;
    auto* pSelect = new CUIControlButtonPortraitSelect(pPanel, &record);
    pPanel->AddControl(pSelect);

    // Members at portraits 1 and 4 of a party of five; each draws its own portrait.
    m_bed.Game().m_nCharacters = 5;
    CGameSprite aMembers[2];
    LONG aIds[2] = { CGameObjectArray::INVALID_INDEX, CGameObjectArray::INVALID_INDEX };
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(m_bed.Game().GetObjectArray().Add(&aIds[i], &aMembers[i], INFINITE), CGameObjectArray::SUCCESS);
    }
    m_bed.Game().m_characterPortraits[1] = aIds[0];
    m_bed.Game().m_characterPortraits[4] = aIds[1];

    CStandInLog::Clear();
    BOOL bDrawn = FALSE;
    Draw(pWorld, &bDrawn);
    EXPECT_TRUE(bDrawn);
    pWorld->m_bPressed = TRUE;
    pWorld->m_bDragging = TRUE;
    Draw(pWorld, &bDrawn);
    Draw(pSelect, &bDrawn);
    EXPECT_TRUE(bDrawn);
    const std::string s1 = std::to_string(aIds[0]);
    const std::string s4 = std::to_string(aIds[1]);
    EXPECT_EQ(Calls("CGameSprite::RenderPortrait"),
        (std::vector<std::string> { "CGameSprite::RenderPortrait " + s1 + " 60 80 40 50 0 0 1 0 0 640 480 0",
            "CGameSprite::RenderPortrait " + s1 + " 60 80 40 50 1 1 1 0 0 640 480 0",
            "CGameSprite::RenderPortrait " + s4 + " 110 80 40 50 0 0 0 0 0 640 480 0" }));

    // Nothing owed and no force: no drawing at all.
    CStandInLog::Clear();
    pSelect->m_nRenderCount = 0;
    EXPECT_FALSE(pSelect->Render(FALSE));
    EXPECT_TRUE(Calls("CGameSprite::RenderPortrait").empty());
    for (LONG id : aIds) {
        EXPECT_EQ(m_bed.Game().GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
            CGameObjectArray::SUCCESS);
    }
    m_bed.Game().m_characterPortraits[1] = m_bed.Game().m_characterPortraits[4] = -1;
}

// A member the game loop holds exclusively is not waited for (the game loop may itself wait for
// the manager's render lock, which the frame holds): its portrait is left out of this frame and
// owed to the next one, which draws it once the member is free.
TEST_F(SharedControlsDrawTest, APortraitOfABusyMemberIsDrawnInALaterFrame)
{
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 40, 50, "BTN");
    auto* pWorld = new CUIControlButtonWorldPortrait(pPanel, &record);
    pPanel->AddControl(pWorld);
    CGameSprite member;
    LONG id = CGameObjectArray::INVALID_INDEX;
    CGameObjectArray& objects = m_bed.Game().GetObjectArray();
    ASSERT_EQ(objects.Add(&id, &member, INFINITE), CGameObjectArray::SUCCESS);
    m_bed.Game().m_characterPortraits[1] = id;

    CGameObject* pHeld = nullptr;
    ASSERT_EQ(objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE), CGameObjectArray::SUCCESS);
    CStandInLog::Clear();
    pWorld->m_nRenderCount = 0;
    pWorld->m_rClip = UI_SCREEN;
    EXPECT_TRUE(pWorld->Render(TRUE));
    EXPECT_TRUE(Calls("CGameSprite::RenderPortrait").empty());
    EXPECT_GT(pWorld->m_nRenderCount.load(), 0);
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);

    EXPECT_TRUE(pWorld->Render(FALSE));
    EXPECT_EQ(Calls("CGameSprite::RenderPortrait").size(), 1u);
    EXPECT_EQ(objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE), CGameObjectArray::SUCCESS);
    m_bed.Game().m_characterPortraits[1] = -1;
}

TEST_F(SharedControlsDrawTest, ActionButtonDrawsItsOwnFrameWhenTheBarDrawsNoBackground)
{
    CUIPanel* pPanel = MakePanel(0, 0);
    CHU_CONTROL_BUTTON record = ButtonRecord(2, 100, 200, 40, 50, "BTN");
    auto* pAction = new CUIControlButtonWorldAction(pPanel, &record);
    pPanel->AddControl(pAction);
    // An icon button that is not lit and has no icon: the bar draws neither background nor icon.
    COmnButtonArray& bar = m_bed.Game().m_cButtonArray;
    bar.m_buttons[2].m_bVisible = TRUE;
    bar.m_buttons[2].m_bIconButton = TRUE;
    bar.m_buttons[2].m_bSelected = FALSE;
    pAction->m_rClip = UI_SCREEN;
    pAction->m_nRenderCount = 1;

    static std::vector<std::string> s_aDrawn;
    s_aDrawn.clear();
    COmnButtonArray::s_pfnDrawHook = [](const char* szImage, INT, INT, INT, DWORD, INT, BOOL) {
        s_aDrawn.push_back(szImage);
    };
    EXPECT_TRUE(pAction->Render(FALSE));
    COmnButtonArray::s_pfnDrawHook = nullptr;
    EXPECT_EQ(pAction->m_nRenderCount, 0);
    EXPECT_TRUE(s_aDrawn.empty());

    // The frame drawn is the plain button's.
    pAction->m_nRenderCount = 1;
    const UiPicture drawn = Draw(pAction);
    CUIControlButton plain(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    EXPECT_EQ(FirstDifference(drawn, Draw(&plain)), "");
}

} // namespace
