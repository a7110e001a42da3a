// The inventory's popups and item descriptions on a small rule set: one mage in the party, items
// written as ITM files (a stack of arrows, potions, a ring of high lore, identify items, a scroll
// that teaches a spell, a bag, a talking item), the popup panels 3 to 9 made by hand. The talk
// table answers "#n" for entry n.
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageSetColors.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "VisibleAreaSlot.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

// A button that keeps the last text it was given.
class CTextButton : public CUIControlButton {
public:
    // The same four parameters as the base button, so that AddButton can create either type
    // through one template.
    CTextButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, DWORD nMask, BOOL bFlag)
        : CUIControlButton(pPanel, pControlInfo, nMask, bFlag)
    {
    }
    // The text is copied before the base sees it, so a test reads exactly what the screen passed
    // in, whatever the base button then does with it for drawing.
    void SetText(CString sText) override
    {
        m_sShown = static_cast<const char*>(sText);
        CUIControlButton::SetText(sText);
    }
    // Read back by ButtonText; it stays empty until the screen first labels the button.
    std::string m_sShown;
};

// Backpack controls and the equipment slots they stand for.
constexpr DWORD C_ARROWS = 30; // slot 18
constexpr DWORD C_ITEM = 31; // slot 19: the item a case describes
constexpr DWORD C_IDENTIFY = 32; // slot 20: MISC3P
constexpr DWORD C_SCROLL75 = 33; // slot 21: SCRL75

// The bytes of a single item effect that carries the spell's name in its resource field. It
// becomes the one effect of DMSCROL's second ability, which is why copying that scroll is expected
// to send exactly one CMessageAddEffect.
ItemEffectBytes LearnBlock(const std::string& sSpell)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = 147;
    e.target = 1;
    e.timing = 1;
    e.resource = sSpell;
    // Zeroed first, so that a byte the writer does not set has a fixed value in the file.
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// Writes a minimal level 1 spell file. It returns void because ASSERT_TRUE needs that; a failure
// leaves this function alone, and SetUp goes on after it with the test already marked as failed.
void WriteSpell(const std::string& sFolder, const std::string& sName)
{
    SSplFile spell;
    spell.nSpellType = 1;
    spell.nLevel = 1;
    std::vector<BYTE> aBytes;
    std::string sError;
    ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    // Binary mode, since a text stream on Windows would put an extra byte before each 0x0A in the
    // spell data.
    std::ofstream out(sFolder + "/" + sName + ".SPL", std::ios::binary);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

// Runs the inventory screen without its layout file: the panels are put together by hand, and the
// tests call the screen's handlers directly. They then look at the top popup, the mage's items and
// the messages left in the fixture's queue.
class CScreenInventoryPopupsTest : public testing::Test {
protected:
    // The order matters: the item files, spells and tables are in place before Build() returns the
    // game, the screens and the mage need that game, and the panels need the inventory screen's
    // manager.
    void SetUp() override
    {
        const std::string sOverride = m_fx.Set().Folder() + "/hd0/override";
        // Writes one item file. The edit runs last and so sees the type, flags and icon set here:
        // DMTALK's edit adds 0x800 to flags that already hold 0x4. As in WriteSpell, a failed
        // assertion ends just this lambda.
        auto write = [&](const std::string& sName, WORD nType, auto edit) {
            SItmFile item = ItemPresets::Item(sName);
            item.nItemType = nType;
            // Combined with the preset's flags, not put in their place.
            item.nFlags |= 0x4;
            item.sInventoryIcon = "IDUMMY";
            edit(item);
            ASSERT_TRUE(ItemPresets::WriteFile(sOverride, sName, item));
        };
        // For items whose cases depend on their type or name alone.
        auto none = [](SItmFile&) {};
        // Gives the item a single ability with room for 5 charges. How many charges are left is
        // set for each item by Give, for example 2 or 0 in the identify cases.
        auto charged = [](SItmFile& item) {
            SItmAbility ability;
            ability.nLocation = 3;
            ability.nMaxCharges = 5;
            item.aAbilities = { ability };
        };
        // A maximum of 40 is what lets a count of 5 be a stack that can be split.
        write("DMARROW", 5, [](SItmFile& item) { item.nMaxStackAmount = 40; });
        write("DMPOTN", 9, none);
        write("gberry", 9, none);
        // The description test opens this ring with lore 10 and with lore 30, so the second case
        // checks that reaching the limit exactly is enough to identify it.
        write("DMRING", 10, [](SItmFile& item) { item.nLore = 30; });
        write("DMBAG", 36, none);
        write("DMBREAD", 38, none);
        // The extra flag goes together with the DMTALK row in itemDial below; the row supplies the
        // use button's label and the dialog's name.
        write("DMTALK", 1, [](SItmFile& item) { item.nFlags |= 0x800; });
        write("MISC3P", 9, charged);
        write("SCRL75", 11, charged);
        // Two abilities, and the teaching effect sits on the second. The copy has to take its
        // effects from there, since the first ability has none.
        write("DMSCROL", 11, [](SItmFile& item) {
            SItmAbility use;
            use.nLocation = 3;
            SItmAbility learn;
            learn.nLocation = 3;
            learn.aEffects = { LearnBlock("DMLEARN") };
            item.aAbilities = { use, learn };
        });
        // The spell DMSCROL teaches. Whether the mage knows it decides if the copy button is
        // enabled.
        WriteSpell(sOverride, "DMLEARN");
        // The spell that has to be memorised for the identify popup's spell button.
        WriteSpell(sOverride, "SPWI110");
        // Intelligence rows 0 to 25: copies allowed up to level 9, two known spells a level.
        std::vector<std::vector<std::string>> aIntRows;
        // All rows are alike, so the mage's intelligence of 12 picks the same limits as any other
        // value from 0 to 25 would.
        for (int n = 0; n <= 25; n++) {
            aIntRows.push_back({ std::to_string(n), "0", "9", "2" });
        }
        m_fx.Set().Table("INTMOD", "0", { "CHANCE", "LEVEL", "SPELLS" }, aIntRows);
        // One row: entry 5000 is the label of DMTALK's use button and DMTALKD its dialog. The talk
        // table turns the label into "#5000".
        m_fx.Set().Table("itemDial", "*", { "LABEL", "FILE" }, { { "DMTALK", "5000", "DMTALKD" } });
        m_pGame = &m_fx.Build();
        m_pGame->GetOptions().m_bAllLearnSpellInfo = 0;
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        // The cursor is a member of the fixture, so TearDown has to take this pointer back before
        // the fixture is destroyed.
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pApp->m_pActiveEngine = m_pInventory.get();
        m_pApp->m_bConfirmQuestions = 1;

        PartyFixture::SCreature c;
        c.nClass = 1;
        m_pMage = m_fx.Creature(c);
        // A party of one: the count, the portrait order and the character list must agree on the
        // mage's id, because m_nSelectedCharacter and the portraits are looked up through them.
        m_pGame->m_nCharacters = 1;
        m_pGame->m_characterPortraits[0] = m_pMage->m_id;
        m_pGame->m_characters[0] = m_pMage->m_id;
        m_pMage->GetActiveStats()->m_nINT = 12;
        MakePanels();
        m_pInventory->UpdateInventoryPermission();
        // Cleared as the last step, so that calls and messages caused by the setup are not counted
        // by a test.
        CTestCallLog::Clear();
        m_fx.ClearMessages();
    }

    // Undoes SetUp from the outside in: the area is unhooked, the controls go with UnInit, the
    // application's pointers are cleared, and the screens they pointed at are destroyed after
    // that. Clearing the pointers later would leave the application holding freed screens for a
    // moment.
    void TearDown() override
    {
        // An area exists just in tests that called PrepareRest. It is freed with the fixture's
        // members, after this method, so neither the game nor the mage may still refer to it by
        // then.
        if (m_pArea != nullptr) {
            ShowArea(*m_pGame, nullptr);
            m_pMage->m_pArea = nullptr;
        }
        // The rest test's last case leaves this at 0, and the application object is reached
        // through a global.
        m_pApp->m_bConfirmQuestions = 1;
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineInventory = NULL;
        m_pApp->m_pObjectCursor = NULL;
        m_pInventory.reset();
        m_pWorld.reset();
        m_pNet.reset();
    }

    // Every panel covers the whole 640 by 480 screen. They overlap freely because the tests reach
    // controls by panel and id and not by position.
    CUIPanel* AddPanel(DWORD nId)
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        CHU_PANEL info;
        info.nId = nId;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        return pPanel;
    }
    // T can be any button with the base's four-parameter constructor. The place follows from the
    // id, in a grid ten buttons wide: id 31 lands at x = 40 * 1 = 40 and y = 40 * 3 = 120.
    template <class T> static void AddButton(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(40 * (nId % 10));
        record.y = static_cast<WORD>(40 * (nId / 10));
        record.nWidth = 40;
        record.nHeight = 40;
        pPanel->AddControl(new T(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0));
    }
    // All text displays share one place and size; they are told apart by their panel and id.
    static void AddText(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.x = 400;
        record.y = 400;
        record.nWidth = 200;
        record.nHeight = 60;
        pPanel->AddControl(new CUIControlTextDisplay(pPanel, &record, TRUE));
    }

    // Builds the panels under the numbers the screen uses: 2 the main panel, 3 the colour grid, 4
    // the split amount, 5 the description, 6 the abilities, and 7 to 9 the message popups. Each
    // holds just the controls these tests need; panel 4, for instance, has no + and - buttons, so
    // the amount is stepped by keys.
    void MakePanels()
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        // Marks the manager as loaded although no layout was read, because the panels are added by
        // hand below.
        manager.m_bLoaded = TRUE;
        // The side bar (screen buttons 0 to 7 and the multiplayer button 8) and the portraits.
        CUIPanel* pSide = AddPanel(0);
        for (DWORD n = 0; n <= 8; n++) {
            if (n < 8) {
                AddButton<CUIControlButton3State>(pSide, n);
            } else {
                AddButton<CUIControlButton>(pSide, n);
            }
        }
        CUIPanel* pPortraits = AddPanel(1);
        for (DWORD n = 0; n <= 5; n++) {
            AddButton<CUIControlButton>(pPortraits, n);
        }
        CUIPanel* pMain = AddPanel(2);
        // The backpack slots used by the tests, two more slots, and 68 for the ground, which the
        // right-click test needs.
        for (DWORD nId : { 1u, 5u, C_ARROWS, C_ITEM, C_IDENTIFY, C_SCROLL75, 68u }) {
            CHU_CONTROL_BUTTON record {};
            record.nId = nId;
            record.x = static_cast<WORD>(40 * (nId % 10));
            record.y = static_cast<WORD>(40 * (nId / 10));
            record.nWidth = 40;
            record.nHeight = 40;
            pMain->AddControl(new CUIControlButtonInventorySlot(pMain, &record));
        }
        WORD y = 360;
        // Seven labels from y = 360 to 420. The step of 10 keeps the 8 pixel high labels apart.
        for (DWORD nId :
            { CScreenInventory::LABEL_NAME, CScreenInventory::LABEL_CLASS, CScreenInventory::LABEL_GOLD,
                CScreenInventory::LABEL_ARMOR_CLASS, CScreenInventory::LABEL_HIT_POINTS,
                CScreenInventory::LABEL_MAX_HIT_POINTS, CScreenInventory::LABEL_STATUS }) {
            CHU_CONTROL_LABEL label {};
            label.nId = nId;
            label.y = y;
            label.nWidth = 300;
            label.nHeight = 8;
            label.strText = 0xFFFFFFFF;
            pMain->AddControl(new CUIControlLabel(pMain, &label));
            y = static_cast<WORD>(y + 10);
        }
        CUIPanel* pColors = AddPanel(3);
        // All 34 buttons lie on the same spot, which does no harm here because the test reads them
        // by id.
        for (DWORD n = 0; n < 34; n++) {
            CHU_CONTROL_BUTTON record {};
            record.nId = n;
            record.nWidth = 40;
            record.nHeight = 40;
            pColors->AddControl(new CUIControlButtonInventoryColorChoice(pColors, &record));
        }
        CUIPanel* pQuantity = AddPanel(4);
        {
            CHU_CONTROL_BUTTON icon {};
            icon.nId = 0;
            icon.nWidth = 40;
            icon.nHeight = 40;
            pQuantity->AddControl(new CUIControlButtonInventoryQuantityIcon(pQuantity, &icon));
            CHU_CONTROL_EDIT edit {};
            edit.nId = 6;
            edit.x = 100;
            edit.nWidth = 60;
            edit.nHeight = 20;
            pQuantity->AddControl(new CUIControlEditInventoryQuantity(pQuantity, &edit));
        }
        CUIPanel* pDescription = AddPanel(5);
        // Text 5 is the description; button 8 leads to the abilities or to identifying, and button
        // 9 uses the item. Both buttons are CTextButton so that the label cases can read them.
        AddText(pDescription, 5);
        AddButton<CTextButton>(pDescription, 8);
        AddButton<CTextButton>(pDescription, 9);
        CUIPanel* pAbility = AddPanel(6);
        AddText(pAbility, 8);
        // Abilities have ids 1 to 3, unlike the message popups below, whose buttons start at 0.
        for (DWORD n = 1; n <= 3; n++) {
            CHU_CONTROL_BUTTON record {};
            record.nId = n;
            record.x = static_cast<WORD>(40 * n);
            record.nWidth = 40;
            record.nHeight = 40;
            pAbility->AddControl(new CUIControlButtonInventoryAbility(pAbility, &record));
        }
        // The labels of two panels in one loop: the description's name and its notice for an
        // unidentified item, then one label for each of the three ability buttons.
        for (auto [pPanel, nLabel] : { std::pair { pDescription, 0x10000000u }, std::pair { pDescription, 0x1000000Bu },
                 std::pair { pAbility, 0x10000003u }, std::pair { pAbility, 0x10000004u },
                 std::pair { pAbility, 0x10000005u } }) {
            CHU_CONTROL_LABEL label {};
            label.nId = nLabel;
            label.nWidth = 300;
            label.nHeight = 8;
            label.strText = 0xFFFFFFFF;
            pPanel->AddControl(new CUIControlLabel(pPanel, &label));
        }
        // The panel's number gives its count of buttons: 7 - 6 = 1 for a plain message, 8 - 6 = 2
        // for a question, 9 - 6 = 3 for the identify choice.
        for (DWORD nPanel = 7; nPanel <= 9; nPanel++) {
            CUIPanel* pError = AddPanel(nPanel);
            AddText(pError, 3);
            for (DWORD n = 0; n < nPanel - 6; n++) {
                // These must be CTextButton, because ButtonText casts to that type without a
                // check.
                AddButton<CTextButton>(pError, n);
            }
        }
        // The popups start closed. Leaving their controls active would make a popup look open
        // before SummonPopup was called.
        for (DWORD nPanel = 3; nPanel <= 9; nPanel++) {
            manager.GetPanel(nPanel)->SetControlsActive(FALSE);
        }
    }

    // A new item in a backpack slot (the sprite owns it).
    CItem* Give(INT nSlot, const char* szName, WORD nUses, DWORD dwFlags = CItem::FLAG_IDENTIFIED)
    {
        // Frees what an earlier case left in the slot; deleting an empty slot's null pointer does
        // nothing. Any pointer a test kept to the old item is dead after this call.
        delete m_pMage->m_equipment.m_items[nSlot];
        CItem* pItem = new CItem(CResRef(szName), nUses, 0, 0, 0, dwFlags);
        m_pMage->m_equipment.m_items[nSlot] = pItem;
        return pItem;
    }
    // The null matters as much as the delete: a later Give deletes whatever the slot holds and
    // would otherwise free the item twice.
    void Empty(INT nSlot)
    {
        delete m_pMage->m_equipment.m_items[nSlot];
        m_pMage->m_equipment.m_items[nSlot] = nullptr;
    }
    // Hands the screen a list of one pressed key, the way it receives keys from its input, so the
    // handler picks the popup's or the screen's own reaction.
    void Key(BYTE nKey)
    {
        m_pInventory->m_pVirtualKeysFlags[0] = nKey;
        m_pInventory->OnKeyDown(1);
    }
    // The id of the popup on top, or 0 for none. The two cannot be confused, since popups are
    // numbered 3 to 9 and panel 0 is the side bar.
    DWORD Top()
    {
        CUIPanel* pTop = m_pInventory->GetTopPopup();
        return pTop != nullptr ? pTop->m_nID : 0;
    }
    // Valid just for controls created as CTextButton: 8 and 9 on panel 5, and the buttons of
    // panels 7 to 9. Another id would make the cast wrong, with no error to show it.
    std::string ButtonText(DWORD nPanel, DWORD nId)
    {
        return static_cast<CTextButton*>(m_pInventory->m_cUIManager.GetPanel(nPanel)->GetControl(nId))
            ->m_sShown;
    }
    BOOL ButtonEnabled(DWORD nPanel, DWORD nId)
    {
        auto* pButton
            = static_cast<CUIControlButton*>(m_pInventory->m_cUIManager.GetPanel(nPanel)->GetControl(nId));
        return pButton->GetEnabled();
    }
    // Popups stack, for example 9 over 5, so one Cancel is not enough. The loop ends because each
    // Cancel takes a popup off; a handler that refused to close would keep it running.
    void CloseAll()
    {
        while (m_pInventory->GetTopPopup() != nullptr) {
            m_pInventory->OnCancelButtonClick();
        }
    }
    // The queued messages of one type, in queue order. They stay in the queue and belong to it, so
    // a test that counts a single case has to call ClearMessages before that case.
    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (CMessage* pMessage : m_fx.Messages()) {
            if (T* p = dynamic_cast<T*>(pMessage)) {
                a.push_back(p);
            }
        }
        return a;
    }

    // The mage in an outdoor area, and this machine a client of a session (a rest is then the
    // request to the host, which the network double keeps).
    void PrepareRest()
    {
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_resRef = CResRef("ZZREST");
        m_pArea->m_header.m_areaType = 0x01;
        ShowArea(*m_pGame, m_pArea.get());
        // The link is needed in both directions: ShowArea tells the game about the area, and this
        // tells the mage where it stands.
        m_pMage->m_pArea = m_pArea.get();
        m_pMage->m_pos = CPoint(100, 100);
        // Installed here and not in SetUp, so the other tests run without a session. Client()
        // makes this machine player 2, beside the host.
        m_pNet = std::make_unique<CSessionNetworkDouble>();
        m_pNet->Install();
        m_pNet->Client(1, 2, "Ana", 0, 1, "Host");
    }
    // Counts the rest requests among the sends kept by the double. A request is known by its
    // second and third bytes, 'r' and 'R'; the size is tested first so that a shorter message is
    // not read past its end.
    int Rests()
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'r' && send.message[2] == 'R' ? 1 : 0;
        }
        return n;
    }

    // Declared first and therefore destroyed last, after the area, the screens and the network
    // double that work with its game.
    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenInventory> m_pInventory;
    // Null until PrepareRest runs, which is how TearDown knows whether there is an area to unhook.
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<CSessionNetworkDouble> m_pNet;
    CGameSprite* m_pMage = nullptr;
};

// Resting from the inventory: asked first with "Over Confirm Everything" (Return rests, Escape
// not), at once without it; refused with the game's reason in the one-button popup.
TEST_F(CScreenInventoryPopupsTest, RestIsAskedDoneAtOnceOrRefused)
{
    // Tried before PrepareRest on purpose: without an area the game refuses, whatever the confirm
    // option says.
    m_pInventory->OnRestButtonClick();
    EXPECT_EQ(Top(), 7u) << "nobody in an area: refused";
    EXPECT_EQ(ButtonText(7, 0), "#11973");
    m_pInventory->OnDoneButtonClick();
    EXPECT_EQ(Top(), 0u);

    PrepareRest();
    struct SCase {
        const char* szName;
        BYTE bConfirm;
        BYTE nKey; // 0: no key
        int nRests;
    };
    const SCase aCases[] = {
        { "Return on the question rests", 1, VK_RETURN, 1 },
        { "Escape on the question does not", 1, VK_ESCAPE, 0 },
        { "without the question at once", 0, 0, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Each case counts its own requests, so those of the case before are dropped.
        m_pNet->m_aSends.clear();
        m_pApp->m_bConfirmQuestions = c.bConfirm;
        m_pInventory->OnRestButtonClick();
        if (c.bConfirm) {
            ASSERT_EQ(Top(), 8u);
            EXPECT_EQ(ButtonText(8, 0), "#17199");
            EXPECT_EQ(ButtonText(8, 1), "#13727");
            // The question alone must send nothing; the request may go out after the answer.
            EXPECT_EQ(Rests(), 0);
            // Without the question there is no popup to answer, so the key is sent in this branch
            // alone.
            Key(c.nKey);
        }
        EXPECT_EQ(Top(), 0u);
        EXPECT_EQ(Rests(), c.nRests);
    }
}

// Done and Cancel by popup: the colour (overridden or not), the split amount's steps and bounds,
// Done with 0, the description and Cancel.
TEST_F(CScreenInventoryPopupsTest, DoneAndCancelByPopup)
{
    // The colour grid: the current colour is selected; Done stores the pick and sends it.
    for (BOOL bOverridden : { FALSE, TRUE }) {
        SCOPED_TRACE(bOverridden ? "an effect overrides range 2" : "range 2 free");
        m_fx.ClearMessages();
        // Drops what effects left on the colours, so that the added range is the sole difference
        // between the two rounds.
        m_pMage->GetActiveStats()->m_colorRanges.ClearAll();
        if (bOverridden) {
            m_pMage->GetActiveStats()->m_colorRanges.AddRange(2, 99);
        }
        m_pMage->m_baseStats.m_colors[2] = 37;
        m_pInventory->m_nColorIndex = 2;
        // Summoning the grid reads the range chosen above and takes the mage's colour as the first
        // choice, so both must be set beforehand.
        m_pInventory->SummonPopup(3);
        EXPECT_EQ(m_pInventory->m_nColorChoice, 37);
        auto* pGrid = m_pInventory->m_cUIManager.GetPanel(3);
        // The grid's first button stands for colour 36, so 37 is button 1, and button 0 must stay
        // unselected.
        EXPECT_TRUE(static_cast<CUIControlButton3State*>(pGrid->GetControl(1))->GetSelected());
        EXPECT_FALSE(static_cast<CUIControlButton3State*>(pGrid->GetControl(0))->GetSelected());
        // The choice is set directly because a click on a grid button would confirm it at once,
        // and Done would then have nothing to do.
        m_pInventory->m_nColorChoice = 21;
        m_pInventory->OnDoneButtonClick();
        EXPECT_EQ(Top(), 0u);
        EXPECT_EQ(m_pMage->m_baseStats.m_colors[2], 21);
        const auto aColors = Sent<CMessageSetColors>();
        ASSERT_EQ(aColors.size(), 1u);
        EXPECT_EQ(aColors[0]->m_colors[2], 21);
        // The base colour is stored in both rounds, but the message asks to apply it just when no
        // effect covers the range.
        EXPECT_EQ(aColors[0]->m_bApply, bOverridden ? 0 : 1);
    }
    m_pMage->GetActiveStats()->m_colorRanges.ClearAll();

    // The split amount: + stops at the count, - at 1 (numeric pad keys with the popup on top).
    Give(18, "DMARROW", 5);
    // The slot and the starting amount go in before the popup, which shows them as it opens.
    m_pInventory->m_nPopupSlot = C_ARROWS;
    m_pInventory->m_nQuantity = 1;
    m_pInventory->SummonPopup(4);
    struct SStep {
        BYTE nKey;
        int nTimes;
        int nQuantity;
    };
    // The steps build on each other: 1 + 2 = 3, then nine more would make 12 but stop at the
    // stack's 5, then nine down stop at 1.
    for (const SStep& s : { SStep { VK_ADD, 2, 3 }, SStep { VK_ADD, 9, 5 }, SStep { VK_SUBTRACT, 9, 1 } }) {
        for (int n = 0; n < s.nTimes; n++) {
            Key(s.nKey);
        }
        EXPECT_EQ(m_pInventory->m_nQuantity, s.nQuantity);
    }
    // Done with 0 only closes: the stack stays where it is.
    m_pInventory->m_nQuantity = 0;
    // An amount of 0 cannot be reached with the keys, so it was set by hand. Nothing may be put on
    // the cursor and the stack must keep all 5.
    m_pInventory->OnDoneButtonClick();
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
    ASSERT_NE(m_pMage->m_equipment.m_items[18], nullptr);
    EXPECT_EQ(m_pMage->m_equipment.m_items[18]->GetUsageCount(0), 5);

    // Cancel on the description forgets the slot; Escape closes without leaving the screen.
    m_pInventory->m_nPopupSlot = C_ARROWS;
    m_pInventory->SummonPopup(5);
    EXPECT_EQ(Top(), 5u);
    // The description is the top popup, so Escape acts as its Cancel; -1 in m_nPopupSlot means no
    // slot.
    Key(VK_ESCAPE);
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(m_pInventory->m_nPopupSlot, -1);
}

// The identify choice: the spell button needs SPWI110 memorised, the item button a MISC3P with
// charges or an SCRL75, both an unidentified item; the third always closes. The item button
// takes the MISC3P first, the SCRL75 without it, nothing when the item went.
TEST_F(CScreenInventoryPopupsTest, IdentifyChoiceButtonsAndTheItemTaken)
{
    struct SCase {
        const char* szName;
        BOOL bIdentified;
        BOOL bSpell;
        int nPotionCharges; // -1: no MISC3P
        BOOL bScroll;
        BOOL bSpellButton;
        BOOL bItemButton;
        int nPotionAfter; // charges after the item button (-1: none)
        int nScrollAfter;
    };
    const SCase aCases[] = {
        { "nothing to identify with", FALSE, FALSE, -1, FALSE, FALSE, FALSE, -1, -1 },
        { "the spell", FALSE, TRUE, -1, FALSE, TRUE, FALSE, -1, -1 },
        { "the potion preferred", FALSE, FALSE, 2, TRUE, FALSE, TRUE, 1, 3 },
        { "an empty potion gives way to the scroll", FALSE, FALSE, 0, TRUE, FALSE, TRUE, 0, 2 },
        { "identified already", TRUE, TRUE, 2, TRUE, FALSE, FALSE, 2, 3 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Cases without a usable item leave popups 9 and 5 open. They are closed before Give
        // deletes the ring they were opened for.
        CloseAll();
        CItem* pRing = Give(19, "DMRING", 0, c.bIdentified ? CItem::FLAG_IDENTIFIED : 0);
        Empty(20);
        Empty(21);
        if (c.nPotionCharges >= 0) {
            Give(20, "MISC3P", static_cast<WORD>(c.nPotionCharges));
        }
        if (c.bScroll) {
            Give(21, "SCRL75", 3);
        }
        // The lists hold plain pointers, so each spell is deleted as it is taken out. One left
        // from an earlier case would enable the spell button in the next.
        for (CPtrList& list : m_pMage->m_memorizedSpellsMage) {
            while (!list.IsEmpty()) {
                delete static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
            }
        }
        if (c.bSpell) {
            auto* pSpell = new CCreatureFileMemorizedSpell();
            pSpell->m_spellId = CResRef("SPWI110");
            pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
            // The list takes over the new spell; the loop above frees it when the next case
            // starts.
            m_pMage->m_memorizedSpellsMage[0].AddTail(pSpell);
        }
        m_pInventory->m_nPopupSlot = C_ITEM;
        m_pInventory->SummonPopup(5);
        // The popup's state, text and three labels (17105 to 17107) are set before it is summoned,
        // over the description of the same item.
        m_pInventory->m_nErrorState = 3;
        m_pInventory->m_strrefErrorText = 19394;
        for (INT n = 0; n < 3; n++) {
            m_pInventory->SetErrorButtonText(n, 17105 + n);
        }
        m_pInventory->SummonPopup(9);
        EXPECT_EQ(ButtonEnabled(9, 0), c.bSpellButton);
        EXPECT_EQ(ButtonEnabled(9, 1), c.bItemButton);
        EXPECT_TRUE(ButtonEnabled(9, 2));
        // Return does nothing on the three-button popup.
        Key(VK_RETURN);
        EXPECT_EQ(Top(), 9u);
        // Called even when the button is disabled. The handler itself then has to refuse: popup 9
        // stays open and no charge is spent.
        m_pInventory->OnErrorButtonClick(1);
        if (c.bItemButton) {
            // The choice closes and the description under it is on top again, now of an identified
            // item.
            EXPECT_EQ(Top(), 5u);
            EXPECT_NE(pRing->GetFlags() & CItem::FLAG_IDENTIFIED, 0u);
        } else {
            EXPECT_EQ(Top(), 9u);
        }
        CItem* pPotion = m_pMage->m_equipment.m_items[20];
        CItem* pScroll = m_pMage->m_equipment.m_items[21];
        // With both items at hand, the potion goes from 2 to 1 and the scroll keeps 3. With an
        // empty potion, the potion stays at 0 and the scroll goes from 3 to 2.
        EXPECT_EQ(pPotion != nullptr ? pPotion->GetUsageCount(0) : -1, c.nPotionAfter);
        EXPECT_EQ(pScroll != nullptr ? pScroll->GetUsageCount(0) : -1, c.nScrollAfter);
    }
    // The identify item went between the refresh and the click: nothing happens, the popup goes.
    CloseAll();
    CItem* pRing = Give(19, "DMRING", 0, 0);
    Give(20, "MISC3P", 2);
    Empty(21);
    m_pInventory->m_nPopupSlot = C_ITEM;
    m_pInventory->SummonPopup(5);
    m_pInventory->SummonPopup(9);
    // Removed after the popup was refreshed with the potion present, so its button is still
    // enabled while the item behind it is gone. IdentifyWithItem must search again and not rely on
    // what the refresh found.
    Empty(20);
    m_pInventory->IdentifyWithItem();
    EXPECT_EQ(pRing->GetFlags() & CItem::FLAG_IDENTIFIED, 0u);
    CloseAll();
}

// The description's buttons by item: labels of both buttons, and lore high enough identifying
// the item merely by opening it.
TEST_F(CScreenInventoryPopupsTest, DescriptionButtonsByItem)
{
    struct SCase {
        const char* szName;
        DWORD dwFlags;
        WORD nLore; // the mage's lore
        std::string sAbilities;
        std::string sUse;
    };
    const SCase aCases[] = {
        { "DMPOTN", CItem::FLAG_IDENTIFIED, 0, "#11960", "#19392" },
        { "gberry", CItem::FLAG_IDENTIFIED, 0, "#11960", "#10874" },
        { "DMBAG", CItem::FLAG_IDENTIFIED, 0, "#11960", "#44002" },
        { "DMBREAD", CItem::FLAG_IDENTIFIED, 0, "#11960", "#4373" },
        { "DMTALK", CItem::FLAG_IDENTIFIED, 0, "#11960", "#5000" },
        { "DMSCROL", CItem::FLAG_IDENTIFIED, 0, "#11960", "#17104" },
        { "DMRING", 0, 10, "#14133", "#17104" },
        { "DMRING", 0, 30, "#11960", "#17104" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.szName) + " lore " + std::to_string(c.nLore));
        CItem* pItem = Give(19, c.szName, 1, c.dwFlags);
        // Set before the popup opens, since opening it is what compares the lore with the item's.
        // Just the two DMRING cases depend on it; the other items are identified from the start.
        m_pMage->GetActiveStats()->m_nLore = c.nLore;
        m_pInventory->m_nPopupSlot = C_ITEM;
        m_pInventory->SummonPopup(5);
        EXPECT_EQ(ButtonText(5, 8), c.sAbilities);
        EXPECT_EQ(ButtonText(5, 9), c.sUse);
        // "#11960" is the label for an identified item and "#14133" for one that is not, so the
        // label also tells which flag to expect.
        EXPECT_EQ((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) != 0, c.sAbilities == "#11960");
        m_pInventory->OnDoneButtonClick();
        EXPECT_EQ(Top(), 0u);
    }
    // Left from the DMTALK case: the items described after it have no row in itemDial and do not
    // clear the name.
    EXPECT_EQ(m_pInventory->m_strItemDialog, CString("DMTALKD"));
}

// Copying a scroll: a spell known already disables the copy; a forced copy reports 72873 two
// ticks later and keeps the charge; a new spell is sent as the scroll's effects; a scroll with no
// use left is not lowered and copies nothing.
TEST_F(CScreenInventoryPopupsTest, ScrollCopyAndItsResult)
{
    CItem* pScroll = Give(19, "DMSCROL", 1);
    // The known spell goes in at level index 0, which fits DMLEARN's level 1.
    m_pMage->AddKnownSpellMage(CResRef("DMLEARN"), 0);
    m_pInventory->m_nPopupSlot = C_ITEM;
    m_pInventory->SummonPopup(5);
    EXPECT_FALSE(m_pInventory->IsUseButtonEnabled());
    EXPECT_FALSE(m_pInventory->m_cUIManager.GetPanel(5)->GetControl(9)->m_bActive);
    // Calls the copy directly, past the disabled button, to show that the method checks the known
    // spell itself.
    m_pInventory->CopyScrollToSpellBook();
    EXPECT_EQ(pScroll->GetUsageCount(0), 1);
    EXPECT_TRUE(Sent<CMessageAddEffect>().empty());
    // The result appears as a popup of its own, so the description is closed first and Top() can
    // show the difference.
    CloseAll();
    m_pInventory->TimerAsynchronousUpdate();
    EXPECT_EQ(Top(), 0u) << "one tick: not yet";
    m_pInventory->TimerAsynchronousUpdate();
    ASSERT_EQ(Top(), 7u);
    EXPECT_EQ(m_pInventory->m_strrefErrorText, 72873u);
    m_pInventory->OnDoneButtonClick();
    EXPECT_EQ(Top(), 0u);
    m_pInventory->TimerAsynchronousUpdate();
    EXPECT_EQ(Top(), 0u) << "the result shows once";

    // A spell not known yet: the copy is enabled and sends the learning effect.
    m_pMage->RemoveKnownSpellMage(CResRef("DMLEARN"), 0);
    m_pInventory->m_nPopupSlot = C_ITEM;
    m_pInventory->SummonPopup(5);
    EXPECT_TRUE(m_pInventory->IsUseButtonEnabled());
    // This time through the button's handler, which is the path a player takes.
    m_pInventory->OnUseButtonClick();
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(Sent<CMessageAddEffect>().size(), 1u);
    // The wait for the result has begun; -1 would mean that none is awaited.
    EXPECT_EQ(m_pInventory->m_nSpellLearnDelay, 1);

    // No use left: nothing lowered (no wrap), nothing copied, no result awaited.
    m_fx.ClearMessages();
    // Drops the wait started by the copy above, so that the -1 checked at the end speaks for the
    // empty scroll alone.
    m_pInventory->ClearSpellLearnCheck();
    m_pInventory->TimerAsynchronousUpdate();
    // Give frees the old scroll, so the pointer has to be taken anew. With a count of 0, taking
    // one off a 16-bit value would give 65535.
    pScroll = Give(19, "DMSCROL", 0);
    m_pInventory->m_nPopupSlot = C_ITEM;
    m_pInventory->CopyScrollToSpellBook();
    EXPECT_EQ(pScroll->GetUsageCount(0), 0);
    EXPECT_TRUE(Sent<CMessageAddEffect>().empty());
    EXPECT_EQ(m_pInventory->m_nSpellLearnDelay, -1);
}

// Using an item: a potion is action 34 on its slot, a talking item action 293 with its dialog.
TEST_F(CScreenInventoryPopupsTest, UseSendsTheItemsAction)
{
    struct SCase {
        const char* szName;
        SHORT nAction;
        LONG nSlot;
        const char* szDialog;
    };
    // A slot of -1 means that the action's number is not checked for that item.
    for (const SCase& c : { SCase { "DMPOTN", 34, 19, "" }, SCase { "DMTALK", 293, -1, "DMTALKD" } }) {
        SCOPED_TRACE(c.szName);
        m_fx.ClearMessages();
        Give(19, c.szName, 1);
        m_pInventory->m_nPopupSlot = C_ITEM;
        m_pInventory->SummonPopup(5);
        m_pInventory->OnUseButtonClick();
        EXPECT_EQ(Top(), 0u);
        const auto aActions = Sent<CMessageAddAction>();
        // An assertion that stops the test, because the lines after it read the first element.
        ASSERT_EQ(aActions.size(), 1u);
        EXPECT_EQ(aActions[0]->m_action.GetActionID(), c.nAction);
        if (c.nSlot >= 0) {
            // The action carries the equipment slot, 19, and not the id of the control that stands
            // for it, 31.
            EXPECT_EQ(aActions[0]->m_action.GetSpecificID(), c.nSlot);
        }
        EXPECT_EQ(aActions[0]->m_action.GetString1(), CString(c.szDialog));
    }
}

// The slot's double and right clicks: the split popup only for a stack above one, a bag's store,
// the description for an item but never for the ground.
TEST_F(CScreenInventoryPopupsTest, DoubleAndRightClicksOpenTheirPopups)
{
    CUIPanel* pMain = m_pInventory->m_cUIManager.GetPanel(2);
    auto* pSlot = static_cast<CUIControlButtonInventorySlot*>(pMain->GetControl(C_ARROWS));
    struct SCase {
        const char* szName;
        const char* szItem;
        WORD nCount;
        DWORD nPopup;
        BOOL bStore;
    };
    const SCase aCases[] = {
        { "a stack of five", "DMARROW", 5, 4, FALSE },
        { "a stack of one", "DMARROW", 1, 0, FALSE },
        { "a bag", "DMBAG", 0, 0, TRUE },
        { "a potion", "DMPOTN", 1, 0, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CloseAll();
        CTestCallLog::Clear();
        CItem* pItem = Give(18, c.szItem, c.nCount);
        // The first click of the pair took the item.
        m_pInventory->m_pTempItem = pItem;
        m_pMage->m_equipment.m_items[18] = nullptr;
        m_pInventory->m_nCursorItemControl = C_ARROWS;
        pSlot->OnLButtonDblClk(0, 0);
        // The double click first undoes the pick-up: the very same item is back in its slot before
        // a popup or store opens.
        EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
        EXPECT_EQ(m_pMage->m_equipment.m_items[18], pItem);
        EXPECT_EQ(Top(), c.nPopup);
        if (c.nPopup == 4) {
            EXPECT_EQ(m_pInventory->m_nPopupSlot, static_cast<INT>(C_ARROWS));
            // The split starts at 1, not at the whole stack.
            EXPECT_EQ(m_pInventory->m_nQuantity, 1);
        }
        // The store is recognised by the logged call; a bag opens no popup of the inventory's own.
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::StartStore").size(), c.bStore ? 1u : 0u);
    }
    // In a session another player's character's items are not described.
    CloseAll();
    // Makes the mage belong to another player: a session is open and the mage's player id, 7, is
    // not this machine's.
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    m_pApp->cNetwork.m_bSessionHosting = TRUE;
    m_pMage->m_remotePlayerId = 7;
    pSlot->OnRButtonClick(0, 0);
    EXPECT_EQ(Top(), 0u);
    // Undone before the next click, which opens the description for the same item. That shows the
    // refusal came from the session and not from the item.
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    m_pApp->cNetwork.m_bSessionHosting = FALSE;
    m_pMage->m_remotePlayerId = 0;

    CloseAll();
    pSlot->OnRButtonClick(0, 0);
    EXPECT_EQ(Top(), 5u);
    EXPECT_EQ(m_pInventory->m_nPopupSlot, static_cast<INT>(C_ARROWS));
    CloseAll();
    Empty(18);
    pSlot->OnRButtonClick(0, 0);
    EXPECT_EQ(Top(), 0u) << "an empty slot";
    static_cast<CUIControlButtonInventorySlot*>(pMain->GetControl(68))->OnRButtonClick(0, 0);
    EXPECT_EQ(Top(), 0u) << "the ground";
}

// The main thread reads the popups every frame, under the render lock as the manager's Render
// holds it, while the game loop (the test's thread) opens and answers them through the handlers.
TEST_F(CScreenInventoryPopupsTest, FramesReadThePopupsWhileTheGameLoopAnswersThem)
{
    Give(18, "DMARROW", 5);
    CUIPanel* pMain = m_pInventory->m_cUIManager.GetPanel(2);
    auto* pSlot = static_cast<CUIControlButtonInventorySlot*>(pMain->GetControl(C_ARROWS));
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    // Stands in for the drawing thread. Everything it reads from the popups is read with the
    // render lock held; the handlers on the other thread must take the same lock for their
    // changes. The values are thrown away, as the reads themselves are the point.
    std::thread render([&] {
        while (!bStop.load()) {
            {
                CSingleLock lock(&m_pInventory->m_cUIManager.m_csRender, TRUE);
                CUIPanel* pTop = m_pInventory->GetTopPopup();
                (void)(pTop != nullptr ? pTop->m_nID : 0);
                (void)m_pInventory->m_nPopupSlot;
                (void)m_pInventory->m_nErrorState;
                (void)(m_pInventory->m_pAbilityList != nullptr ? m_pInventory->m_pAbilityList->GetCount()
                                                               : 0);
                for (DWORD nPanel = 5; nPanel <= 8; nPanel++) {
                    (void)m_pInventory->m_cUIManager.GetPanel(nPanel)->m_bActive;
                }
                (void)static_cast<CTextButton*>(m_pInventory->m_cUIManager.GetPanel(5)->GetControl(9))
                    ->m_sShown;
            }
            // Counted after the lock is released, so the game loop can get in between two frames.
            nFrames++;
        }
    });
    // At least 100 rounds, and more until 20 frames were drawn, so that the two threads really
    // overlap. The limit of 1000000 ends the loop if the drawing thread gets no time. Each round
    // opens and closes the description, then gets a refused rest and closes its message, so no
    // popup is left over.
    for (int nRound = 0; nRound < 100 || (nFrames.load() < 20 && nRound < 1000000); nRound++) {
        pSlot->OnRButtonClick(0, 0);
        m_pInventory->OnCancelButtonClick();
        m_pInventory->OnRestButtonClick();
        m_pInventory->OnDoneButtonClick();
    }
    // The thread is stopped and joined before the last check, because it uses local variables and
    // the screen by reference.
    bStop = TRUE;
    render.join();
    EXPECT_EQ(Top(), 0u);
}

// Item sounds by type: the put-down item's "B" sound, else the picked-up item's "A" sound.
TEST(CScreenInventoryItemSoundTest, SoundByItemType)
{
    // A rule set alone is enough here: GetItemSound is static and needs neither a screen nor a
    // party.
    RuleSetBuilder set;
    const std::string sOverride = set.Folder() + "/hd0/override";
    struct SCase {
        WORD nType;
        const char* szAnimation;
        const char* szSound;
    };
    // The type decides the sound, except for type 2, where the animation does, in either letter
    // case. Animations without a sound of their own, such as A9 and C2, get GAM_21, like types 0
    // and 13.
    const SCase aCases[] = {
        { 1, "", "GAM_14" },
        { 2, "A2", "GAM_15" },
        { 2, "a3", "GAM_16" },
        { 2, "A4", "GAM_17" },
        { 2, "W1", "GAM_36" },
        { 2, "A9", "GAM_21" },
        { 2, "C2", "GAM_21" },
        { 3, "", "GAM_18" },
        { 4, "", "GAM_18" },
        { 6, "", "GAM_18" },
        { 5, "", "GAM_20" },
        { 31, "", "GAM_20" },
        { 7, "", "GAM_22" },
        { 8, "", "GAM_23" },
        { 9, "", "GAM_38" },
        { 10, "", "GAM_43" },
        { 11, "", "GAM_25" },
        { 37, "", "GAM_25" },
        { 12, "", "GAM_26" },
        { 14, "", "GAM_27" },
        { 15, "", "GAM_28" },
        { 16, "", "GAM_29" },
        { 17, "", "GAM_30" },
        { 18, "", "GAM_31" },
        { 19, "", "GAM_41" },
        { 20, "", "GAM_41" },
        { 21, "", "GAM_33" },
        { 25, "", "GAM_33" },
        { 22, "", "GAM_34" },
        { 23, "", "GAM_34" },
        { 26, "", "GAM_39" },
        { 29, "", "GAM_39" },
        { 35, "", "GAM_39" },
        { 27, "", "GAM_40" },
        { 30, "", "GAM_32" },
        { 32, "", "GAM_36" },
        { 33, "", "GAM_37" },
        { 34, "", "GAM_24" },
        { 0, "", "GAM_21" },
        { 13, "", "GAM_21" },
    };
    // The type and animation come from the item's file, so each case gets its own, DMSND0 to
    // DMSND39. All are written before Build, and a second loop then creates the items.
    for (size_t n = 0; n < std::size(aCases); n++) {
        SItmFile item = ItemPresets::Item("DMSND");
        item.nItemType = aCases[n].nType;
        item.sAnimation = aCases[n].szAnimation;
        ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "DMSND" + std::to_string(n), item));
    }
    // A type of its own, whose picked-up sound would be GAM_14A. It would show up in the last
    // check if the picked-up item won.
    SItmFile other = ItemPresets::Item("DMOTHER");
    other.nItemType = 1;
    ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "DMOTHER", other));
    set.Build();
    CItem picked(CResRef("DMOTHER"), 0, 0, 0, 0, 0);
    for (size_t n = 0; n < std::size(aCases); n++) {
        SCOPED_TRACE(aCases[n].szSound);
        CItem item(CResRef(("DMSND" + std::to_string(n)).c_str()), 0, 0, 0, 0, 0);
        // The first argument is the item put down and the second the one picked up; the letter at
        // the end of the sound tells which was used.
        EXPECT_EQ(CScreenInventory::GetItemSound(&item, NULL),
            CResRef((std::string(aCases[n].szSound) + "B").c_str()));
        EXPECT_EQ(CScreenInventory::GetItemSound(NULL, &item),
            CResRef((std::string(aCases[n].szSound) + "A").c_str()));
        // With both, only the put-down item's sound.
        EXPECT_EQ(CScreenInventory::GetItemSound(&item, &picked),
            CResRef((std::string(aCases[n].szSound) + "B").c_str()));
    }
    // With no item at all the result is an empty name and not the fallback sound.
    EXPECT_TRUE(CScreenInventory::GetItemSound(NULL, NULL).IsEmpty());
}

} // namespace
