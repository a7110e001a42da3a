// InventoryMovesFixture: the inventory screen over a small rule set for the item moves and the
// main panel's own controls: a party of three fighters (the shown one, one beside it and one far
// off, all in one area), items written as ITM files, every slot control of the main panel, the
// paper doll, the ground scroll bar, the status line and the six inventory portraits. The talk
// table answers "#n" for entry n.
//
// Items (all movable, each with an inventory icon):
//   ZZSWORD  type 20, one melee ability       ZZBOW    type 15, one launcher ability
//   ZZARROW  type 5, stack 40, one ranged ability fired by a bow
//   ZZPOTN   type 9, stack 5, one use         ZZRING, ZZRING2   type 10 (rings)
//   ZZHELM   type 7 (a helmet)                ZZODD    type 39 (no place of its own)
//   MISC07   the gold pile, stack 65535
#pragma once

#include <memory>
#include <string>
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

class InventoryMovesFixture : public testing::Test {
protected:
    // The portraits of the party.
    static constexpr SHORT SHOWN = 0;
    static constexpr SHORT NEAR = 1;
    static constexpr SHORT FAR = 2;
    // Where the right panel and the ground scroll bar stand (screen coordinates).
    static constexpr LONG RIGHT_PANEL_X = 700;
    static constexpr LONG PORTRAIT_HEIGHT = 50;

    void SetUp() override
    {
        const std::string sOverride = m_fx.Set().Folder() + "/hd0/override";
        WriteItem(sOverride, "ZZSWORD", 20, { Ability(1, 1, 0) }, 1, "ISWORD");
        WriteItem(sOverride, "ZZBOW", 15, { Ability(4, 1, 0) }, 1, "IBOW");
        WriteItem(sOverride, "ZZARROW", 5, { Ability(2, 1, 1) }, 40, "IARROW");
        WriteItem(sOverride, "ZZPOTN", 9, { Ability(3, 3, 0) }, 5, "IPOTN");
        WriteItem(sOverride, "ZZRING", 10, {}, 1, "IRING");
        WriteItem(sOverride, "ZZRING2", 10, {}, 1, "IRING2");
        WriteItem(sOverride, "ZZHELM", 7, {}, 1, "IHELM");
        WriteItem(sOverride, "ZZODD", 39, {}, 1, "IODD");
        WriteItem(sOverride, "MISC07", 0, {}, 65535, "IGOLD");
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pApp->m_pActiveEngine = m_pInventory.get();
        CTavrelEngine::s_pfnGUISoundHook
            = [](const CResRef& sound) { s_aSounds.push_back(sound.GetTerminated().c_str()); };
        s_aSounds.clear();

        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_resRef = CResRef("ZZINV");
        m_pArea->m_bAreaLoaded = 1;
        const CPoint aPlaces[] = { CPoint(100, 100), CPoint(200, 100), CPoint(1900, 100) };
        for (const CPoint& pt : aPlaces) {
            CGameSprite* pSprite = AddMember();
            pSprite->m_pArea = m_pArea.get();
            pSprite->m_pos = pt;
            m_aMembers.push_back(pSprite);
        }
        MakePanels();
        m_pInventory->UpdateInventoryPermission();
    }

    void TearDown() override
    {
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        delete m_pInventory->m_pTempItem;
        m_pInventory->m_pTempItem = nullptr;
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineInventory = NULL;
        m_pApp->m_pObjectCursor = NULL;
        m_pInventory.reset();
        m_pWorld.reset();
        // The ground piles the screen made go before their area.
        for (CGameSprite* pSprite : m_aMembers) {
            InventoryTestPanels::DeletePileAt(*m_pGame, *m_pArea, pSprite->m_pos);
            pSprite->m_pArea = nullptr;
        }
        m_pArea->m_bAreaLoaded = 0;
    }

    static SItmAbility Ability(BYTE nType, BYTE nLocation, BYTE nLauncher)
    {
        SItmAbility a;
        a.nType = nType;
        a.nLocation = nLocation;
        a.aBytes10[0] = nLauncher;
        a.nWord0C = 0x0101;
        return a;
    }

    static void WriteItem(const std::string& sFolder, const char* szName, WORD nType,
        std::vector<SItmAbility> aAbilities, WORD nStack, const char* szIcon)
    {
        SItmFile item = ItemPresets::Item(szName);
        item.nItemType = nType;
        item.nFlags |= 0x4; // may be moved out of its place
        item.nMaxStackAmount = nStack;
        item.sInventoryIcon = szIcon;
        item.aAbilities = std::move(aAbilities);
        ASSERT_TRUE(ItemPresets::WriteFile(sFolder, szName, item));
    }

    CGameSprite* AddMember()
    {
        CGameSprite* pSprite = m_fx.Creature(PartyFixture::SCreature());
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characterPortraits[n] = pSprite->m_id;
        m_pGame->m_characters[n] = pSprite->m_id;
        return pSprite;
    }

    // The ground pile at a member's feet, NULL before the screen made it.
    CGameContainer* Pile(CGameSprite* pSprite)
    {
        return InventoryTestPanels::PileAt(*m_pGame, *m_pArea, pSprite->m_pos);
    }
    // The shown member's pile, made (and looked up by the screen) when there is none yet.
    CGameContainer* ShownPile()
    {
        m_pInventory->GetGroundPileId(SHOWN, CGameObjectArray::THREAD_ASYNCH, FALSE);
        return Pile(m_aMembers[SHOWN]);
    }

    static CItem* NewItem(const char* szName, WORD nCount = 1)
    {
        return new CItem(CResRef(szName), nCount, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    }
    static std::string Name(const CItem* p)
    {
        return p != nullptr ? const_cast<CItem*>(p)->GetResRef().GetTerminated().c_str() : "";
    }

    // Every slot control at a place of its own (40 x 40 on a grid of 50).
    static std::vector<DWORD> SlotIds()
    {
        std::vector<DWORD> a;
        for (DWORD n = 1; n <= 7; n++) {
            a.push_back(n);
        }
        for (DWORD n = 11; n <= 17; n++) {
            a.push_back(n);
        }
        for (DWORD n = 21; n <= 26; n++) {
            a.push_back(n);
        }
        for (DWORD n = 30; n <= 45; n++) {
            a.push_back(n);
        }
        for (DWORD n = 68; n <= 72; n++) {
            a.push_back(n);
        }
        return a;
    }

    void MakePanels()
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL right;
        right.nId = CScreenInventory::PANEL_RIGHT;
        right.x = static_cast<WORD>(RIGHT_PANEL_X);
        right.y = 0;
        right.nWidth = 60;
        right.nHeight = 480;
        m_pRight = new CUIPanel(&manager, &right);
        manager.AddPanel(m_pRight);
        for (DWORD nControl = 0; nControl <= 5; nControl++) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nControl;
            record.y = static_cast<WORD>(PORTRAIT_HEIGHT * nControl);
            record.nWidth = 40;
            record.nHeight = 40;
            m_pRight->AddControl(new CUIControlButtonInventoryPortrait(m_pRight, &record));
        }
        CHU_PANEL info;
        info.nId = CScreenInventory::PANEL_MAIN;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pMain = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pMain);
        int n = 0;
        for (DWORD nId : SlotIds()) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.x = static_cast<WORD>(50 * (n % 10));
            record.y = static_cast<WORD>(50 * (n / 10));
            record.nWidth = 40;
            record.nHeight = 40;
            m_pMain->AddControl(new CUIControlButtonInventorySlot(m_pMain, &record));
            n++;
        }
        CHU_CONTROL_BUTTON doll {};
        doll.nId = CScreenInventory::CONTROL_PAPER_DOLL;
        doll.x = 400;
        doll.y = 300;
        doll.nWidth = 40;
        doll.nHeight = 40;
        m_pMain->AddControl(new CUIControlButton(m_pMain, &doll, CUIControlButton::MOUSE_LBUTTON, 0));
        CHU_CONTROL_SCROLLBAR bar {};
        bar.nId = CScreenInventory::CONTROL_GROUND_SCROLL;
        bar.x = 300;
        bar.y = 250;
        bar.nWidth = 12;
        bar.nHeight = 100;
        bar.nTextDisplayId = 0xFFFFFFFF;
        m_pGround = new CUIControlScrollBarInventoryGround(m_pMain, &bar);
        m_pGround->m_nKnobRange = 80;
        m_pMain->AddControl(m_pGround);
        m_pStatus = InventoryTestPanels::AddMainLabels(m_pMain, 360);
    }

    // Empties every place of every member, the ground pile, the hand and the status line.
    void ClearAll()
    {
        for (CGameSprite* pSprite : m_aMembers) {
            for (INT n = 0; n < CGameSprite::SLOT_COUNT; n++) {
                delete pSprite->m_equipment.m_items[n];
                pSprite->m_equipment.m_items[n] = nullptr;
            }
            pSprite->m_equipment.m_selectedWeapon = CGameSprite::SLOT_FIST;
            pSprite->m_equipment.m_selectedWeaponAbility = 0;
            for (CButtonData& button : pSprite->m_quickWeapons) {
                button = CButtonData();
            }
            for (CButtonData& button : pSprite->m_quickItems) {
                button = CButtonData();
            }
        }
        if (CGameContainer* pPile = Pile(m_aMembers[SHOWN])) {
            for (POSITION pos = pPile->m_lstItems.GetHeadPosition(); pos != nullptr;) {
                delete static_cast<CItem*>(pPile->m_lstItems.GetNext(pos));
            }
            pPile->m_lstItems.RemoveAll();
        }
        delete m_pInventory->m_pTempItem;
        m_pInventory->m_pTempItem = nullptr;
        m_pInventory->m_nCursorItemPortrait = -1;
        m_pInventory->m_nCursorItemControl = -1;
        m_pInventory->m_nGroundTop = 0;
        m_pInventory->m_nSelectedCharacter = SHOWN;
        m_pInventory->DisplayStatusText(static_cast<STRREF>(-1), CScreenInventory::STATUS_WHITE);
        m_fx.ClearMessages();
        s_aSounds.clear();
    }

    std::string Status() { return static_cast<const char*>(m_pStatus->m_sText); }
    COLORREF StatusColor() { return m_pStatus->m_vfFont.m_rgbForeground; }

    static inline std::vector<std::string> s_aSounds;

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenInventory> m_pInventory;
    std::unique_ptr<CGameArea> m_pArea;
    std::vector<CGameSprite*> m_aMembers;
    CUIPanel* m_pMain = nullptr;
    CUIPanel* m_pRight = nullptr;
    CUIControlScrollBarInventoryGround* m_pGround = nullptr;
    CUIControlLabel* m_pStatus = nullptr;
};
