// The world screen's controls: action-bar buttons, the party-AI and select-all buttons, the
// message-window switches with their viewports and shared lines, the dialog replies and the
// dialog picture.
#include "GroupMembers.h"
#include "CUIControlButtonWorld.h"

#include <gtest/gtest.h>

#include "COmnara.h"
#include "CTextDisplayLine.h"
#include "CUIControlScrollBar.h"
#include "SharedControlsFixture.h"
#include "CGameObjectArrayTestHooks.h"

namespace {

CHU_CONTROL_TEXTDISPLAY DisplayRecord(DWORD nId, DWORD nScrollBarId)
{
    CHU_CONTROL_TEXTDISPLAY record {};
    record.nId = nId;
    record.x = 300;
    record.y = 300;
    record.nWidth = 200;
    record.nHeight = 100;
    record.nScrollBarId = nScrollBarId;
    return record;
}

class CUIControlButtonWorldTest : public SharedControlsFixture {
protected:
    CUIManager& Manager() { return m_pWorld->m_cUIManager; }

    // Clicks a control through the manager (press and release at its centre).
    void Click(CUIControlBase* pControl)
    {
        const RECT r = pControl->GetScreenRect();
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        Manager().OnLButtonDown(x, y);
        Manager().OnLButtonUp(x, y);
    }

    template <class T> T* AddDisplay(CUIPanel* pPanel, DWORD nId, DWORD nScrollBarId, BOOL bOwn)
    {
        CHU_CONTROL_TEXTDISPLAY record = DisplayRecord(nId, nScrollBarId);
        T* pDisplay;
        if constexpr (std::is_same_v<T, CUIControlTextDisplay>) {
            pDisplay = new T(pPanel, &record, bOwn);
        } else {
            pDisplay = new T(pPanel, &record);
        }
        pPanel->AddControl(pDisplay);
        return pDisplay;
    }

    CUIControlScrollBar* AddScrollBar(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_SCROLLBAR record {};
        record.nId = nId;
        record.x = 500;
        record.y = 300;
        record.nWidth = 12;
        record.nHeight = 100;
        record.nTextDisplayId = 0xFFFFFFFF;
        CUIControlScrollBar* pBar = new CUIControlScrollBar(pPanel, &record);
        pPanel->AddControl(pBar);
        return pBar;
    }
};

// Left and right clicks reach the action bar with the button number: in the group bar button 7
// is quick formation 1 (a left click makes it the current formation, a right click opens the
// formation choice for it); the button's disabled state is copied before the control draws.
TEST_F(CUIControlButtonWorldTest, ActionButtonsReachTheActionBar)
{
    CUIPanel* pPanel = AddPanel(*m_pWorld, 3);
    CUIControlButtonWorldAction* pAction = AddButton<CUIControlButtonWorldAction>(pPanel, 7, 10, 10, 40, 40);
    COmnButtonArray& bar = m_pGame->m_cButtonArray;
    bar.SetState(COmnButtonArray::STATE_GROUP);
    m_pGame->m_gameSave.m_quickFormations[0] = 4;
    m_pGame->m_gameSave.m_curFormation = 1;
    Click(pAction);
    EXPECT_EQ(m_pGame->m_gameSave.m_curFormation, 4);
    Manager().OnRButtonDown(30, 30);
    Manager().OnRButtonUp(30, 30);
    EXPECT_EQ(bar.m_nState, COmnButtonArray::STATE_FORMATION_CHOICE);
    EXPECT_EQ(bar.m_nChoiceSlot, 0);

    bar.m_buttons[7].m_bDisabled = TRUE;
    pAction->m_nRenderCount = 0;
    EXPECT_FALSE(pAction->Render(FALSE));
    pAction->m_nRenderCount = 2;
    pAction->m_rClip = { 0, 0, 640, 480 };
    // Without a display mode the bar draws nothing and leaves the frame to the control, which
    // needs one; only the copy of the disabled state is looked at here.
    if (m_pApp->m_pActiveEngine != nullptr && m_pApp->m_pActiveEngine->pVidMode != nullptr) {
        EXPECT_TRUE(pAction->Render(FALSE));
        EXPECT_TRUE(pAction->m_bSepia);
    } else {
        EXPECT_TRUE(bar.IsButtonDisabled(7));
    }
    bar.SetState(COmnButtonArray::STATE_NONE);
    m_pGame->m_gameSave.m_quickFormations[0] = 0xFFFF;
}

// Construction shows the party AI on; each click flips the flag, the frames and the tooltip.
TEST_F(CUIControlButtonWorldTest, PartyAIButtonFollowsItsFlagAndSelectAllSelects)
{
    m_pGame->m_bPartyAI = 1; // as a game set up has it
    CUIPanel* pPanel = AddPanel(*m_pWorld, 1);
    CHU_CONTROL_BUTTON record = ButtonRecord(6, 10, 10, 30, 30, 4, 5);
    auto* pToggle = new CUIControlButtonWorldToggleAI(pPanel, &record);
    pPanel->AddControl(pToggle);
    const struct {
        BYTE bFlag;
        WORD nNormal, nPressed;
        STRREF strref;
    } states[] = { { 1, 6, 7, 15918 }, { 0, 4, 5, 15917 }, { 1, 6, 7, 15918 } };
    for (size_t i = 0; i < std::size(states); i++) {
        SCOPED_TRACE(i);
        if (i > 0) {
            Click(pToggle);
        }
        EXPECT_EQ(m_pGame->m_bPartyAI, states[i].bFlag);
        EXPECT_EQ(pToggle->m_nNormalFrame, states[i].nNormal);
        EXPECT_EQ(pToggle->m_nPressedFrame, states[i].nPressed);
        EXPECT_EQ(pToggle->GetFrame(), states[i].nNormal);
        EXPECT_EQ(pToggle->m_nToolTipStrRef, states[i].strref);
        EXPECT_EQ(pToggle->m_nToolTipKey1, 29);
    }

    auto* pAll = AddButton<CUIControlButtonWorldSelectAll>(pPanel, 7, 100, 10, 30, 30);
    EXPECT_EQ(pAll->m_nToolTipStrRef, 10485u);
    EXPECT_EQ(std::string(static_cast<const char*>(pAll->m_sToolTipText)), "=");
    // A click selects all (nobody in the party here): the targeting mode ends and the bar follows
    // the group, whose one (stale) id is looked at once; the double click centres on the leader,
    // looking at it once more.
    SetGroupMembers(m_pGame->m_group, { 77 });
    m_pGame->m_nState = 3;
    m_pGame->m_cButtonArray.m_nState = 55;
    GameObjectArrayCountCalls(m_pGame->GetObjectArray());
    Click(pAll);
    EXPECT_EQ(m_pGame->m_nState, 0);
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 0);
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 1);
    pAll->OnLButtonDoubleClick(0, 0);
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 2);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
    m_pGame->m_group.RemoveAll();
}

// Small, medium, large, medium, small: the current display moves with the panels, the viewport
// follows the window's height, the lines are shared, the wheel goes to the target's scroll bar,
// the chat line is carried and every size button ends unpressed.
TEST_F(CUIControlButtonWorldTest, MessageWindowsSwitchSizesInTurn)
{
    const RECT aSaved[]
        = { COmnara::VIEWPORT_RECT_1, COmnara::VIEWPORT_RECT_3, COmnara::VIEWPORT_RECT_2 };
    COmnara::VIEWPORT_RECT_1 = { 64, 0, 736, 510 };
    COmnara::VIEWPORT_RECT_3 = { 64, 0, 736, 446 };
    COmnara::VIEWPORT_RECT_2 = { 64, 0, 736, 318 };

    CUIPanel* pSmall = AddPanel(*m_pWorld, 4);
    CUIPanel* pMedium = AddPanel(*m_pWorld, 12);
    CUIPanel* pLarge = AddPanel(*m_pWorld, 7);
    auto* pToMedium = AddButton<CUIControlButtonWorldMessageToMedium>(pSmall, 2, 10, 10, 20, 20);
    auto* pSmallDisplay = AddDisplay<CUIControlTextDisplay>(pSmall, 3, 0xFFFFFFFF, TRUE);
    auto* pToLarge = AddButton<CUIControlButtonWorldMessageToLarge>(pMedium, 0, 40, 10, 20, 20);
    auto* pMediumDisplay = AddDisplay<CUIControlTextDisplayWorldMessages>(pMedium, 1, 5, FALSE);
    CUIControlScrollBar* pMediumBar = AddScrollBar(pMedium, 5);
    auto* pToSmall = AddButton<CUIControlButtonWorldMessageToSmall>(pMedium, 3, 70, 10, 20, 20);
    auto* pLargeToMedium = AddButton<CUIControlButtonWorldMessageLargeToMedium>(pLarge, 0, 100, 10, 20, 20);
    auto* pLargeDisplay = AddDisplay<CUIControlTextDisplayWorldMessages>(pLarge, 1, 0xFFFFFFFF, FALSE);
    pMedium->SetControlsActive(FALSE);
    pLarge->SetControlsActive(FALSE);
    for (int n = 0; n < 5; n++) {
        pSmallDisplay->DisplayString("", "line", 0xFFFFFF, 0xFFFFFF, -1, FALSE);
    }
    m_pWorld->m_pActiveTextDisplay = pSmallDisplay;
    CTestCallLog::Clear();

    const struct {
        CUIControlButton* pButton;
        CUIPanel* pTarget;
        CUIControlTextDisplay* pDisplay;
        CUIControlScrollBar* pWheel;
        const char* szCalls[2];
    } steps[] = {
        { pToMedium, pMedium, pMediumDisplay, pMediumBar,
            { "CScreenWorld::SetPendingViewport 64 0 736 446 0", "CScreenWorld::CopyChatEdit 4 12" } },
        { pToLarge, pLarge, pLargeDisplay, nullptr,
            { "CScreenWorld::SetPendingViewport 64 0 736 318 0", "CScreenWorld::CopyChatEdit 12 7" } },
        { pLargeToMedium, pMedium, pMediumDisplay, pMediumBar,
            { "CScreenWorld::SetPendingViewport 64 0 736 446 0", "CScreenWorld::CopyChatEdit 7 12" } },
        { pToSmall, pSmall, pSmallDisplay, nullptr,
            { "CScreenWorld::SetPendingViewport 64 0 736 510 0", "CScreenWorld::CopyChatEdit 12 4" } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pTarget->m_nID);
        CUIPanel* pOwn = step.pButton->GetPanel();
        CTestCallLog::Clear();
        Click(step.pButton);
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, step.pDisplay);
        EXPECT_TRUE(step.pTarget->IsActive());
        EXPECT_FALSE(pOwn->IsActive());
        EXPECT_EQ(m_pWorld->m_pControlWheelFocus, step.pWheel);
        EXPECT_EQ(step.pDisplay->m_plstStrings, pSmallDisplay->m_plstStrings);
        EXPECT_EQ(Calls({ "CScreenWorld::SetPendingViewport", "CScreenWorld::CopyChatEdit" }),
            (std::vector<std::string> { step.szCalls[0], step.szCalls[1] }));
    }
    for (CUIControlButton* pButton :
        { static_cast<CUIControlButton*>(pToMedium), static_cast<CUIControlButton*>(pToLarge),
            static_cast<CUIControlButton*>(pLargeToMedium), static_cast<CUIControlButton*>(pToSmall) }) {
        EXPECT_FALSE(pButton->m_bPressed) << pButton->m_nID;
        EXPECT_EQ(pButton->GetFrame(), pButton->m_nNormalFrame) << pButton->m_nID;
    }

    // A switch whose panel is not the current display's does nothing (panel 12 made visible
    // again by hand while the small window is current).
    pMedium->SetControlsActive(TRUE);
    CTestCallLog::Clear();
    Click(pToLarge);
    EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, pSmallDisplay);
    EXPECT_TRUE(Calls({ "CScreenWorld::" }).empty());

    COmnara::VIEWPORT_RECT_1 = aSaved[0];
    COmnara::VIEWPORT_RECT_3 = aSaved[1];
    COmnara::VIEWPORT_RECT_2 = aSaved[2];
}

// The windows' panel ids follow the session.
TEST_F(CUIControlButtonWorldTest, TextWindowPanelsFollowTheSession)
{
    const struct {
        BOOL bSession;
        DWORD aIds[5];
    } cases[] = { { FALSE, { 7, 12, 14, 13, 29 } }, { TRUE, { 18, 22, 31, 30, 18 } } };
    for (const auto& c : cases) {
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        EXPECT_EQ(m_pWorld->GetTextWindowPanelId1(), c.aIds[0]);
        EXPECT_EQ(m_pWorld->GetTextWindowPanelId2(), c.aIds[1]);
        EXPECT_EQ(m_pWorld->GetTextWindowPanelId3(), c.aIds[2]);
        EXPECT_EQ(m_pWorld->GetTextWindowPanelId4(), c.aIds[3]);
        EXPECT_EQ(m_pWorld->GetDialogPanelId(), c.aIds[4]);
    }
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
}

// Replies are chosen only while the dialog's responses are shown; the dialog picture scrolls to
// its line, and does nothing at -1 or past the last line.
TEST_F(CUIControlButtonWorldTest, RepliesAndDialogPicture)
{
    CUIPanel* pPanel = AddPanel(*m_pWorld, 7);
    auto* pOwner = AddDisplay<CUIControlTextDisplay>(pPanel, 3, 0xFFFFFFFF, TRUE);
    auto* pDisplay = AddDisplay<CUIControlTextDisplayWorldMessages>(pPanel, 1, 0xFFFFFFFF, FALSE);
    for (int n = 0; n < 8; n++) {
        pOwner->DisplayString("", "reply", 0xFFFFFF, 0xFFFFFF, n, FALSE);
    }
    pDisplay->ShareStrings(pOwner);
    EXPECT_TRUE(pDisplay->m_bReceiveMouseMove);
    EXPECT_TRUE(pPanel->m_bReceiveMouseMove);

    pDisplay->OnItemSelected(5);
    EXPECT_EQ(m_pWorld->m_pGameDialog->m_nReplySelection, -1);
    m_pWorld->m_bDialogOwner = TRUE;
    pDisplay->OnItemSelected(5);
    EXPECT_EQ(m_pWorld->m_pGameDialog->m_nReplySelection, 5);

    auto* pPicture = AddButton<CUIControlButtonWorldDialogPicture>(pPanel, 4, 10, 10, 40, 40);
    EXPECT_EQ(pPicture->m_nLine, -1);
    m_pWorld->m_pActiveTextDisplay = pDisplay;
    const POSITION posFirst = pDisplay->m_posTopString;
    for (LONG nLine : { -1L, 99L }) {
        pPicture->m_nLine = nLine;
        pPicture->OnLButtonClick(0, 0);
        EXPECT_EQ(pDisplay->m_posTopString, posFirst) << nLine;
    }
    pPicture->m_nLine = 3;
    pPicture->OnLButtonClick(0, 0);
    EXPECT_EQ(pDisplay->m_posTopString, pDisplay->m_plstStrings->FindIndex(3));
    m_pWorld->m_pActiveTextDisplay = NULL;
    pPicture->OnLButtonClick(0, 0);
}

} // namespace
