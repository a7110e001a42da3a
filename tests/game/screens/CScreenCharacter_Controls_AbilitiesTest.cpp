// The record screen's level-up abilities: the abilities button opens the spell popup in its
// ability mode (not in creation mode, not without a party member), whose Done and Cancel end the
// mode; the picked abilities are given once each, never more than the popup's 24 buttons and only
// entries of the table; the sound-set list moves its highlight to the picked line.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "RecordPopupFixture.h"
#include "afx/CStringList.h"

namespace {

// The colour of the picked line.
constexpr COLORREF SELECTED_ROW = 26367;

// Builds the two popups the ability tests move between: the level-up panel with a real abilities
// button on it, and the spell panel that button opens. The sound list test uses only the screen
// and the global set up here.
class CScreenCharacterControlsAbilitiesTest : public RecordPopupFixture {
protected:
    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        // The global only borrows the screen that m_pScreen owns, so TearDown sets it back to null
        // before the base fixture is torn down.
        g_pTavrelTessel->m_pEngineCharacter = m_pScreen.get();
        m_pLevelUp = Panel(CScreenCharacter::PANEL_LEVELUP);
        const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(126);
        m_pAbilities = new CUIControlButtonCharacterLevelUpAbilities(m_pLevelUp, &record);
        m_pLevelUp->AddControl(m_pAbilities);
        m_pSpells = Panel(CScreenCharacter::PANEL_SPELLS);
        // Only control 29 is added to the spell panel here. The 24 choice buttons are not, so the
        // tests write picks straight into the screen's fields.
        Button(m_pSpells, 29);
    }

    void TearDown() override
    {
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        RecordPopupFixture::TearDown();
    }

    // The ability table of the level, one entry a name.
    void Table(const std::vector<const char*>& aNames)
    {
        // Called once a case, so the previous case's table goes first: DeleteAll empties the list,
        // then the list itself is deleted.
        if (m_pScreen->m_pAbilities != nullptr) {
            m_pScreen->m_pAbilities->DeleteAll();
            delete m_pScreen->m_pAbilities;
            m_pScreen->m_pAbilities = nullptr;
        }
        // No names means a null table, not an empty list. The grant test ends with such a case,
        // which also leaves no table behind for TearDown.
        if (aNames.empty()) {
            return;
        }
        m_pScreen->m_pAbilities = new CLevelUpAbilityList;
        for (const char* szName : aNames) {
            auto* pEntry = new CLevelUpAbilityEntry;
            pEntry->m_sLabel = szName;
            m_pScreen->m_pAbilities->Add(pEntry);
        }
    }

    CUIPanel* m_pLevelUp = nullptr;
    CUIPanel* m_pSpells = nullptr;
    CUIControlButtonCharacterLevelUpAbilities* m_pAbilities = nullptr;
};

TEST_F(CScreenCharacterControlsAbilitiesTest, TheButtonOpensTheAbilityChoiceOutsideCreationMode)
{
    struct SClick {
        const char* szCase;
        BOOL bCreationMode;
        LONG nSelected;
        BOOL bOpens;
    };
    const SClick aCases[] = {
        { "a party member levelling up", FALSE, 0, TRUE },
        { "creation mode: inert", TRUE, 0, FALSE },
        { "no member at the selected portrait", FALSE, 4, FALSE },
    };
    for (const SClick& c : aCases) {
        SCOPED_TRACE(c.szCase);
        OnTop(m_pLevelUp);
        m_pScreen->m_bCreationMode = c.bCreationMode;
        m_pScreen->m_nSelectedCharacter = c.nSelected;
        // The first case leaves the mode at 1; without this reset the inert clicks after it would
        // be compared with that old value.
        m_pScreen->m_nSpellPanelMode = 0;
        m_pAbilities->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pScreen->GetTopPopup(), c.bOpens ? m_pSpells : m_pLevelUp);
        EXPECT_EQ(m_pScreen->m_nSpellPanelMode, c.bOpens ? 1 : 0);
    }
    // The last case left portrait 4 selected, where the button does nothing, so the clicks below
    // need member 0 back.
    m_pScreen->m_bCreationMode = FALSE;
    m_pScreen->m_nSelectedCharacter = 0;

    // Cancel or Done of the ability choice end the mode.
    for (BOOL bDone : { FALSE, TRUE }) {
        SCOPED_TRACE(bDone ? "Done" : "Cancel");
        OnTop(m_pLevelUp);
        m_pAbilities->OnLButtonClick(0, 0);
        // Stops here if the popup did not open, since Done and Cancel would then be tried on the
        // wrong one.
        ASSERT_EQ(m_pScreen->GetTopPopup(), m_pSpells);
        ASSERT_EQ(m_pScreen->m_nSpellPanelMode, 1);
        if (bDone) {
            m_pScreen->OnDoneButtonClick();
        } else {
            m_pScreen->OnCancelButtonClick();
        }
        EXPECT_EQ(m_pScreen->m_nSpellPanelMode, 0);
        EXPECT_EQ(m_pScreen->GetTopPopup(), m_pLevelUp);
    }
}

TEST_F(CScreenCharacterControlsAbilitiesTest, ThePickedAbilitiesAreGivenWithinTheTableAndTheButtons)
{
    struct SGrant {
        const char* szCase;
        std::vector<const char*> aTable;
        std::vector<BYTE> aPicks;
        INT nCount; // the pick count (the picks' own number when -1)
        INT nFirst, nSecond, nThird; // markers of ABIL1, ABIL2 and ABIL3 afterwards
    };
    // Picks are zero-based table rows: { 0, 2 } gives ABIL1 and ABIL3 one marker each and leaves
    // ABIL2 at 0. Picks are not merged, so { 0, 0 } gives ABIL1 two.
    const SGrant aCases[] = {
        { "two learned abilities", { "GA_ABIL1", "GA_ABIL2", "GA_ABIL3" }, { 0, 2 }, -1, 1, 0, 1 },
        { "one cast on the character", { "GA_ABIL1", "AP_ABIL2" }, { 1 }, -1, 0, 1, 0 },
        { "the same entry picked twice", { "GA_ABIL1" }, { 0, 0 }, -1, 2, 0, 0 },
        { "a pick past the table is skipped", { "GA_ABIL1" }, { 5, 0 }, -1, 1, 0, 0 },
        { "never more than the 24 buttons", { "GA_ABIL1" }, std::vector<BYTE>(24, 0), 30, 24, 0, 0 },
        { "no table, nothing given", {}, { 0 }, -1, 0, 0, 0 },
    };
    for (const SGrant& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // A new creature for each case keeps the markers of earlier cases out of the counts.
        CGameSprite* pSprite = m_fx.Creature();
        Table(c.aTable);
        for (size_t n = 0; n < c.aPicks.size(); n++) {
            m_pScreen->m_nSelectedAbilities[n] = c.aPicks[n];
        }
        // The count, not the array's contents, says how many picks are valid; older picks may
        // still lie behind it. With 24 picks written and a count of 30, exactly 24 must be given.
        m_pScreen->m_nSelectedAbilityInd = static_cast<BYTE>(c.nCount >= 0 ? c.nCount : c.aPicks.size());
        m_pScreen->AddChosenAbilities(pSprite);
        // The markers are looked up without the GA_ or AP_ prefix that the table's labels carry.
        EXPECT_EQ(m_pScreen->CountLearnedAbility(pSprite, CResRef("ABIL1")), c.nFirst);
        EXPECT_EQ(m_pScreen->CountLearnedAbility(pSprite, CResRef("ABIL2")), c.nSecond);
        EXPECT_EQ(m_pScreen->CountLearnedAbility(pSprite, CResRef("ABIL3")), c.nThird);
    }
}

TEST_F(CScreenCharacterControlsAbilitiesTest, TheSoundListMovesItsHighlightToThePick)
{
    CUIPanel* pSounds = Panel(CScreenCharacter::PANEL_SOUNDS);
    CHU_CONTROL_TEXTDISPLAY record = Record<CHU_CONTROL_TEXTDISPLAY>(5);
    record.rgbText = 0xC0C0C0;
    record.nScrollBarId = 0xFFFFFFFF;
    auto* pList = new CUIControlTextDisplayCharacterSoundList(pSounds, &record);
    pSounds->AddControl(pList);
    m_pScreen->m_pSounds = new CStringList(10);
    for (const char* szName : { "Default", "OURSETA", "OURSETB" }) {
        m_pScreen->m_pSounds->AddTail(CString(szName));
    }
    for (LONG nRow = 0; nRow < 3; nRow++) {
        pList->DisplayString(CString(""), m_pScreen->m_pSounds->GetAt(m_pScreen->m_pSounds->FindIndex(nRow)),
            pList->m_rgbNameColor, pList->m_rgbTextColor, nRow, FALSE);
    }
    // -1 is no line of the list, so the first pick counts as a change.
    m_pScreen->m_nSoundIndex = -1;
    OnTop(pSounds);

    struct SPick {
        const char* szCase;
        LONG nLine;
        INT nLetterBefore;
        INT nLetterAfter; // the sample letter starts again at 'a' on a new pick
    };
    const SPick aPicks[] = {
        { "a first pick", 1, 'c', 'a' },
        { "another line", 2, 'd', 'a' },
        { "the line already chosen changes nothing", 2, 'e', 'e' },
    };
    for (const SPick& p : aPicks) {
        SCOPED_TRACE(p.szCase);
        // Starting from a letter other than 'a' makes a restart visible; the repeated pick must
        // keep its 'e'.
        m_pScreen->m_nSoundLetter = p.nLetterBefore;
        pList->OnItemSelected(p.nLine);
        EXPECT_EQ(m_pScreen->m_nSoundIndex, p.nLine);
        EXPECT_EQ(m_pScreen->m_nSoundLetter, p.nLetterAfter);
        for (int nLine = 0; nLine < 3; nLine++) {
            COLORREF rgb = 0;
            ASSERT_TRUE(pList->GetItemTextColor(nLine, rgb));
            EXPECT_EQ(rgb, nLine == p.nLine ? SELECTED_ROW : pList->m_rgbTextColor)
                << "line " << nLine;
        }
    }
    // The test made this list, so it deletes it and clears the screen's pointer to it.
    delete m_pScreen->m_pSounds;
    m_pScreen->m_pSounds = nullptr;
}

} // namespace
