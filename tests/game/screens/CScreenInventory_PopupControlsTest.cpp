// The inventory's split, description and ability popups through their own controls: the typed
// amount, a stack that shrank or went, the description text with and without drop capitals, the
// unidentified notice, the kept scroll position, and the three ability buttons. One mage in the
// party; the talk table answers "#n" for entry n, and the texts a case needs are put in its
// override entries.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CButtonData.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "InventoryPopupPanels.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "win32/TestHooks.h"

namespace {

constexpr DWORD C_STACK = 30; // backpack slot 18
constexpr STRREF DESCRIPTION = 3100000;
constexpr STRREF NAME = 3100001;

class CScreenInventoryPopupControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string sOverride = m_fx.Set().Folder() + "/hd0/override";
        SItmFile arrows = ItemPresets::Item("PCARROW");
        arrows.nItemType = 5;
        arrows.nMaxStackAmount = 40;
        arrows.sInventoryIcon = "PCICON";
        arrows.sDescriptionPicture = "PCPICT";
        arrows.nIdentifiedName = NAME;
        arrows.nGenericName = NAME;
        arrows.nIdentifiedDescription = DESCRIPTION;
        arrows.nGenericDescription = DESCRIPTION;
        ASSERT_TRUE(ItemPresets::WriteFile(sOverride, "PCARROW", arrows));
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        const std::string sFolder = m_fx.Set().Folder();
        m_pApp->m_cTlkTable.m_cOverride.Create(
            CString((sFolder + "/tlk.toh").c_str()), CString((sFolder + "/tlk.tot").c_str()));
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        m_pApp->m_pActiveEngine = m_pInventory.get();
        m_pMage = m_fx.Creature();
        m_pGame->m_nCharacters = 1;
        m_pGame->m_characterPortraits[0] = m_pMage->m_id;
        m_pGame->m_characters[0] = m_pMage->m_id;
        m_panels.Build(*m_pInventory, C_STACK);
        m_pInventory->UpdateInventoryPermission();
    }

    void TearDown() override
    {
        m_pApp->m_cTlkTable.m_cOverride.Close();
        m_pApp->m_bDropCapitals = TRUE;
        m_pApp->m_bDBCSEnabled = FALSE;
        PlHookCodePage(1252);
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineInventory = NULL;
        m_pInventory.reset();
    }

    CItem* GiveStack(WORD nCount, DWORD dwFlags = CItem::FLAG_IDENTIFIED)
    {
        delete m_pMage->m_equipment.m_items[18];
        CItem* pItem = new CItem(CResRef("PCARROW"), nCount, 0, 0, 0, dwFlags);
        m_pMage->m_equipment.m_items[18] = pItem;
        return pItem;
    }
    void SetTalkText(STRREF strref, const std::string& sText)
    {
        STR_RES str;
        str.szText = sText.c_str();
        m_pApp->m_cTlkTable.m_cOverride.Add(strref, str);
    }
    std::string Label(DWORD nPanel, DWORD nId)
    {
        auto* pLabel
            = dynamic_cast<CUIControlLabel*>(m_pInventory->m_cUIManager.GetPanel(nPanel)->GetControl(nId));
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "(none)";
    }
    DWORD Top()
    {
        CUIPanel* pTop = m_pInventory->GetTopPopup();
        return pTop != nullptr ? pTop->m_nID : 0;
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenInventory> m_pInventory;
    CGameSprite* m_pMage = nullptr;
    InventoryPopupPanels m_panels;
    CUIControlButtonInventoryQuantityIcon*& m_pQuantityIcon = m_panels.m_pQuantityIcon;
    CUIControlButtonInventoryQuantityChange*& m_pMore = m_panels.m_pMore;
    CUIControlEditInventoryQuantity*& m_pEdit = m_panels.m_pEdit;
    CUIControlButtonInventoryDescriptionIcon*& m_pDescriptionIcon = m_panels.m_pDescriptionIcon;
    CUIControlButtonInventoryDescriptionPicture*& m_pPicture = m_panels.m_pPicture;
    CUIControlTextDisplay*& m_pText = m_panels.m_pText;
    CUIControlButtonInventoryAbility* (&m_pAbilities)[3] = m_panels.m_pAbilities;
    CUIControlButtonInventoryColor* (&m_pSwatches)[2] = m_panels.m_pSwatches;
    CUIControlButtonInventoryColorChoice* (&m_pGrid)[34] = m_panels.m_pGrid;
};

// A swatch opens the grid for its own range (62 range 2, 63 range 1) with the character's colour
// selected; a grid button confirms its colour into that range at once (30 is colour 66, 31 to 33
// are 21 to 23).
TEST_F(CScreenInventoryPopupControlsTest, SwatchesAndGridEditTheirRange)
{
    struct SCase {
        int nSwatch; // 0: control 62, 1: control 63
        DWORD nGridButton;
        BYTE nRange;
        BYTE nColor;
    };
    const SCase aCases[] = {
        { 0, 31, 2, 21 },
        { 1, 32, 1, 22 },
        { 0, 33, 2, 23 },
        { 1, 30, 1, 66 },
        { 0, 0, 2, 36 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "swatch " << (62 + c.nSwatch) << ", grid " << c.nGridButton);
        m_pMage->m_baseStats.m_colors[1] = 40;
        m_pMage->m_baseStats.m_colors[2] = 50;
        const BYTE nOther = c.nRange == 1 ? 2 : 1;
        const BYTE nOtherBefore = m_pMage->m_baseStats.m_colors[nOther];
        m_pSwatches[c.nSwatch]->OnLButtonClick(0, 0);
        ASSERT_EQ(Top(), 3u);
        EXPECT_EQ(m_pInventory->m_nColorIndex, c.nRange);
        // The character's colour of that range is selected in the grid (40 is button 4, 50 button 14).
        const DWORD nCurrent = c.nRange == 1 ? 4u : 14u;
        for (DWORD n = 0; n <= 33; n++) {
            EXPECT_EQ(m_pGrid[n]->GetSelected(), n == nCurrent) << n;
        }
        m_pGrid[c.nGridButton]->OnLButtonClick(0, 0);
        EXPECT_EQ(Top(), 0u) << "no separate accept";
        EXPECT_EQ(m_pMage->m_baseStats.m_colors[c.nRange], c.nColor);
        EXPECT_EQ(m_pMage->m_baseStats.m_colors[nOther], nOtherBefore);
    }
    EXPECT_EQ(m_pSwatches[0]->GetToolTipStrRef(), 12007u);
    EXPECT_EQ(m_pSwatches[1]->GetToolTipStrRef(), 12008u);
}

// The typed amount is taken only when it is a number within 1 and the stack; otherwise the amount
// stays and the field shows it again. A stack that shrank clamps the amount at the next refresh;
// a stack that went closes the popup from the +/- buttons with 10161.
TEST_F(CScreenInventoryPopupControlsTest, TypedAmountShrunkAndVanishedStacks)
{
    GiveStack(5);
    m_pInventory->m_nPopupSlot = C_STACK;
    m_pInventory->m_nQuantity = 3;
    m_pInventory->SummonPopup(4);
    ASSERT_EQ(Top(), 4u);
    EXPECT_EQ(std::string(static_cast<const char*>(m_pEdit->GetText())), "3");
    EXPECT_EQ(m_pQuantityIcon->m_icon, CResRef("PCICON"));
    struct SCase {
        const char* szText;
        int nAmount;
    };
    const SCase aCases[] = {
        { "0", 3 },
        { "-1", 3 },
        { "arrows", 3 },
        { "", 3 },
        { "6", 3 }, // more than the stack
        { "99999999999999999999", 3 }, // beyond the integer range
        { "-99999999999999999999", 3 },
        { "4", 4 },
        { " 2 more", 2 }, // the leading number, as "%d" reads it
        { "5", 5 }, // the whole stack
        { "1", 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szText);
        m_pInventory->m_nQuantity = 3;
        m_pEdit->SetText(CString(c.szText));
        m_pEdit->KillFocus();
        EXPECT_EQ(m_pInventory->m_nQuantity, c.nAmount);
        EXPECT_EQ(std::string(static_cast<const char*>(m_pEdit->GetText())), std::to_string(c.nAmount));
    }

    // The stack shrank to 2 while the popup was open.
    m_pInventory->m_nQuantity = 5;
    m_pMage->m_equipment.m_items[18]->SetUsageCount(0, 2);
    m_pInventory->UpdatePopupPanel(4);
    EXPECT_EQ(m_pInventory->m_nQuantity, 2);
    EXPECT_EQ(std::string(static_cast<const char*>(m_pEdit->GetText())), "2");

    // The stack went: + closes the popup and says so; the amount is left alone.
    delete m_pMage->m_equipment.m_items[18];
    m_pMage->m_equipment.m_items[18] = nullptr;
    m_pMore->OnLButtonPressed();
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(m_pInventory->m_nQuantity, 2);
    EXPECT_EQ(Label(2, CScreenInventory::LABEL_STATUS), "#10161");
}

// The description: picture, icon, name, the notice of an unidentified item and the text as one
// paragraph whose first character (both bytes of a double-byte one, with a double-byte code page)
// is the drop capital when the option is on.
TEST_F(CScreenInventoryPopupControlsTest, DescriptionTextNoticeAndDropCapitals)
{
    struct SCase {
        const char* szName;
        BOOL bDropCapitals;
        BOOL bDBCS;
        BOOL bIdentified;
        const char* szText;
        const char* szInitial;
        const char* szRest;
    };
    const SCase aCases[] = {
        { "drop capitals on", TRUE, FALSE, TRUE, "Sharp arrows.", "S", "harp arrows." },
        { "drop capitals off: one plain paragraph", FALSE, FALSE, TRUE, "Sharp arrows.", "",
            "Sharp arrows." },
        { "a double-byte first character", TRUE, TRUE, TRUE, "\x82\xA0xyz", "\x82\xA0", "xyz" },
        { "a lead byte without a double-byte code page", TRUE, FALSE, TRUE, "\x82\xA0xyz", "\x82",
            "\xA0xyz" },
        { "unidentified: the notice under the name", TRUE, FALSE, FALSE, "Ab", "A", "b" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pApp->m_bDropCapitals = c.bDropCapitals;
        m_pApp->m_bDBCSEnabled = c.bDBCS;
        PlHookCodePage(c.bDBCS ? 932 : 1252);
        SetTalkText(DESCRIPTION, c.szText);
        SetTalkText(NAME, "Arrows");
        CItem* pItem = GiveStack(5, c.bIdentified ? CItem::FLAG_IDENTIFIED : 0);
        m_pInventory->m_nPopupSlot = C_STACK;
        m_pInventory->SummonPopup(5);
        ASSERT_EQ(Top(), 5u);
        CString sName;
        CString sText;
        ASSERT_TRUE(m_pText->GetItemStrings(0, sName, sText));
        EXPECT_EQ(std::string(static_cast<const char*>(sName)), c.szInitial);
        EXPECT_EQ(std::string(static_cast<const char*>(sText)), c.szRest);
        EXPECT_FALSE(m_pText->GetItemStrings(1, sName, sText)) << "one paragraph";
        EXPECT_EQ(Label(5, 0x10000000), "Arrows");
        EXPECT_EQ(Label(5, 0x1000000B), c.bIdentified ? "" : "#17108");
        EXPECT_EQ(m_pDescriptionIcon->m_pItem, pItem);
        EXPECT_EQ(m_pPicture->m_picture, CResRef("PCPICT"));
        EXPECT_EQ(m_pInventory->m_pControlWheelFocus, nullptr) << "no scroll bar in this panel";
        m_pInventory->OnCancelButtonClick();
        EXPECT_EQ(Top(), 0u);
    }
}

// A refresh that does not scroll to the top keeps the text's position; one that does starts over.
TEST_F(CScreenInventoryPopupControlsTest, DescriptionRefreshKeepsOrResetsTheScroll)
{
    std::string sLong;
    for (int n = 0; n < 20; n++) {
        sLong += "line " + std::to_string(n) + "\n";
    }
    SetTalkText(DESCRIPTION, sLong);
    GiveStack(5);
    m_pInventory->m_nPopupSlot = C_STACK;
    m_pInventory->SummonPopup(5);
    ASSERT_GT(m_pText->GetLineCount(), 8);
    m_pText->ScrollDown(3);
    ASSERT_EQ(m_pText->m_nTopString, 3);
    m_pInventory->UpdateDescriptionPanel(FALSE);
    EXPECT_EQ(m_pText->m_nTopString, 3);
    m_pInventory->UpdateDescriptionPanel(TRUE);
    EXPECT_EQ(m_pText->m_nTopString, 0);
}

// An item with two abilities: the third button is empty, disabled and unlabelled; the selection
// follows a click on another ability.
TEST_F(CScreenInventoryPopupControlsTest, AbilityButtonsForTwoAbilities)
{
    GiveStack(5);
    m_pInventory->m_nPopupSlot = C_STACK;
    auto* pList = new CButtonDataList();
    for (int n = 0; n < 2; n++) {
        auto* pRecord = new CButtonData();
        pRecord->m_icon = CResRef(n == 0 ? "PCABIL0" : "PCABIL1");
        pRecord->m_name = static_cast<STRREF>(500 + n);
        pRecord->m_abilityId.m_ability = static_cast<SHORT>(n);
        pList->AddTail(pRecord);
    }
    m_pInventory->SetAbilityList(pList);
    m_pInventory->m_nSelectedAbility = 0;
    m_pInventory->UpdateAbilityPanel();
    struct SButton {
        const char* szIcon;
        BOOL bEnabled;
        BOOL bSelected;
        const char* szLabel;
    };
    auto check = [&](const SButton(&aExpected)[3]) {
        for (int n = 0; n < 3; n++) {
            SCOPED_TRACE(n);
            EXPECT_EQ(m_pAbilities[n]->m_cButtonData.m_icon, CResRef(aExpected[n].szIcon));
            EXPECT_EQ(m_pAbilities[n]->GetEnabled(), aExpected[n].bEnabled);
            if (aExpected[n].bEnabled) {
                EXPECT_EQ(m_pAbilities[n]->GetSelected(), aExpected[n].bSelected);
            }
            EXPECT_EQ(Label(6, 0x10000003 + static_cast<DWORD>(n)), aExpected[n].szLabel);
            EXPECT_EQ(m_pAbilities[n]->GetAbilityIndex(), n);
        }
    };
    check(
        { { "PCABIL0", TRUE, TRUE, "#500" }, { "PCABIL1", TRUE, FALSE, "#501" }, { "", FALSE, FALSE, "" } });
    m_pAbilities[1]->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pInventory->m_nSelectedAbility, 1);
    check(
        { { "PCABIL0", TRUE, FALSE, "#500" }, { "PCABIL1", TRUE, TRUE, "#501" }, { "", FALSE, FALSE, "" } });
    m_pInventory->SetAbilityList(NULL);
}

} // namespace
