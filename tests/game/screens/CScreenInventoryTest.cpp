// CScreenInventory and its item-slot control on a small rule set: a party of two in the object
// table, items written as ITM files, the main panel's slot controls, the status line and a
// recording of the screen switches. The talk table answers "#n" for entry n.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CItem.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "InventoryTestPanels.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

// A screen that records its rest handler.
class CRecordingRest : public CScreenInventory {
public:
    void OnRestButtonClick() override { m_nRests++; }
    int m_nRests = 0;
};

std::vector<int> s_aSwitches;

class CScreenInventoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string sOverride = m_fx.Set().Folder() + "/hd0/override";
        // A potion (type 9), a helmet (type 7) and the preset sword (type 20), each of which may
        // be moved out of a personal slot (ITM flag 0x4).
        SItmFile potion = ItemPresets::Item("DMPOTN");
        potion.nItemType = 9;
        potion.nFlags |= 0x4;
        potion.sInventoryIcon = "IPOTN";
        ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "DMPOTN", potion));
        SItmFile helm = ItemPresets::Item("DMHELM");
        helm.nItemType = 7;
        helm.nFlags |= 0x4;
        helm.sInventoryIcon = "IHELM";
        ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "DMHELM", helm));
        SItmFile sword = ItemPresets::Item("DMSWORD");
        sword.sInventoryIcon = "ISWORD";
        sword.nFlags |= 0x4;
        ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "DMSWORD", sword));
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pInventory = std::make_unique<CRecordingRest>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pApp->m_pActiveEngine = m_pInventory.get();
        s_aSwitches.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aSwitches.push_back(nScreen); };

        // Both members stand in one area (the reach between them needs it), apart by 100.
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_resRef = CResRef("ZZINV");
        m_pArea->m_bAreaLoaded = 1;
        m_pMember = AddMember(2);
        m_pOther = AddMember(1);
        m_pMember->m_pArea = m_pArea.get();
        m_pMember->m_pos = CPoint(100, 100);
        m_pOther->m_pArea = m_pArea.get();
        m_pOther->m_pos = CPoint(200, 100);
        m_pPotion = new CItem(CResRef("DMPOTN"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        m_pSword = new CItem(CResRef("DMSWORD"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        m_pMember->m_equipment.m_items[18] = m_pPotion;
        m_pMember->m_equipment.m_items[19] = m_pSword;
        MakePanels();
        m_pInventory->UpdateInventoryPermission();
    }

    void TearDown() override
    {
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->cNetwork.m_bSessionHosting = FALSE;
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineInventory = NULL;
        m_pApp->m_pObjectCursor = NULL;
        m_pInventory.reset();
        m_pWorld.reset();
        // The ground piles the screen made go before their area.
        for (CGameSprite* pSprite : { m_pMember, m_pOther }) {
            InventoryTestPanels::DeletePileAt(*m_pGame, *m_pArea, pSprite->m_pos);
            pSprite->m_pArea = nullptr;
        }
        m_pArea->m_bAreaLoaded = 0;
    }

    CGameSprite* AddMember(BYTE nClass)
    {
        PartyFixture::SCreature c;
        c.nClass = nClass;
        CGameSprite* pSprite = m_fx.Creature(c);
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characterPortraits[n] = pSprite->m_id;
        m_pGame->m_characters[n] = pSprite->m_id;
        return pSprite;
    }

    // Slot control n at a place of its own: 40 x 40 on a grid of 50, in the order given.
    static constexpr DWORD SLOT_IDS[]
        = { 1, 2, 3, 4, 13, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45 };
    static POINT SlotPoint(DWORD nId)
    {
        int n = 0;
        while (SLOT_IDS[n] != nId) {
            n++;
        }
        return POINT { 50 * (n % 10) + 20, 50 * (n / 10) + 20 };
    }
    static constexpr POINT PAPER_DOLL_POINT = { 420, 320 };
    static constexpr POINT BACKGROUND_POINT = { 600, 450 };

    void MakePanels()
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        manager.m_bLoaded = TRUE;
        // The side bar (screen buttons 0 to 7 and the multiplayer button 8) and the portraits,
        // off to the right of the main panel's places.
        for (DWORD nId : { 0u, 1u }) {
            CHU_PANEL side;
            side.nId = nId;
            side.x = static_cast<WORD>(nId == 0 ? 700 : 800);
            side.y = 0;
            side.nWidth = 60;
            side.nHeight = 480;
            CUIPanel* pPanel = new CUIPanel(&manager, &side);
            manager.AddPanel(pPanel);
            for (DWORD nControl = 0; nControl <= (nId == 0 ? 8u : 5u); nControl++) {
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
        for (DWORD nId : SLOT_IDS) {
            const POINT pt = SlotPoint(nId);
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.x = static_cast<WORD>(pt.x - 20);
            record.y = static_cast<WORD>(pt.y - 20);
            record.nWidth = 40;
            record.nHeight = 40;
            m_pMain->AddControl(new CUIControlButtonInventorySlot(m_pMain, &record));
        }
        CHU_CONTROL_BUTTON doll {};
        doll.nId = 50;
        doll.x = 400;
        doll.y = 300;
        doll.nWidth = 40;
        doll.nHeight = 40;
        m_pMain->AddControl(new CUIControlButton(m_pMain, &doll, CUIControlButton::MOUSE_LBUTTON, 0));
        m_pStatus = InventoryTestPanels::AddMainLabels(m_pMain, 360);
    }

    CUIControlButtonInventorySlot* Slot(DWORD nId)
    {
        return static_cast<CUIControlButtonInventorySlot*>(m_pMain->GetControl(nId));
    }

    void Press(POINT pt) { m_pInventory->OnLButtonDown(pt.x, pt.y); }
    void Move(POINT pt) { m_pInventory->OnMouseMove(pt.x, pt.y); }
    void Release(POINT pt) { m_pInventory->OnLButtonUp(pt.x, pt.y); }
    std::string Status() { return static_cast<const char*>(m_pStatus->m_sText); }
    COLORREF StatusColor() { return m_pStatus->m_vfFont.m_rgbForeground; }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CGameArea> m_pArea;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CRecordingRest> m_pInventory;
    CGameSprite* m_pMember = nullptr;
    CGameSprite* m_pOther = nullptr;
    CItem* m_pPotion = nullptr;
    CItem* m_pSword = nullptr;
    CUIPanel* m_pMain = nullptr;
    CUIControlLabel* m_pStatus = nullptr;
};

// Press, move and release over the slots: where the potion (backpack slot 18, control 30) ends,
// what the hand holds, and the status line.
TEST_F(CScreenInventoryTest, PressMoveAndReleaseMoveTheItemOrSendItBack)
{
    struct SCase {
        const char* szName;
        std::vector<std::pair<char, POINT>> aSteps; // 'p' press, 'm' move, 'r' release, 'd' double click
        INT nPotionSlot; // -1: on the cursor
        BOOL bSwordOnCursor;
        std::string sStatus;
    };
    const POINT p30 = SlotPoint(30);
    const POINT p31 = SlotPoint(31);
    const POINT p34 = SlotPoint(34);
    const POINT p13 = SlotPoint(13);
    const std::vector<SCase> aCases = {
        { "a press and a release on the slot keeps the item in hand", { { 'p', p30 }, { 'r', p30 } }, -1,
            FALSE, "" },
        { "a second press puts it down", { { 'p', p30 }, { 'r', p30 }, { 'p', p34 }, { 'r', p34 } }, 22,
            FALSE, "" },
        { "out and back undoes the press", { { 'p', p30 }, { 'm', p34 }, { 'm', p30 }, { 'r', p30 } }, 18,
            FALSE, "" },
        { "a drag to an empty slot moves it", { { 'p', p30 }, { 'm', p34 }, { 'r', p34 } }, 22, FALSE, "" },
        { "a drag onto a full slot exchanges", { { 'p', p30 }, { 'm', p31 }, { 'r', p31 } }, 19, TRUE, "" },
        { "a release over the background sends it back", { { 'p', p30 }, { 'r', BACKGROUND_POINT } }, 18,
            FALSE, "" },
        { "a refusing slot shows its text and the item goes back", { { 'p', p30 }, { 'r', p13 } }, 18, FALSE,
            "#9375" },
        { "the paper doll's quick place refuses a potion without a use: it goes back",
            { { 'p', p30 }, { 'r', PAPER_DOLL_POINT } }, 18, FALSE, "#9375" },
        { "a double click puts the item it picked up back", { { 'p', p30 }, { 'r', p30 }, { 'd', p30 }, { 'r', p30 } },
            18, FALSE, "" },
        { "a double click whose first click put it down leaves it", { { 'p', p30 }, { 'r', p30 }, { 'p', p34 },
            { 'r', p34 }, { 'd', p34 }, { 'r', p34 } }, 22, FALSE, "" },
    };
    CItem** aSlots = m_pMember->m_equipment.m_items;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // The starting state: potion in 18, sword in 19, empty hand.
        for (INT n = 0; n < CGameSprite::SLOT_COUNT; n++) {
            if (aSlots[n] != m_pPotion && aSlots[n] != m_pSword) {
                ASSERT_EQ(aSlots[n], nullptr) << n;
            }
            aSlots[n] = nullptr;
        }
        aSlots[18] = m_pPotion;
        aSlots[19] = m_pSword;
        m_pInventory->m_pTempItem = nullptr;
        m_pInventory->m_nCursorItemPortrait = -1;
        m_pInventory->m_nCursorItemControl = -1;
        m_pInventory->DisplayStatusText(static_cast<STRREF>(-1), CScreenInventory::STATUS_WHITE);

        for (const auto& step : c.aSteps) {
            switch (step.first) {
            case 'p':
                Press(step.second);
                break;
            case 'm':
                Move(step.second);
                break;
            case 'd':
                m_pInventory->OnLButtonDblClk(step.second.x, step.second.y);
                break;
            default:
                Release(step.second);
                break;
            }
        }
        if (c.nPotionSlot < 0) {
            EXPECT_EQ(m_pInventory->m_pTempItem, m_pPotion);
            EXPECT_EQ(m_pInventory->m_nCursorItemControl, 30);
            EXPECT_EQ(m_pInventory->m_nCursorItemPortrait, 0);
        } else {
            EXPECT_EQ(aSlots[c.nPotionSlot], m_pPotion);
            EXPECT_EQ(m_pInventory->m_pTempItem, c.bSwordOnCursor ? m_pSword : nullptr);
        }
        if (c.nPotionSlot != 18 && c.nPotionSlot != -1) {
            EXPECT_EQ(aSlots[18], nullptr);
        }
        if (!c.bSwordOnCursor) {
            EXPECT_EQ(aSlots[19], m_pSword);
        }
        EXPECT_EQ(aSlots[6], nullptr);
        EXPECT_EQ(Status(), c.sStatus);
        if (!c.sStatus.empty()) {
            EXPECT_EQ(StatusColor(), CScreenInventory::STATUS_WHITE);
        }
        // Whatever the case left in hand goes back into the backpack for the next one.
        if (m_pInventory->m_pTempItem != nullptr) {
            for (INT n = 18; n <= 33; n++) {
                if (aSlots[n] == nullptr) {
                    aSlots[n] = m_pInventory->m_pTempItem;
                    break;
                }
            }
            m_pInventory->m_pTempItem = nullptr;
        }
    }
}

// The highlight frames: with an item in hand, the places that take it are marked (4 under the
// pointer, 2 elsewhere), refusing ones plain; backpack places only under the pointer; the wielded
// weapon's place shows 3 with an empty hand.
TEST_F(CScreenInventoryTest, HighlightFramesFollowTheItemInHand)
{
    CItem* pHelm = new CItem(CResRef("DMHELM"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    m_pMember->m_equipment.m_items[35] = m_pSword;
    m_pMember->m_equipment.m_items[19] = nullptr;
    m_pMember->m_equipment.m_selectedWeapon = 35;
    struct SCase {
        CItem* pInHand;
        POINT ptMouse;
        WORD nHelmet;
        WORD nBackpack34;
        WORD nWeapon1;
        WORD nWeapon2;
    };
    const SCase aCases[] = {
        { nullptr, SlotPoint(13), 0, 0, 3, 0 },
        { m_pPotion, SlotPoint(34), 0, 4, 3, 0 },
        { m_pPotion, SlotPoint(13), 0, 0, 3, 0 },
        { pHelm, SlotPoint(13), 4, 0, 3, 0 },
        { pHelm, SlotPoint(34), 2, 4, 3, 0 },
        { m_pSword, SlotPoint(2), 0, 0, 2, 4 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message()
            << "item " << (c.pInHand != nullptr ? c.pInHand->GetResRef().GetResRefStr() : "") << " at "
            << c.ptMouse.x << "," << c.ptMouse.y);
        m_pInventory->m_pTempItem = c.pInHand;
        Move(c.ptMouse);
        for (DWORD nId : { 13u, 34u, 1u, 2u }) {
            Slot(nId)->ActivateToolTip(FALSE);
        }
        EXPECT_EQ(Slot(13)->GetFrame(), c.nHelmet);
        EXPECT_EQ(Slot(34)->GetFrame(), c.nBackpack34);
        EXPECT_EQ(Slot(1)->GetFrame(), c.nWeapon1);
        EXPECT_EQ(Slot(2)->GetFrame(), c.nWeapon2);
    }
    m_pInventory->m_pTempItem = nullptr;
    m_pMember->m_equipment.m_items[35] = nullptr;
    m_pMember->m_equipment.m_items[19] = m_pSword;
    delete pHelm;
}

// Weapon places beyond the class's quick-weapon count are off: a mage (2) cannot use controls 3
// and 4, a fighter (4) all; a press on an off place changes nothing and says nothing.
TEST_F(CScreenInventoryTest, WeaponPlacesFollowTheClassCount)
{
    m_pInventory->m_nSelectedCharacter = 1; // the mage
    EXPECT_TRUE(m_pInventory->IsSlotEnabled(2));
    EXPECT_FALSE(m_pInventory->IsSlotEnabled(3));
    EXPECT_FALSE(m_pInventory->IsSlotEnabled(4));
    EXPECT_TRUE(m_pInventory->IsSlotEnabled(30));
    m_pInventory->m_pTempItem = m_pSword;
    m_pMember->m_equipment.m_items[19] = nullptr;
    EXPECT_FALSE(m_pInventory->SwapWithSlot(3, TRUE, 0xFFFF, TRUE));
    EXPECT_EQ(m_pInventory->m_pTempItem, m_pSword);
    EXPECT_EQ(m_pOther->m_equipment.m_items[37], nullptr);
    EXPECT_EQ(Status(), "");
    m_pInventory->m_nSelectedCharacter = 0;
    EXPECT_TRUE(m_pInventory->IsSlotEnabled(4));
    EXPECT_TRUE(m_pInventory->SwapWithSlot(4, TRUE, 0xFFFF, TRUE));
    EXPECT_EQ(m_pMember->m_equipment.m_items[38], m_pSword);
}

// Leaving the screen with an item in hand puts it back into its place when that is still empty,
// else into the first empty backpack place, else (no ground without an area) to the game's
// disposable items; the next visit says 11328.
TEST_F(CScreenInventoryTest, LeavingPutsTheCarriedItemAway)
{
    CItem** aSlots = m_pMember->m_equipment.m_items;
    struct SCase {
        const char* szName;
        BOOL bOriginTaken;
        BOOL bBackpackFull;
        INT nExpectedSlot; // -1: disposed of
    };
    const SCase aCases[] = {
        { "back to its place", FALSE, FALSE, 18 },
        { "its place taken: the first empty backpack place", TRUE, FALSE, 20 },
        { "a full backpack: onto the ground pile", TRUE, TRUE, -1 },
    };
    std::vector<std::unique_ptr<CItem>> aFillers;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        for (INT n = 18; n <= 33; n++) {
            aSlots[n] = nullptr;
        }
        aSlots[18] = m_pPotion;
        aSlots[19] = m_pSword;
        m_pInventory->DisplayStatusText(static_cast<STRREF>(-1), CScreenInventory::STATUS_WHITE);
        Press(SlotPoint(30));
        Release(SlotPoint(30));
        ASSERT_EQ(m_pInventory->m_pTempItem, m_pPotion);
        if (c.bOriginTaken) {
            aFillers.push_back(std::make_unique<CItem>(CResRef("DMHELM"), 0, 0, 0, 0, 0));
            aSlots[18] = aFillers.back().get();
        }
        if (c.bBackpackFull) {
            for (INT n = 20; n <= 33; n++) {
                aFillers.push_back(std::make_unique<CItem>(CResRef("DMHELM"), 0, 0, 0, 0, 0));
                aSlots[n] = aFillers.back().get();
            }
        }
        const LONG nDisposable = m_pGame->m_nDisposableItems.load();
        m_pInventory->CleanUp();
        EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
        EXPECT_EQ(m_pInventory->m_nCursorItemControl, -1);
        EXPECT_TRUE(m_pInventory->m_bItemReturned);
        if (c.nExpectedSlot >= 0) {
            EXPECT_EQ(aSlots[c.nExpectedSlot], m_pPotion);
            EXPECT_EQ(m_pGame->m_nDisposableItems.load(), nDisposable);
        } else {
            // The pile takes the item itself.
            const LONG idPile = m_pArea->GetPileAtPoint(m_pMember->m_pos);
            ASSERT_NE(idPile, CGameObjectArray::INVALID_INDEX);
            CGameObject* pPile = nullptr;
            ASSERT_EQ(
                m_pGame->m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pPile, INFINITE),
                CGameObjectArray::SUCCESS);
            ASSERT_EQ(static_cast<CGameContainer*>(pPile)->GetSlotCount(), 1);
            EXPECT_EQ(static_cast<CGameContainer*>(pPile)->PeekItem(0), m_pPotion);
            m_pGame->m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            EXPECT_EQ(m_pGame->m_nDisposableItems.load(), nDisposable);
        }
        m_pInventory->EngineActivated();
        EXPECT_EQ(Status(), "#11328");
        EXPECT_FALSE(m_pInventory->m_bItemReturned);
        m_pInventory->EngineDeactivated();
        // The fillers are the test's; the slots let go of them.
        for (INT n = 18; n <= 33; n++) {
            if (aSlots[n] != m_pPotion && aSlots[n] != m_pSword) {
                aSlots[n] = nullptr;
            }
        }
    }
    // The potion went to the ground pile, which owns it from then on.
    m_pPotion = nullptr;
    m_pGame->DestroyDisposableItems();
}

// The pause: a single-player game that runs is paused on entry (16321 in red) and runs again on
// leaving; one already paused is left alone both ways; in a session the pause is never touched.
TEST_F(CScreenInventoryTest, ActivationPausesASinglePlayerGameOnly)
{
    struct SCase {
        const char* szName;
        BYTE bPausedBefore;
        BOOL bSession;
        BYTE bPausedWhileUp;
        std::string sStatus;
    };
    const SCase aCases[] = {
        { "running single player: paused and told", 0, FALSE, 1, "#16321" },
        { "already paused: left alone", 1, FALSE, 1, "" },
        { "a session: never paused", 0, TRUE, 0, "" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pWorld->m_bPaused = c.bPausedBefore;
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pInventory->DisplayStatusText(static_cast<STRREF>(-1), CScreenInventory::STATUS_WHITE);
        m_pInventory->EngineActivated();
        EXPECT_EQ(m_pWorld->m_bPaused.load(), c.bPausedWhileUp);
        EXPECT_EQ(Status(), c.sStatus);
        if (!c.sStatus.empty()) {
            EXPECT_EQ(StatusColor(), CScreenInventory::STATUS_RED);
        }
        m_pInventory->EngineDeactivated();
        EXPECT_EQ(m_pWorld->m_bPaused.load(), c.bPausedBefore);
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
    }
}

// Who may change the shown character's items: a member of another player in a session shows no
// class, armour class or hit points and a disabled main panel unless this machine hosts; a dead
// member disables the panel.
TEST_F(CScreenInventoryTest, PermissionAndDeathDisableTheMainPanel)
{
    m_pMember->m_remotePlayerId = 77;
    struct SCase {
        const char* szName;
        BOOL bSession;
        BOOL bHost;
        BOOL bDead;
        BOOL bEnabled;
    };
    const SCase aCases[] = {
        { "single player", FALSE, FALSE, FALSE, TRUE },
        { "another player's member on a client", TRUE, FALSE, FALSE, FALSE },
        { "another player's member on the host", TRUE, TRUE, FALSE, TRUE },
        { "a dead member", FALSE, FALSE, TRUE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pApp->cNetwork.m_bSessionHosting = c.bHost;
        m_pMember->GetActiveStats()->m_generalState = c.bDead ? CGameSprite::STATE_DEAD : 0;
        m_pMember->m_baseStats.m_hitPoints = c.bDead ? 0 : 10;
        m_pInventory->UpdateInventoryPermission();
        m_pInventory->UpdateMainPanel(TRUE);
        EXPECT_EQ(m_pInventory->m_bItemsEnabled.load(), c.bEnabled);
        EXPECT_EQ(m_pMain->IsActive(), c.bEnabled);
    }
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    m_pApp->cNetwork.m_bSessionHosting = FALSE;
}

// Keys: Escape leaves for the world screen; '2' shows the second member, '5' beyond the party
// nothing; the key map's entries 0 to 8 switch screens and 31 rests.
TEST_F(CScreenInventoryTest, KeysSelectMembersAndSwitchScreens)
{
    auto press = [this](BYTE nKey) {
        m_pInventory->m_pVirtualKeysFlags[0] = nKey;
        m_pInventory->OnKeyDown(1);
    };
    press(VK_ESCAPE);
    EXPECT_EQ(s_aSwitches, std::vector<int>({ 0 }));
    press('2');
    EXPECT_EQ(m_pInventory->m_nSelectedCharacter, 1);
    press('5');
    EXPECT_EQ(m_pInventory->m_nSelectedCharacter, 1);

    s_aSwitches.clear();
    const BYTE aKeys[] = { 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I' };
    for (SHORT n = 0; n < 8; n++) {
        m_pGame->m_pKeymap[n] = aKeys[n];
        m_pGame->m_pKeymapFlags[n] = 0;
    }
    m_pGame->m_pKeymap[31] = 'Z';
    m_pGame->m_pKeymapFlags[31] = 0;
    for (BYTE nKey : aKeys) {
        press(nKey);
    }
    EXPECT_EQ(s_aSwitches, std::vector<int>({ 3, 4, 0, 2, 1, 5, 6, 7 }));
    press('Z');
    EXPECT_EQ(m_pInventory->m_nRests, 1);
}

// The ground pile at the shown member's feet: a plain pile is shown; a locked one (container flag
// bit 0) or a trapped one is refused with its text (54294; 54295 when the trap was detected,
// 54296 when it is still hidden) and the ground shows nothing.
TEST_F(CScreenInventoryTest, LockedAndTrappedPilesAreRefused)
{
    struct SCase {
        const char* szName;
        DWORD dwFlags;
        WORD nTrapped;
        WORD nDetected;
        BOOL bShown;
        std::string sStatus;
    };
    const SCase aCases[] = {
        { "a plain pile", 0, 0, 0, TRUE, "" },
        { "a locked pile", 0x1, 0, 0, FALSE, "#54294" },
        { "a detected trap", 0, 1, 1, FALSE, "#54295" },
        { "a hidden trap", 0, 1, 0, FALSE, "#54296" },
        { "locked and trapped: the lock is told", 0x1, 1, 1, FALSE, "#54294" },
    };
    // The pile is made once, on the game loop; each case then rewrites its record.
    const LONG idPile = m_pInventory->GetGroundPileId(0, CGameObjectArray::THREAD_ASYNCH, FALSE);
    ASSERT_NE(idPile, CGameObjectArray::INVALID_INDEX);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameObject* pPile = nullptr;
        ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pPile, INFINITE),
            CGameObjectArray::SUCCESS);
        CGameContainer* pContainer = static_cast<CGameContainer*>(pPile);
        pContainer->SetFlags(c.dwFlags);
        pContainer->SetTrapped(static_cast<WORD>(c.nTrapped));
        pContainer->SetTrapDetected(static_cast<WORD>(c.nDetected));
        m_pGame->m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        m_pInventory->m_bGroundPileChecked[0].store(FALSE);
        m_pInventory->DisplayStatusText(static_cast<STRREF>(-1), CScreenInventory::STATUS_WHITE);
        EXPECT_EQ(m_pInventory->GetGroundPileId(0, CGameObjectArray::THREAD_ASYNCH, FALSE),
            c.bShown ? idPile : CGameObjectArray::INVALID_INDEX);
        // The render side reads the same answer from the cache.
        EXPECT_EQ(m_pInventory->GetGroundPileId(0, CGameObjectArray::THREAD_SYNCH, FALSE),
            c.bShown ? idPile : CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(Status(), c.sStatus);
    }
}

// The gold line: the party's gold, except in an arena game of a session, where only the local
// player's own members show it (the others 0).
TEST_F(CScreenInventoryTest, ArenaSessionsShowOnlyTheLocalPlayersGold)
{
    m_pGame->m_gameSave.m_nPartyGold = 345;
    CUIControlLabel* pGold = static_cast<CUIControlLabel*>(m_pMain->GetControl(CScreenInventory::LABEL_GOLD));
    ASSERT_NE(pGold, nullptr);
    struct SCase {
        const char* szName;
        BYTE bArena;
        BOOL bSession;
        LONG nOwner; // the member's controlling player
        std::string sGold;
    };
    const LONG nLocal = static_cast<LONG>(m_pApp->cNetwork.GetLocalPlayerID());
    const SCase aCases[] = {
        { "single player", 0, FALSE, nLocal, "345" },
        { "single player, arena flag", 1, FALSE, nLocal + 1, "345" },
        { "a session, no arena: another player's member", 0, TRUE, nLocal + 1, "345" },
        { "an arena session: the local member", 1, TRUE, nLocal, "345" },
        { "an arena session: another player's member", 1, TRUE, nLocal + 1, "0" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_gameSave.m_bArenaMode = c.bArena;
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pApp->cNetwork.m_bSessionHosting = c.bSession;
        m_pMember->m_remotePlayerId = c.nOwner;
        m_pInventory->UpdateInventoryPermission();
        m_pInventory->UpdateMainPanel(TRUE);
        EXPECT_EQ(std::string(static_cast<const char*>(pGold->m_sText)), c.sGold);
    }
    m_pGame->m_gameSave.m_bArenaMode = 0;
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    m_pApp->cNetwork.m_bSessionHosting = FALSE;
}

// The key map's entry 8 opens screen 8 only while the side bar's button 8 is active.
TEST_F(CScreenInventoryTest, KeymapEntryEightFollowsItsSideBarButton)
{
    m_pGame->m_pKeymap[8] = 'O';
    m_pGame->m_pKeymapFlags[8] = 0;
    CUIControlBase* pButton = m_pInventory->m_cUIManager.GetPanel(0)->GetControl(8);
    ASSERT_NE(pButton, nullptr);
    for (BOOL bActive : { FALSE, TRUE }) {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        s_aSwitches.clear();
        pButton->SetActive(bActive);
        m_pInventory->m_pVirtualKeysFlags[0] = 'O';
        m_pInventory->OnKeyDown(1);
        EXPECT_EQ(s_aSwitches, bActive ? std::vector<int>({ 8 }) : std::vector<int>());
    }
}

// A game torn down while an item is carried takes the item with it (the address checker's leak
// report catches one left behind); the next game starts with an empty hand.
TEST_F(CScreenInventoryTest, EndingTheGameDeletesTheCarriedItem)
{
    Press(SlotPoint(30));
    Release(SlotPoint(30));
    ASSERT_EQ(m_pInventory->m_pTempItem, m_pPotion);
    m_pMember->m_equipment.m_items[18] = nullptr;
    m_pInventory->EngineGameUninit();
    m_pPotion = nullptr;
    EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
}

class CScreenInventoryThreadTest : public CScreenInventoryTest { };

// The render side reads every slot of the shown member and the cached ground pile on its own
// thread (THREAD_SYNCH) while the game loop, here the test's thread, selects members, scrolls the
// ground and moves the potion about. The render side never looks a pile up: before the game loop
// has, it reads none.
TEST_F(CScreenInventoryThreadTest, RenderReadsWhileTheGameLoopMovesItems)
{
    for (LONG n = 0; n < CScreenInventory::MAX_CHARACTERS; n++) {
        EXPECT_EQ(m_pInventory->GetGroundPileId(n, CGameObjectArray::THREAD_SYNCH, FALSE), -1);
        EXPECT_FALSE(m_pInventory->m_bGroundPileChecked[n].load());
    }
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    std::thread render([&] {
        while (!bStop.load()) {
            LONG nShown;
            {
                // A frame reads the shown character under the render lock, as the manager's
                // Render holds it.
                CSingleLock lock(&m_pInventory->m_cUIManager.m_csRender, TRUE);
                nShown = m_pInventory->m_nSelectedCharacter;
            }
            (void)m_pInventory->GetGroundPileId(nShown, CGameObjectArray::THREAD_SYNCH, FALSE);
            for (SHORT nSlot = 0; nSlot <= 38; nSlot++) {
                CItem* pItem = nullptr;
                STRREF strName;
                CResRef icon;
                CResRef resRef;
                WORD nCount;
                m_pGame->GetInventoryItemInfo(static_cast<SHORT>(nShown), nSlot, &pItem, &strName, icon, resRef,
                    &nCount, CGameObjectArray::THREAD_SYNCH);
                // The render path is shown a copy of the slot's item, never the item itself.
                if (pItem != nullptr) {
                    EXPECT_TRUE(pItem != m_pPotion && pItem != m_pSword);
                    EXPECT_TRUE(resRef == CResRef("DMPOTN") || resRef == CResRef("DMSWORD"));
                }
            }
            (void)m_pInventory->m_bItemsEnabled.load(std::memory_order_relaxed);
            (void)m_pInventory->m_nGroundTop.load(std::memory_order_relaxed);
            // The frame's end, as the render path's update ends it: the copies go.
            m_pGame->DestroyDisposableItems();
            nFrames++;
        }
    });
    const DWORD aMoves[] = { 30, 34, 31, 35, 13, 30 };
    for (int nRound = 0; nRound < 200 || (nFrames.load() < 20 && nRound < 1000000); nRound++) {
        m_pInventory->SelectCharacter(nRound % 2);
        m_pInventory->m_nGroundTop.store(nRound % 3);
        m_pInventory->SelectCharacter(0);
        for (DWORD nId : aMoves) {
            m_pInventory->SwapWithSlot(nId, TRUE, 0xFFFF, TRUE);
        }
    }
    bStop = TRUE;
    render.join();
    // The moves ended with the hand empty: the potion and the sword are in the backpack.
    EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
}

// The reach between two members: 512 across, 384 up or down (scaled by 4/3), in 64 bits so that
// coordinates of 65,535 do not wrap.
TEST(CScreenInventoryReachTest, DistanceScalesTheVerticalAndDoesNotOverflow)
{
    struct SCase {
        CPoint ptTo;
        BOOL bWithin;
    };
    const SCase aCases[] = {
        { CPoint(512, 0), TRUE },
        { CPoint(513, 0), FALSE },
        { CPoint(0, 384), TRUE },
        { CPoint(0, 385), FALSE },
        { CPoint(65535, 65535), FALSE },
        { CPoint(46341, 0), FALSE },
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(CScreenInventory::IsWithinReachDistance(CPoint(0, 0), c.ptTo), c.bWithin)
            << c.ptTo.x << "," << c.ptTo.y;
    }
}

} // namespace
