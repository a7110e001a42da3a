// CScreenMap on a small rule set: a party of two in the object table, standing in two areas or
// one, hand-made panels 0 to 5 (the map control at a rectangle of its own, the two message popups
// and the note popup) and recordings of the screen switches and the map control's stand-in calls.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonPortrait.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlTextDisplay.h"
#include "afx/CRect.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "PartyFixture.h"
#include "VisibleAreaSlot.h"
#include "win32/VirtualKeys.h"

namespace {

std::vector<int> s_aMapSwitches;

class CScreenMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pMap = std::make_unique<CScreenMap>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineMap = m_pMap.get();
        m_pApp->m_pActiveEngine = m_pMap.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        s_aMapSwitches.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aMapSwitches.push_back(nScreen); };
        for (int n = 0; n < 2; n++) {
            m_pAreas[n] = std::make_unique<CGameArea>(0);
            m_pAreas[n]->m_pGame = m_pGame;
            m_pAreas[n]->m_resRef = CResRef(n == 0 ? "ZZMAPA" : "ZZMAPB");
        }
        m_pFirst = AddMember();
        m_pSecond = AddMember();
        m_pFirst->m_pos = CPoint(500, 400);
        m_pSecond->m_pos = CPoint(900, 700);
        PlaceSecond(1);
        m_pFirst->m_pArea = m_pAreas[0].get();
        MakePanels();
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        ShowArea(*m_pGame, nullptr);
        m_pNet.reset();
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        g_pTavrelTessel->m_bConfirmQuestions = 1;
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        m_pFirst->m_pArea = nullptr;
        m_pSecond->m_pArea = nullptr;
        m_pMap->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineMap = NULL;
        m_pApp->m_pObjectCursor = NULL;
        m_pMap.reset();
        m_pWorld.reset();
    }

    CGameSprite* AddMember()
    {
        CGameSprite* pSprite = m_fx.Creature();
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characterPortraits[n] = pSprite->m_id;
        m_pGame->m_characters[n] = pSprite->m_id;
        return pSprite;
    }
    void PlaceSecond(int nArea) { m_pSecond->m_pArea = m_pAreas[nArea].get(); }

    void MakePanels()
    {
        CUIManager& manager = m_pMap->m_cUIManager;
        manager.m_bLoaded = TRUE;
        for (DWORD nId : { 0u, 1u }) {
            CHU_PANEL side;
            side.nId = nId;
            side.x = static_cast<WORD>(nId == 0 ? 700 : 800);
            side.y = 0;
            side.nWidth = 60;
            side.nHeight = 480;
            CUIPanel* pPanel = new CUIPanel(&manager, &side);
            manager.AddPanel(pPanel);
            for (DWORD nControl = 0; nControl <= (nId == 0 ? 9u : 5u); nControl++) {
                CHU_CONTROL_BUTTON record {};
                record.nId = nControl;
                record.y = static_cast<WORD>(50 * nControl);
                record.nWidth = 40;
                record.nHeight = 40;
                if (nId == 0 && nControl < 8) {
                    pPanel->AddControl(new CUIControlButton3State(pPanel, &record, 1, 0));
                } else {
                    pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
                }
            }
        }
        CHU_PANEL info;
        info.nId = 2;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pMain = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pMain);
        for (DWORD nId : { CScreenMap::CONTROL_WORLD_MAP, CScreenMap::CONTROL_NOTES }) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.x = static_cast<WORD>(nId == 1 ? 10 : 300);
            record.y = 440;
            record.nWidth = 100;
            record.nHeight = 30;
            m_pMain->AddControl(new CUIControlButton(m_pMain, &record, 1, 0));
        }
        CHU_CONTROL_BUTTON mapRecord {};
        mapRecord.nId = CScreenMap::CONTROL_AREA_MAP;
        mapRecord.x = 100;
        mapRecord.y = 50;
        mapRecord.nWidth = 400;
        mapRecord.nHeight = 300;
        m_pAreaMap = new CUIControlButtonMapAreaMap(m_pMain, &mapRecord);
        m_pMain->AddControl(m_pAreaMap);
        // The areas have no map picture: the map counts as loaded all the same, so that clicks
        // and view moves are taken (a picture's own drawing is the render tests').
        m_pAreaMap->m_bMapLoaded = 1;
        for (auto& pArea : m_pAreas) {
            pArea->m_cOmnara.rViewPort = CRect(0, 0, 400, 300);
            pArea->m_cOmnara.nAreaX = 3200;
            pArea->m_cOmnara.nAreaY = 2400;
        }
        CHU_CONTROL_LABEL label {};
        label.nId = CScreenMap::LABEL_AREA;
        label.y = 10;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        m_pLabel = new CUIControlLabel(m_pMain, &label);
        m_pMain->AddControl(m_pLabel);
        MakePopups();
    }

    // Panels 3 and 4 (buttons 0 and 1, the text display 3) and 5 (Done 0, the edit field 1,
    // Cancel 2, Delete 3, the colour choices 4 to 11), each starting hidden.
    void MakePopups()
    {
        CUIManager& manager = m_pMap->m_cUIManager;
        for (DWORD nId : { 3u, 4u, 5u }) {
            CHU_PANEL info;
            info.nId = nId;
            info.x = 100;
            info.y = 100;
            info.nWidth = 300;
            info.nHeight = 200;
            CUIPanel* pPanel = new CUIPanel(&manager, &info);
            manager.AddPanel(pPanel);
            for (DWORD nControl = 0; nControl <= (nId == 5 ? 11u : 1u); nControl++) {
                CHU_CONTROL_BUTTON record {};
                record.nId = nControl;
                record.x = static_cast<WORD>(20 * nControl);
                record.y = 150;
                record.nWidth = 18;
                record.nHeight = 18;
                if (nId == 5 && nControl == CScreenMap::CONTROL_NOTE_EDIT) {
                    CHU_CONTROL_EDIT edit {};
                    edit.nId = nControl;
                    edit.nWidth = 200;
                    edit.nHeight = 100;
                    edit.nMaxLength = 200;
                    pPanel->AddControl(new CUIControlEditMultiLineNote(pPanel, &edit));
                } else if (nControl >= CScreenMap::CONTROL_NOTE_COLOR_FIRST) {
                    pPanel->AddControl(new CUIControlButton3State(pPanel, &record, 1, 0));
                } else {
                    pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
                }
            }
            if (nId != 5) {
                CHU_CONTROL_TEXTDISPLAY text {};
                text.nId = CScreenMap::CONTROL_MESSAGE_TEXT;
                text.nWidth = 280;
                text.nHeight = 100;
                pPanel->AddControl(new CUIControlTextDisplay(pPanel, &text, TRUE));
            }
            pPanel->SetControlsActive(FALSE);
        }
    }
    // The ids of the open popups, bottom first.
    std::vector<DWORD> Stack()
    {
        std::vector<DWORD> a;
        for (POSITION pos = m_pMap->m_lPopupStack.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<CUIPanel*>(m_pMap->m_lPopupStack.GetNext(pos))->m_nID);
        }
        return a;
    }
    // Both members side by side in the first area, outdoors, and this machine a client of a
    // session: a rest is then the request the network double keeps.
    void PrepareRest()
    {
        PlaceSecond(0);
        m_pAreas[0]->m_header.m_areaType = 0x01;
        m_pSecond->m_pos = CPoint(520, 400);
        m_pNet = std::make_unique<CSessionNetworkDouble>();
        m_pNet->Install();
        m_pNet->Client(1, 2, "Ana", 0, 1, "Host");
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }
    int Rests()
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'r' && send.message[2] == 'R' ? 1 : 0;
        }
        return n;
    }
    CUIControlEditMultiLine* NoteEdit()
    {
        return dynamic_cast<CUIControlEditMultiLine*>(
            m_pMap->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE)->GetControl(CScreenMap::CONTROL_NOTE_EDIT));
    }

    void Key(BYTE nKey)
    {
        m_pMap->m_pVirtualKeysFlags[0] = nKey;
        m_pMap->OnKeyDown(1);
    }
    std::string Label() { return static_cast<const char*>(m_pLabel->m_sText); }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenMap> m_pMap;
    std::unique_ptr<CGameArea> m_pAreas[2];
    CGameSprite* m_pFirst = nullptr;
    CGameSprite* m_pSecond = nullptr;
    CUIPanel* m_pMain = nullptr;
    CUIControlButtonMapAreaMap* m_pAreaMap = nullptr;
    CUIControlLabel* m_pLabel = nullptr;
    std::unique_ptr<CSessionNetworkDouble> m_pNet;
};

// A double click inside the map control (bounds included) leaves for the world when the button
// is released; one on a side-bar button or beside the map does not.
TEST_F(CScreenMapTest, DoubleClickOnTheMapLeavesOnRelease)
{
    m_pMap->EngineActivated();
    ASSERT_EQ(m_pAreaMap->m_pArea, m_pAreas[0].get());
    const struct {
        const char* szWhere;
        POINT pt;
        BOOL bLeaves;
    } aCases[] = {
        { "side-bar button", { 720, 20 }, FALSE },
        { "beside the map", { 99, 200 }, FALSE },
        { "the map's corner", { 500, 350 }, TRUE },
        { "the map's middle", { 300, 200 }, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhere);
        m_pApp->m_pActiveEngine = m_pMap.get();
        m_pMap->OnLButtonDblClk(c.pt.x, c.pt.y);
        EXPECT_EQ(m_pApp->m_pActiveEngine, m_pMap.get());
        m_pMap->OnLButtonUp(c.pt.x, c.pt.y);
        EXPECT_EQ(m_pApp->m_pActiveEngine == m_pWorld.get(), c.bLeaves);
        EXPECT_EQ(m_pMap->m_bLeaveOnLButtonUp, 0);
    }
}

// A pending pick hides both side panels and the world-map and notes buttons and keeps cursor 20
// every frame; CleanUp cancels it and the next activation shows the panels again.
TEST_F(CScreenMapTest, PendingPickHidesTheSidePanelsAndKeepsCursor20)
{
    m_pMap->m_nPickSourceId = m_pFirst->m_id;
    m_pMap->m_nPickDuration = 70;
    m_pMap->m_nPickParameter = 1;
    m_pMap->EngineActivated();
    for (DWORD nPanel : { 0u, 1u }) {
        EXPECT_FALSE(m_pMap->m_cUIManager.GetPanel(nPanel)->IsActive()) << nPanel;
    }
    for (DWORD nId : { CScreenMap::CONTROL_WORLD_MAP, CScreenMap::CONTROL_NOTES }) {
        EXPECT_FALSE(m_pMain->GetControl(nId)->m_bActive) << nId;
    }
    EXPECT_EQ(m_cursor.m_nCurrentCursor, 20);
    m_pMap->TimerAsynchronousUpdate();
    m_pMap->TimerAsynchronousUpdate();
    EXPECT_EQ(m_cursor.m_nCurrentCursor, 20);

    m_pMap->CleanUp();
    EXPECT_EQ(m_pMap->m_nPickSourceId, -1);
    EXPECT_EQ(m_pMap->m_nPickDuration, 0);
    EXPECT_EQ(m_pMap->m_nPickParameter, 0);
    m_pMap->EngineActivated();
    for (DWORD nPanel : { 0u, 1u }) {
        EXPECT_TRUE(m_pMap->m_cUIManager.GetPanel(nPanel)->IsActive()) << nPanel;
    }
    EXPECT_TRUE(m_pMain->GetControl(CScreenMap::CONTROL_WORLD_MAP)->m_bActive);
    m_pMap->TimerAsynchronousUpdate();
    EXPECT_EQ(m_cursor.m_nCurrentCursor, 0);
}

// Selecting a member in another area shows that area; one in the same area leaves the map as it
// is. A portrait double click centres the view only on a member of the map's area.
TEST_F(CScreenMapTest, SelectionFollowsTheAreaAndDoubleClickCentres)
{
    const struct {
        int nSecondArea;
        const char* szLabelAfter;
        CGameArea* pShownAfter;
        int nViewMoves;
    } aCases[] = {
        { 1, "", nullptr, 0 },
        { 0, "kept", nullptr, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nSecondArea);
        PlaceSecond(c.nSecondArea);
        m_pMap->m_nSelectedCharacter = 0;
        m_pMap->EngineActivated();
        ASSERT_EQ(m_pAreaMap->m_pArea, m_pAreas[0].get());
        m_pLabel->SetText(CString("kept"));
        m_pAreaMap->m_nMarkerRefresh = 0;
        m_pMap->SelectCharacter(1);
        EXPECT_EQ(m_pMap->m_nSelectedCharacter, 1);
        EXPECT_EQ(Label(), c.szLabelAfter);
        EXPECT_EQ(m_pAreaMap->m_pArea, m_pAreas[c.nSecondArea].get());
        EXPECT_EQ(m_pAreaMap->m_nMarkerRefresh.load(), CUIManager::GetRedrawCount()) << "the markers blink";

        // The map back on the first area: the second member's portrait double-clicked.
        m_pAreaMap->SetArea(m_pAreas[0].get());
        m_pAreaMap->m_nRenderCount = 0;
        m_pAreaMap->m_ptViewPending = CPoint(-5, -5);
        m_pMap->OnPortraitLDblClk(1);
        EXPECT_EQ(m_pAreaMap->m_ptViewPending == CPoint(700, 550), c.nViewMoves == 1);
    }
    // An index beyond the party selects nothing.
    m_pMap->SelectCharacter(2);
    EXPECT_EQ(m_pMap->m_nSelectedCharacter, 1);
}

// The portrait column of the other screens: a double click is the map's own double click for
// the member the map has selected (not the clicked one), and only while the map is the active
// screen; a right click centres the world's view on the clicked member and returns to the world.
TEST_F(CScreenMapTest, PortraitDoubleClickCentresTheSelectedMemberAndRightClickReturnsToTheWorld)
{
    CHU_PANEL info {};
    info.nId = 6;
    info.nWidth = 60;
    info.nHeight = 60;
    CUIPanel* pPanel = new CUIPanel(&m_pMap->m_cUIManager, &info);
    m_pMap->m_cUIManager.AddPanel(pPanel);
    CHU_CONTROL_BUTTON record {};
    record.nId = 0;
    record.nWidth = 40;
    record.nHeight = 40;
    auto* pPortrait = new CUIControlButtonPortraitSelect(pPanel, &record);
    pPanel->AddControl(pPortrait);

    PlaceSecond(0);
    m_pMap->m_nSelectedCharacter = 0;
    m_pMap->EngineActivated();
    m_pMap->SelectCharacter(1);
    ASSERT_EQ(m_pAreaMap->m_pArea, m_pAreas[0].get());
    const struct {
        const char* szCase;
        bool bMapActive;
        bool bMoves;
    } aCases[] = {
        { "another screen is active: nothing", false, false },
        { "the map is active: the view moves to the selected member", true, true },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_pApp->m_pActiveEngine = c.bMapActive ? static_cast<CEngine*>(m_pMap.get()) : m_pWorld.get();
        m_pAreaMap->m_ptViewPending = CPoint(-5, -5);
        pPortrait->OnLButtonDoubleClick(0, 0);
        EXPECT_EQ(m_pAreaMap->m_ptViewPending == CPoint(700, 550), c.bMoves);
        EXPECT_EQ(m_pAreaMap->m_ptViewPending == CPoint(-5, -5), !c.bMoves);
    }

    m_pApp->m_pActiveEngine = m_pMap.get();
    m_pMap->m_cUIManager.m_pEngine = m_pMap.get();
    COmnara& view = m_pAreas[0]->m_cOmnara;
    view.nAreaX = 2000;
    view.nAreaY = 2000;
    view.rViewPort = RECT { 0, 0, 200, 100 };
    view.SetViewPosition(0, 0, TRUE);
    pPortrait->OnRButtonClick(0, 0);
    EXPECT_EQ(CPoint(view.nNewX, view.nNewY), CPoint(400, 350)) << "centred on the first member";
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
}

// Page Up and Page Down are not the screen's own keys: they go through the key map; Escape leaves.
TEST_F(CScreenMapTest, PageKeysGoThroughTheKeyMap)
{
    m_pMap->EngineActivated();
    m_pGame->m_pKeymap[3] = VK_PRIOR;
    m_pGame->m_pKeymapFlags[3] = 0;
    m_pGame->m_pKeymap[0] = VK_NEXT;
    m_pGame->m_pKeymapFlags[0] = 0;
    Key(VK_PRIOR);
    Key(VK_NEXT);
    EXPECT_EQ(s_aMapSwitches, (std::vector<int> { 2, 3 }));
    Key(VK_ESCAPE);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
}

// The rest button: refused with the game's reason (its button closes the popup); with "Over
// Confirm Everything" asked first (the first answer rests, the second only closes); at once
// without the option.
TEST_F(CScreenMapTest, RestIsRefusedAskedFirstOrDoneAtOnce)
{
    m_pMap->EngineActivated();
    m_pMap->OnRestButtonClick();
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 3 })) << "the members stand apart";
    EXPECT_EQ(m_pMap->m_nErrorState, 0);
    EXPECT_EQ(m_pMap->GetNumErrorButtons(), 1);
    EXPECT_FALSE(m_pMain->IsActive());
    m_pMap->OnErrorButtonClick(0);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(m_pMain->IsActive());

    PrepareRest();
    const struct {
        BYTE bConfirm;
        int nAnswer; // -1 none
        std::vector<DWORD> aAsked;
        int nRests;
    } cases[] = {
        { 1, 1, { 4 }, 0 },
        { 1, 0, { 4 }, 1 },
        { 0, -1, {}, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        g_pTavrelTessel->m_bConfirmQuestions = c.bConfirm;
        m_pMap->OnRestButtonClick();
        EXPECT_EQ(Stack(), c.aAsked);
        if (c.nAnswer != -1) {
            EXPECT_EQ(m_pMap->m_nErrorState, 1);
            m_pMap->OnErrorButtonClick(c.nAnswer);
        }
        EXPECT_TRUE(Stack().empty());
        EXPECT_EQ(Rests(), c.nRests);
    }
}

// The note popup: Return stores like Done, Escape discards like Cancel; an emptied text removes
// the note of the cell, an empty text on an empty cell adds nothing.
TEST_F(CScreenMapTest, TheNotePopupStoresOrDiscardsTheNote)
{
    const struct {
        const char* szCase;
        BOOL bExisting; // a note at (320, 320) first
        const char* szText;
        BYTE nKey; // VK_RETURN, VK_ESCAPE, or 0 for the Done button's handler
        std::vector<std::string> aNotes;
    } cases[] = {
        { "Return stores a new note", FALSE, "Old well", VK_RETURN, { "Old well" } },
        { "Done with an empty text on an empty cell", FALSE, "", 0, {} },
        { "Escape discards", FALSE, "Old well", VK_ESCAPE, {} },
        { "an emptied text removes the note", TRUE, "", VK_RETURN, {} },
        { "Escape keeps the note", TRUE, "Changed", VK_ESCAPE, { "Old" } },
        { "Done changes the note", TRUE, "Changed", 0, { "Changed" } },
    };
    CTlkTableOverride& texts = g_pTavrelTessel->GetTlkTable()->m_cOverride;
    const std::string sFolder = m_fx.Set().Folder();
    texts.Create((sFolder + "/map.toh").c_str(), (sFolder + "/map.tot").c_str());
    m_pMap->EngineActivated();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        m_pAreas[0]->m_notes.m_lNotes.clear();
        m_pAreas[0]->m_notes.m_bInitialized = FALSE;
        m_pAreas[0]->m_notes.Initialize();
        CGameAreaNotes& notes = m_pAreas[0]->m_notes;
        if (c.bExisting) {
            notes.SetNote("ZZMAPA", 320, 320, "Old", 0, STRREF(-1));
        }
        notes.m_pendingNote.m_x = 325;
        notes.m_pendingNote.m_y = 321;
        m_pMap->SummonPopup(CScreenMap::PANEL_NOTE);
        NoteEdit()->SetText(c.szText);
        if (c.nKey != 0) {
            Key(c.nKey);
        } else {
            m_pMap->OnDoneButtonClick();
        }
        EXPECT_TRUE(Stack().empty());
        std::vector<std::string> aTexts;
        for (const CAreaFileNote& r : notes.m_lNotes) {
            aTexts.push_back(static_cast<const char*>(CTavrelEngine::FetchString(r.m_text)));
        }
        EXPECT_EQ(aTexts, c.aNotes);
    }
    // Return without a popup does nothing.
    Key(VK_RETURN);
    EXPECT_TRUE(Stack().empty());
    texts.Close();
}

// The map label takes a string once; CleanUp closes every popup and clears a pending pick; a
// member in no area shows the game's visible area, and with neither the map keeps its area.
TEST_F(CScreenMapTest, LabelCleanUpAndTheAreaShown)
{
    m_pMap->EngineActivated();
    m_pMap->SetMapText(1234);
    EXPECT_EQ(Label(), "#1234");
    m_pLabel->SetText(CString("kept"));
    m_pMap->SetMapText(1234);
    EXPECT_EQ(Label(), "kept");
    m_pMap->SetMapText(static_cast<STRREF>(-1));
    EXPECT_NE(Label(), "kept");

    m_pMap->SummonPopup(3);
    m_pMap->SummonPopup(4);
    m_pMap->SummonPopup(5);
    EXPECT_EQ(Stack(), (std::vector<DWORD> { 3, 4, 5 }));
    EXPECT_FALSE(m_pMap->m_cUIManager.GetPanel(4)->IsActive());
    m_pMap->m_nPickSourceId = m_pFirst->m_id;
    m_pMap->m_nPickDuration = 5;
    m_pMap->m_nPickParameter = 1;
    m_pMap->CleanUp();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(m_pMap->m_nPickSourceId, -1);
    EXPECT_EQ(m_pMap->m_nPickDuration, 0);
    EXPECT_EQ(m_pMap->m_nPickParameter, 0);
    EXPECT_TRUE(m_pMain->IsActive());

    const struct {
        const char* szCase;
        BOOL bVisible;
        CGameArea* pShown;
    } cases[] = {
        { "no area: the visible area", TRUE, m_pAreas[1].get() },
        { "neither: kept", FALSE, m_pAreas[0].get() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        m_pFirst->m_pArea = m_pAreas[0].get();
        m_pMap->m_nSelectedCharacter = 0;
        m_pMap->UpdateMainPanel();
        ASSERT_EQ(m_pAreaMap->m_pArea, m_pAreas[0].get());
        m_pFirst->m_pArea = nullptr;
        ShowArea(*m_pGame, c.bVisible ? m_pAreas[1].get() : nullptr);
        m_pMap->UpdateMainPanel();
        EXPECT_EQ(m_pAreaMap->m_pArea, c.pShown);
    }
    m_pFirst->m_pArea = m_pAreas[0].get();
}

} // namespace
