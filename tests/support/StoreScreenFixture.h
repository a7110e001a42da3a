// The store screen's test bed, shared by its unit tests and its fuzzer: the panels of "GUISTORE"
// that the screen reaches, built by hand with the controls it asserts and uses; the item files
// the stores sell; store records of a given type; and party members of a given class.
#pragma once

#include <string>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenStoreControls.h"
#include "CStoWriter.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ItemPresets.h"
#include "PartyFixture.h"

namespace StoreScreenFixture {

// A stock entry of nCount items (or an infinite one).
inline CStoWriter::SItem StockItem(const char* szName, DWORD nCount, BOOL bInfinite = FALSE, DWORD nFlags = 1)
{
    CStoWriter::SItem item;
    item.sName = szName;
    item.nCount = nCount;
    item.nInfinite = bInfinite ? 1 : 0;
    item.nFlags = nFlags;
    item.aCharges[0] = 1;
    return item;
}

// A store of a type and flags that sells at 100 % and buys at 50 %, with lore 100 and
// identification at 10 gold.
inline CStoWriter::SStore Shop(DWORD nType, DWORD nFlags)
{
    CStoWriter::SStore s;
    s.nType = nType;
    s.nFlags = nFlags;
    s.nSellPercent = 100;
    s.nBuyPercent = 50;
    s.nLore = 100;
    s.nIdentifyPrice = 10;
    return s;
}

// The items the stores trade, written into the override folder: a potion of 20 gold in stacks
// of 5, and the demo's sword, arrows, bag and gem. FALSE when a file could not be written.
inline BOOL WriteItems(const std::string& sOverride)
{
    SItmFile potion = ItemPresets::Item("DMPOTN");
    potion.nItemType = 9;
    potion.nPrice = 20;
    potion.nMaxStackAmount = 5;
    potion.sInventoryIcon = "IPOTN";
    // Every item may be moved out of a personal slot (ITM flag 0x4).
    potion.nFlags |= 0x4;
    if (!ItemPresets::WriteFile(sOverride, "DMPOTN", potion)) {
        return FALSE;
    }
    for (const char* szName : { "DMSWORD", "DMARROW", "DMBAG", "DMGEM" }) {
        SItmFile item = ItemPresets::Item(szName);
        item.nFlags |= 0x4;
        if (!ItemPresets::WriteFile(sOverride, szName, item)) {
            return FALSE;
        }
    }
    return TRUE;
}

// A party member of level 10 of the class, in the next portrait slot.
inline CGameSprite* AddMember(PartyFixture& fx, COmnGame& game, BYTE nClass)
{
    PartyFixture::SCreature c;
    c.nClass = nClass;
    c.nLevel = 10;
    CGameSprite* pSprite = fx.Creature(c);
    const SHORT n = game.m_nCharacters++;
    game.m_characterPortraits[n] = pSprite->m_id;
    game.m_characters[n] = pSprite->m_id;
    return pSprite;
}

// Kinds of AddButton: a plain button, a store row, a party row, a function button of the button
// bars, a three-state button.
enum EButton {
    BUTTON_PLAIN = 0,
    BUTTON_STORE_ROW = 1,
    BUTTON_GROUP_ROW = 2,
    BUTTON_FUNCTION = 3,
    BUTTON_3STATE = 4
};

inline void AddButton(CUIPanel* pPanel, DWORD nId, int nKind)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = static_cast<WORD>(10 * (nId % 50));
    record.y = 0;
    record.nWidth = 8;
    record.nHeight = 8;
    switch (nKind) {
    case BUTTON_STORE_ROW:
        pPanel->AddControl(new CUIControlButtonStoreStoreItem(pPanel, &record));
        break;
    case BUTTON_GROUP_ROW:
        pPanel->AddControl(new CUIControlButtonStoreGroupItem(pPanel, &record));
        break;
    case BUTTON_FUNCTION:
        pPanel->AddControl(new CUIControlButtonStoreFunction(pPanel, &record));
        break;
    case BUTTON_3STATE:
        pPanel->AddControl(new CUIControlButton3State(pPanel, &record, 1, 0));
        break;
    default:
        pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
        break;
    }
}

// The panels of "GUISTORE" that the screen reaches, with the controls it asserts and uses; all
// but the left bar and the portraits start inactive.
inline void MakePanels(CUIManager& manager)
{
    manager.m_bLoaded = TRUE;
    auto Panel = [&](DWORD nId) {
        CHU_PANEL info {};
        info.nId = nId;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        return pPanel;
    };
    CUIPanel* pLeft = Panel(0);
    for (DWORD n = 0; n < 10; n++) {
        AddButton(pLeft, n, n < 8 ? BUTTON_3STATE : BUTTON_PLAIN);
    }
    CUIPanel* pPortraits = Panel(1);
    for (DWORD n = 0; n < 6; n++) {
        AddButton(pPortraits, n, BUTTON_PLAIN);
    }
    CUIPanel* pBuySell = Panel(2);
    AddButton(pBuySell, 2, BUTTON_PLAIN);
    AddButton(pBuySell, 3, BUTTON_PLAIN);
    for (DWORD n = 5; n <= 8; n++) {
        AddButton(pBuySell, n, BUTTON_STORE_ROW);
    }
    for (DWORD n = 13; n <= 16; n++) {
        AddButton(pBuySell, n, BUTTON_GROUP_ROW);
    }
    AddButton(pBuySell, 50, BUTTON_PLAIN);
    for (DWORD nBar : { 3u, 15u }) {
        CUIPanel* pBar = Panel(nBar);
        AddButton(pBar, 0, BUTTON_PLAIN);
        for (DWORD n = 1; n <= 4; n++) {
            AddButton(pBar, n, BUTTON_FUNCTION);
        }
        AddButton(pBar, 5, BUTTON_PLAIN);
    }
    CUIPanel* pIdentify = Panel(4);
    AddButton(pIdentify, 5, BUTTON_PLAIN);
    for (DWORD n = 8; n <= 11; n++) {
        AddButton(pIdentify, n, BUTTON_GROUP_ROW);
    }
    AddButton(Panel(5), 5, BUTTON_PLAIN);
    CUIPanel* pSteal = Panel(6);
    AddButton(pSteal, 1, BUTTON_PLAIN);
    for (DWORD n = 4; n <= 7; n++) {
        AddButton(pSteal, n, BUTTON_STORE_ROW);
    }
    for (DWORD n = 11; n <= 14; n++) {
        AddButton(pSteal, n, BUTTON_GROUP_ROW);
    }
    CUIPanel* pRooms = Panel(7);
    for (DWORD n = 0; n <= 7; n++) {
        AddButton(pRooms, n, BUTTON_3STATE);
    }
    AddButton(pRooms, 11, BUTTON_PLAIN);
    CUIPanel* pDrinks = Panel(8);
    for (DWORD n = 0; n <= 4; n++) {
        AddButton(pDrinks, n, BUTTON_PLAIN);
    }
    AddButton(Panel(9), 3, BUTTON_PLAIN);
    for (DWORD nPopup : { 10u, 11u }) {
        CUIPanel* pPopup = Panel(nPopup);
        AddButton(pPopup, 0, BUTTON_PLAIN);
        AddButton(pPopup, 1, BUTTON_PLAIN);
    }
    Panel(12);
    Panel(14);
    Panel(16);
    for (DWORD nPanel = 2; nPanel <= 16; nPanel++) {
        if (CUIPanel* p = manager.GetPanel(nPanel)) {
            p->SetControlsActive(FALSE);
        }
    }
}

} // namespace StoreScreenFixture
