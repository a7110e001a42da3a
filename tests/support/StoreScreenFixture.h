// The store screen's test bed, shared by its unit tests and its fuzzer: the panels of "GUISTORE"
// that the screen reaches, built by hand with the controls it asserts and uses; the item files
// the stores sell; store records of a given type; and party members of a given class.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenInventoryControls.h"
#include "CScreenStoreControls.h"
#include "CScreenWizSpellControls.h"
#include "CStoWriter.h"
#include "CUIControlEdit.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ItemPresets.h"
#include "PartyFixture.h"

namespace StoreScreenFixture {

// A stock entry of nCount items (or an infinite one).
inline CStoWriter::SItem StockItem(const char* szName, DWORD nCount, BOOL bInfinite = FALSE, DWORD nFlags = 1)
{
    // The count is stored for an infinite entry too. Only the first charge slot is set; the other
    // fields keep what SItem starts with.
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
    // No stock is added here: the caller puts in entries such as those StockItem makes. By these
    // percentages alone the 20 gold potion of WriteItems costs 20 and brings 10.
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
    // The preset is the starting point and only the fields named below change, so the tests can
    // count on this type, price and stack size whatever the preset holds for them.
    SItmFile potion = ItemPresets::Item("DMPOTN");
    potion.nItemType = 9;
    potion.nPrice = 20;
    potion.nMaxStackAmount = 5;
    potion.sInventoryIcon = "IPOTN";
    potion.sDescriptionPicture = "CPOTN";
    // Every item may be moved out of a personal slot (ITM flag 0x4).
    potion.nFlags |= 0x4;
    if (!ItemPresets::WriteFile(sOverride, "DMPOTN", potion)) {
        return FALSE;
    }
    // These keep their preset values apart from the added flag bit. The first failed write ends
    // the work, and files written before it stay in the folder.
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
    // Creature fields other than class and level keep the defaults of SCreature.
    PartyFixture::SCreature c;
    c.nClass = nClass;
    c.nLevel = 10;
    CGameSprite* pSprite = fx.Creature(c);
    // The old count is the new member's slot: with two members, n is 2 and the count becomes 3.
    // Both arrays get the same id at that slot, so portrait order and party order agree. The
    // caller must keep the party within the size of the arrays.
    const SHORT n = game.m_nCharacters++;
    game.m_characterPortraits[n] = pSprite->m_id;
    game.m_characters[n] = pSprite->m_id;
    return pSprite;
}

// One control of a hand-built panel, of the class the factory gives its id.
template <class T> T* Add(CUIPanel* pPanel, DWORD nId, WORD nWidth = 8, WORD nHeight = 8)
{
    // T must name its layout record as Record and have a constructor taking the panel and a
    // pointer to that record. The braces zero the fields that are not set below.
    typename T::Record record {};
    record.nId = nId;
    // The id gives the place in a single row: id 44 lies at x 440, and id 50 wraps round to 0. At
    // the default width of 8, neighbours stay 2 pixels apart; a text display 200 wide with id 23
    // runs from 230 to 430 and covers the scroll bar 24 at 240.
    record.x = static_cast<WORD>(10 * (nId % 50));
    record.y = 0;
    record.nWidth = nWidth;
    record.nHeight = nHeight;
    // The zero left by the braces would be a real control id: panel 9 has its text display at 0.
    // The test is made at compile time because only this record type has the field.
    if constexpr (std::is_same_v<typename T::Record, CHU_CONTROL_SCROLLBAR>) {
        record.nTextDisplayId = 0xFFFFFFFF;
    }
    if constexpr (std::is_same_v<typename T::Record, CHU_CONTROL_TEXTDISPLAY>) {
        record.nScrollBarId = 0xFFFFFFFF;
    }
    T* p = new T(pPanel, &record);
    // The clip is as large as the panels MakePanels builds, so a control in the row is not cut off
    // by it.
    p->m_rClip = RECT { 0, 0, 640, 480 };
    pPanel->AddControl(p);
    return p;
}

// Gives Add the two things it needs from a class: the Record name, and a constructor of two
// arguments that fills in the further ones of the base class.
struct CPlainButton : public CUIControlButton {
    using Record = CHU_CONTROL_BUTTON;
    CPlainButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pInfo)
        : CUIControlButton(pPanel, pInfo, 1, 0)
    {
    }
};
struct C3StateButton : public CUIControlButton3State {
    using Record = CHU_CONTROL_BUTTON;
    C3StateButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pInfo)
        : CUIControlButton3State(pPanel, pInfo, 1, 0)
    {
    }
};
struct CText : public CUIControlTextDisplay {
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CText(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pInfo)
        : CUIControlTextDisplay(pPanel, pInfo, TRUE)
    {
    }
};
// The base constructor already takes the panel and the record, so it is inherited and only the
// Record name is added. The store's own control classes go to Add without such a wrapper.
struct CIconButton : public CUIControlButtonIcon {
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonIcon::CUIControlButtonIcon;
};
struct CEncumbrance : public CUIControlEncumbrance {
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlEncumbrance::CUIControlEncumbrance;
};
struct CPlainScrollBar : public CUIControlScrollBar {
    using Record = CHU_CONTROL_SCROLLBAR;
    using CUIControlScrollBar::CUIControlScrollBar;
};
struct CPlainEdit : public CUIControlEdit {
    using Record = CHU_CONTROL_EDIT;
    CPlainEdit(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pInfo)
        : CUIControlEdit(pPanel, pInfo, FALSE)
    {
    }
};

// Labels do not go through Add. All labels of a panel lie on the same spot, below the row of other
// controls, so they can be told apart by id but not by position.
inline void AddLabels(CUIPanel* pPanel, std::initializer_list<DWORD> aIds)
{
    for (DWORD nId : aIds) {
        CHU_CONTROL_LABEL label {};
        label.nId = nId;
        label.y = 400;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        // The cast picks the nFlags of the CHU_LABEL part, whatever other member of that name the
        // full record has.
        static_cast<CHU_LABEL&>(label).nFlags = 0x100;
        pPanel->AddControl(new CUIControlLabel(pPanel, &label));
    }
}

// Both ends are included: 5 to 8 makes four controls. They all get the default size, so a control
// that needs another size is added singly.
template <class T> void AddRange(CUIPanel* pPanel, DWORD nFirst, DWORD nLast)
{
    for (DWORD n = nFirst; n <= nLast; n++) {
        Add<T>(pPanel, n);
    }
}

// The text of a label of a panel (empty without one).
inline std::string LabelText(CUIManager& manager, DWORD nPanel, DWORD nId)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    // A missing panel, a missing control and a control of another class under that id all end as a
    // null pointer. The empty result therefore looks the same as a label whose text is empty.
    CUIControlLabel* pLabel = pPanel != nullptr ? dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nId)) : nullptr;
    return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : std::string();
}

// The panels of "GUISTORE" with every control of the layout, of the classes the factory gives
// them; all but the left bar and the portraits start inactive.
inline void MakePanels(CUIManager& manager)
{
    // The panels are built by hand, so the manager is marked as loaded here.
    manager.m_bLoaded = TRUE;
    // Every panel covers the same 640 by 480 area. The manager gets the panel before its controls
    // are added, and the returned pointer is used to fill it.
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
    AddRange<C3StateButton>(pLeft, 0, 7);
    AddRange<CPlainButton>(pLeft, 8, 9);
    AddRange<CUIControlButtonStorePortrait>(Panel(1), 0, 5);

    CUIPanel* p2 = Panel(2);
    // Label ids lie far above the ids of the other controls, so label 0x10000003 and the sell
    // button 3 can share the panel.
    AddLabels(p2, { 0x0FFFFFFF, 0x1000002D, 0x1000002A, 0x1000002E, 0x10000003, 0x10000012, 0x10000013, 0x10000014,
                      0x10000015, 0x1000001E, 0x1000001F, 0x10000020, 0x10000021, 0x1000002F, 0x1000002B, 0x10000030,
                      0x1000002C });
    Add<CUIControlButtonStoreBuy>(p2, 2);
    Add<CUIControlButtonStoreSell>(p2, 3);
    AddRange<CUIControlButtonStoreStoreItem>(p2, 5, 8);
    Add<CUIControlScrollBarStoreStore>(p2, 11);
    Add<CUIControlScrollBarStoreGroup>(p2, 12);
    AddRange<CUIControlButtonStoreGroupItem>(p2, 13, 16);
    Add<CEncumbrance>(p2, 44);
    Add<CUIControlButtonStoreCloseBag>(p2, 50);

    // Both bars carry the same buttons under the same ids; only panel 15 also has the text, its
    // scroll bar and the edit field.
    for (DWORD nBar : { 3u, 15u }) {
        CUIPanel* pBar = Panel(nBar);
        Add<CUIControlButtonStoreDone>(pBar, 0);
        AddRange<CUIControlButtonStoreBottom>(pBar, 1, 4);
        Add<CIconButton>(pBar, 5);
        if (nBar == 15) {
            Add<CText>(pBar, 6);
            Add<CPlainScrollBar>(pBar, 7);
            Add<CPlainEdit>(pBar, 8);
        }
    }

    CUIPanel* p4 = Panel(4);
    AddLabels(p4, { 0x10000005, 0x10000000, 0x10000001, 0x10000003, 0x1000000C, 0x1000000D, 0x1000000E, 0x1000000F });
    Add<CUIControlButtonStoreIdentify>(p4, 5);
    Add<CUIControlScrollBarStoreIdentify>(p4, 7);
    AddRange<CUIControlButtonStoreGroupItem>(p4, 8, 11);
    Add<CText>(p4, 23);
    Add<CPlainScrollBar>(p4, 24);

    CUIPanel* p5 = Panel(5);
    AddLabels(p5, { 0x10000000, 0x10000001, 0x10000003, 0x1000000C, 0x1000000D, 0x1000000E, 0x1000000F });
    Add<CUIControlButtonStoreBuySpell>(p5, 5);
    Add<CUIControlScrollBarStoreSpell>(p5, 7);
    AddRange<CUIControlButtonStoreSpell>(p5, 8, 11);
    Add<CText>(p5, 23, 200, 100);
    Add<CPlainScrollBar>(p5, 24);

    CUIPanel* p6 = Panel(6);
    AddLabels(p6, { 0x10000027, 0x10000002, 0x10000023, 0x1000000F, 0x10000010, 0x10000011, 0x10000012, 0x10000019,
                      0x1000001A, 0x1000001B, 0x1000001C });
    Add<CUIControlButtonStoreSteal>(p6, 1);
    // The same row classes as on panel 2 but under other ids: store rows 4 to 7 instead of 5 to 8,
    // group rows 11 to 14 instead of 13 to 16. A test must use the ids of the panel it works on.
    AddRange<CUIControlButtonStoreStoreItem>(p6, 4, 7);
    Add<CUIControlScrollBarStoreStore>(p6, 9);
    Add<CUIControlScrollBarStoreGroup>(p6, 10);
    AddRange<CUIControlButtonStoreGroupItem>(p6, 11, 14);
    Add<CEncumbrance>(p6, 37);

    CUIPanel* p7 = Panel(7);
    AddLabels(p7, { 0x10000008, 0x10000009, 0x1000000D });
    AddRange<CUIControlButtonStoreRoomPicture>(p7, 0, 3);
    AddRange<CUIControlButtonStoreRoomType>(p7, 4, 7);
    Add<CUIControlButtonStoreRentRoom>(p7, 11);
    Add<CText>(p7, 12, 200, 100);
    Add<CPlainScrollBar>(p7, 13);

    CUIPanel* p8 = Panel(8);
    AddLabels(p8, { 0x10000011, 0x10000012 });
    AddRange<CUIControlButtonStoreBuyDrink>(p8, 0, 4);
    Add<CUIControlScrollBarStoreDrink>(p8, 5);
    Add<CText>(p8, 11, 200, 100);
    Add<CIconButton>(p8, 12);
    Add<CText>(p8, 13, 200, 100);
    Add<CPlainScrollBar>(p8, 14);

    CUIPanel* p9 = Panel(9);
    AddLabels(p9, { 0x10000007, 0x10000008 });
    Add<CText>(p9, 0, 200, 100);
    Add<CPlainScrollBar>(p9, 1);
    Add<CUIControlButtonStoreDonate>(p9, 3);
    Add<CUIControlEditStoreDonation>(p9, 5, 60, 8);
    AddRange<CUIControlButtonStoreDonationStep>(p9, 6, 7);

    // The two popups are built alike: two buttons and a text.
    for (DWORD nPopup : { 10u, 11u }) {
        CUIPanel* pPopup = Panel(nPopup);
        AddRange<CUIControlButtonStoreError>(pPopup, 0, 1);
        Add<CText>(pPopup, 3, 200, 100);
    }
    CUIPanel* p12 = Panel(12);
    AddLabels(p12, { 0x10000000, 0x10000007 });
    Add<CUIControlButtonInventoryDescriptionIcon>(p12, 2);
    Add<CUIControlButtonStoreInfoDone>(p12, 4);
    Add<CText>(p12, 5, 200, 100);
    Add<CPlainScrollBar>(p12, 6);
    Add<CUIControlButtonInventoryDescriptionPicture>(p12, 7);
    Add<CUIControlButtonStoreOpenBag>(p12, 9);
    // This panel has no controls; it is made so that looking it up by its id finds a panel.
    Panel(13);
    CUIPanel* p14 = Panel(14);
    AddLabels(p14, { 0x10000000 });
    Add<CUIControlButtonWizSpellInfoIcon>(p14, 2);
    Add<CText>(p14, 3, 200, 100);
    Add<CPlainScrollBar>(p14, 4);
    Add<CUIControlButtonStoreInfoDone>(p14, 5);
    CUIPanel* p16 = Panel(16);
    Add<CUIControlButtonStoreQuantityIcon>(p16, 0, 64, 64);
    Add<CUIControlButtonStoreQuantityCancel>(p16, 1);
    Add<CUIControlButtonStoreQuantityDone>(p16, 2);
    AddRange<CUIControlButtonStoreQuantityStep>(p16, 3, 4);
    Add<CUIControlEditStoreQuantity>(p16, 6, 60, 8);
    // Comes after all panels are filled, so that the controls added above are covered. Starting at
    // 2 leaves the left bar and the portraits as they were built.
    for (DWORD nPanel = 2; nPanel <= 16; nPanel++) {
        if (CUIPanel* p = manager.GetPanel(nPanel)) {
            p->SetControlsActive(FALSE);
        }
    }
}

} // namespace StoreScreenFixture
