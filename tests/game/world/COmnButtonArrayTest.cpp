// The action bar: the states and their layouts, the refresh of the buttons from the leader, the
// clicks and their orders, and the drawing's choice of pictures, frames and flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarSpellFiles.h"
#include "../area/AreaPointerFixture.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameObjectArrayTestHooks.h"
#include "COmnButtonArray.h"
#include "CUIControlButtonWorld.h"
#include "CVidOmn.h"

namespace {

using BarTypes = std::vector<INT>;

// One picture handed to the video layer.
struct SBarDrawn {
    std::string sImage;
    INT nFrame;
    INT x, y;
    DWORD dwFlags;
    INT nCount;
    BOOL bForce;
};
std::vector<SBarDrawn> s_aBarDrawn;

void BarRecordDraw(const char* szImage, INT nFrame, INT x, INT y, DWORD dwFlags, INT nCount, BOOL bForce)
{
    s_aBarDrawn.push_back({ szImage, nFrame, x, y, dwFlags, nCount, bForce });
}

class COmnButtonArrayTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        BarSpellFiles::Add(m_shell, *m_pApp);
        m_pGame->m_group.RemoveAll();
        CUIPanel* pPanel = AddPanel(*m_pWorld, COmnButtonArray::PANEL_ACTION_BAR, 0, 500, 800, 100);
        for (DWORD n = 0; n < 12; n++) {
            m_apControls.push_back(
                AddButton<CUIControlButtonWorldAction>(pPanel, n, static_cast<WORD>(n * 50), 500, 44, 44));
        }
        m_savedFormations = m_pGame->m_gameSave;
        Bar().SetState(0);
        s_aBarDrawn.clear();
    }
    void TearDown() override
    {
        COmnButtonArray::s_pfnDrawHook = nullptr;
        m_pGame->m_group.RemoveAll();
        m_pGame->m_nState = 0;
        Bar().m_nSelectedType = 100;
        Bar().SetState(0);
        for (INT k = 0; k < 5; k++) {
            m_pGame->m_gameSave.m_quickFormations[k] = m_savedFormations.m_quickFormations[k];
        }
        m_pGame->m_gameSave.m_curFormation = m_savedFormations.m_curFormation;
        m_pWorld->pVidMode = nullptr;
        AreaPointerFixture::TearDown();
    }

    COmnButtonArray& Bar() { return m_pGame->m_cButtonArray; }
    BarTypes TypesOf() { return BarTypes(Bar().m_buttonTypes, Bar().m_buttonTypes + 12); }

    // A selected creature of the class, leading the selection.
    CPointerCreature* Leader(BYTE nClass)
    {
        CPointerCreature* p = AddCreature(CRect(90, 90, 110, 110));
        p->m_typeAI.m_class = nClass;
        SetGroup({ p->GetId() });
        return p;
    }
    // n memorised priest spells "SPPR<n>" of level 1 (available).
    static void Memorise(CGameSprite* p, INT nSpells, BOOL bMage = FALSE)
    {
        for (INT i = 0; i < nSpells; i++) {
            auto* pSpell = new CCreatureFileMemorizedSpell();
            CString s;
            s.Format(bMage ? "SPWI%03d" : "SPPR%03d", i);
            pSpell->m_spellId = CResRef(s);
            pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
            (bMage ? p->m_memorizedSpellsMage : p->m_memorizedSpellsPriest)[0].AddTail(pSpell);
        }
    }
    // Forgets every memorised spell.
    static void ForgetSpells(CGameSprite* p)
    {
        auto clear = [](CPtrList* aLists, INT nLists) {
            for (INT l = 0; l < nLists; l++) {
                while (!aLists[l].IsEmpty()) {
                    delete static_cast<CCreatureFileMemorizedSpell*>(aLists[l].RemoveHead());
                }
            }
        };
        clear(p->m_memorizedSpellsPriest, CGameSprite::PRIEST_LEVELS);
        clear(p->m_memorizedSpellsMage, CGameSprite::MAGE_LEVELS);
        clear(p->m_memorizedSpellsInnate, CGameSprite::INNATE_LEVELS);
    }
    std::string IconOf(INT n) { return static_cast<const char*>(Bar().m_buttons[n].m_icon.GetResRefStr()); }

    std::vector<CUIControlButtonWorldAction*> m_apControls;
    CGameSave m_savedFormations;
};

// Class bars from the selection, the empty bar for class 210 and the unlaid-out state 19, the
// default bar for classes without one, the group bar; each is its own saved state.
TEST_F(COmnButtonArrayTest, StatesFollowTheSelectionAndLayouts)
{
    CPointerCreature* pA = Leader(19);
    const struct {
        BYTE nClass;
        INT nState;
        BarTypes types;
    } cases[] = {
        { 19, 1, { 5, 27, 28, 24, 25, 26, 3, 14, 21, 22, 23, 10 } },
        { 1, 1, { 5, 27, 28, 24, 25, 26, 3, 14, 21, 22, 23, 10 } },
        { 4, 4, { 5, 27, 28, 4, 12, 11, 100, 14, 21, 22, 23, 10 } },
        { 20, 20, { 5, 27, 28, 29, 7, 4, 11, 14, 21, 22, 23, 10 } },
        { 210, 0, BarTypes(12, 100) },
        { 0, 112, { 5, 8, 100, 24, 25, 26, 3, 14, 21, 22, 23, 10 } },
        { 25, 112, { 5, 8, 100, 24, 25, 26, 3, 14, 21, 22, 23, 10 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nClass));
        pA->m_typeAI.m_class = c.nClass;
        m_pGame->UpdateActionBar();
        EXPECT_EQ(Bar().m_nState, c.nState);
        EXPECT_EQ(Bar().m_nSavedState, c.nState);
        EXPECT_EQ(TypesOf(), c.types);
        // A class bar's reset re-applies it.
        Bar().ResetState();
        EXPECT_EQ(Bar().m_nState, c.nState);
    }
    // State 19 itself has no layout: the bar empties and both states become 0.
    Bar().SetState(19);
    EXPECT_EQ(Bar().m_nState, 0);
    EXPECT_EQ(Bar().m_nSavedState, 0);
    EXPECT_EQ(TypesOf(), BarTypes(12, 100));
    CPointerCreature* pB = AddCreature(CRect(0, 0, 10, 10));
    SetGroup({ pA->GetId(), pB->GetId() });
    m_pGame->UpdateActionBar();
    EXPECT_EQ(TypesOf(), (BarTypes { 5, 8, 15, 100, 100, 100, 100, 16, 17, 18, 19, 20 }));
    EXPECT_EQ(Bar().FindButton(15), 2);
    EXPECT_EQ(Bar().FindButton(7), 255);
}

// The choice states: 12 entries fill the bar, 13 bring the page buttons; paging through 25 spells
// stops at entries - 10; a refresh keeps the state to return to; the innate choice from the thief
// bar keeps the thieving button; the two-group spell list shows nine entries from button 2.
TEST_F(COmnButtonArrayTest, ChoiceStatesPageAndReturn)
{
    CPointerCreature* pA = Leader(3);
    Bar().SetState(3);
    const struct {
        INT nSpells;
        BarTypes types;
    } lists[] = {
        { 12, { 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42 } },
        { 13, { 43, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 44 } },
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.nSpells);
        ForgetSpells(pA);
        Memorise(pA, c.nSpells);
        Bar().SetState(3);
        Bar().SetState(COmnButtonArray::STATE_SPELL_CHOICE);
        EXPECT_EQ(TypesOf(), c.types);
        EXPECT_EQ(Bar().m_nSavedState, 3);
        EXPECT_EQ(IconOf(c.nSpells > 12 ? 1 : 0), "SPPR000");
    }
    // Paging through 25: 10-19, then 15-24, then nothing more.
    ForgetSpells(pA);
    Memorise(pA, 25);
    Bar().SetState(3);
    Bar().SetState(COmnButtonArray::STATE_SPELL_CHOICE);
    for (INT nExpected : { 10, 15, 15 }) {
        EXPECT_TRUE(Bar().OnLButtonPressed(11));
        EXPECT_EQ(Bar().m_nFirstEntry, nExpected);
        EXPECT_EQ(IconOf(1), "SPPR0" + std::to_string(nExpected));
    }
    EXPECT_TRUE(Bar().OnLButtonPressed(0));
    EXPECT_EQ(Bar().m_nFirstEntry, 5);
    // A refresh rebuilds the list and still returns to the class bar after the choice.
    Bar().RefreshState();
    EXPECT_EQ(Bar().m_nState, COmnButtonArray::STATE_SPELL_CHOICE);
    EXPECT_EQ(Bar().m_nSavedState, 3);
    CTestCallLog::Clear();
    EXPECT_TRUE(Bar().OnLButtonPressed(3));
    // The spell's button is the creature's current button.
    EXPECT_EQ(pA->m_currentButton.m_abilityId.m_spellResRef, CResRef("SPPR002"));
    EXPECT_EQ(Bar().m_nState, 3);
    EXPECT_EQ(Bar().m_pChoiceList, nullptr);

    // The innate choice entered from the thief-cleric bar (15) keeps thieving in front.
    ForgetSpells(pA);
    for (INT i = 0; i < 13; i++) {
        auto* pSpell = new CCreatureFileMemorizedSpell();
        CString s;
        s.Format("SPIN%03d", i);
        pSpell->m_spellId = CResRef(s);
        pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        pA->m_memorizedSpellsInnate[0].AddTail(pSpell);
    }
    Bar().SetState(15);
    Bar().SetState(COmnButtonArray::STATE_INNATE_CHOICE);
    EXPECT_EQ(TypesOf(), (BarTypes { 12, 43, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44 }));
    EXPECT_EQ(IconOf(2), "SPIN000");

    // Two groups (a cleric-mage whose class parts are equal): 20 spells, nine at a time from
    // button 2 behind the page and group-jump buttons; 67 jumps to the second group.
    ForgetSpells(pA);
    pA->m_typeAI.m_class = 14;
    Memorise(pA, 12);
    Memorise(pA, 8, TRUE);
    Bar().SetState(14);
    EXPECT_TRUE(Bar().OnLButtonPressed(6)); // cast spell
    EXPECT_EQ(Bar().m_nState, COmnButtonArray::STATE_SPELL_CHOICE_GROUPS);
    EXPECT_EQ(TypesOf(), (BarTypes { 43, 67, 31, 32, 33, 34, 35, 36, 37, 38, 39, 44 }));
    EXPECT_EQ(Bar().m_nSecondGroupStart, 12);
    EXPECT_EQ(IconOf(2), "SPPR000");
    EXPECT_EQ(IconOf(10), "SPPR008");
    EXPECT_TRUE(Bar().OnLButtonPressed(1));
    EXPECT_EQ(Bar().m_nFirstEntry, 11); // entries - 9 is below the second group's start
    EXPECT_EQ(Bar().m_buttonTypes[1], 69);
    EXPECT_TRUE(Bar().OnLButtonPressed(1));
    EXPECT_EQ(Bar().m_nFirstEntry, 0);
    EXPECT_EQ(Bar().m_buttonTypes[1], 67);
}

// A quick spell's first tooltip key is the first key-map entry (48 on) named by its spell, none
// for a name no entry has or an empty slot; the second is 33 + the slot. Refreshed again with other
// spells, the keys follow.
TEST_F(COmnButtonArrayTest, QuickSpellKeysAreTheirSpellsKeyMapEntries)
{
    // The entry index of a spell name, as the key map's file names its entries.
    const auto EntryOf = [](const char* szSpell) {
        for (SHORT n = 48; n < COMNGAME_KEYMAP_SIZE; n++) {
            const char* szSection = nullptr;
            const char* szKey = nullptr;
            COmnGame::GetKeymapEntryName(n, szSection, szKey);
            if (szKey != nullptr && CResRef(szKey) == CResRef(szSpell)) {
                return static_cast<SHORT>(n);
            }
        }
        return static_cast<SHORT>(-1);
    };
    ASSERT_EQ(EntryOf("SPPR101"), 48);
    ASSERT_GT(EntryOf("SPWI101"), 48);
    ASSERT_EQ(EntryOf("SPWI000"), -1);
    CPointerCreature* pA = Leader(1);
    Memorise(pA, 1, TRUE); // a spell to cast: the quick spells are not disabled
    Bar().SetState(1); // the bar with the three quick spells
    const struct {
        const char* aSpells[3];
    } rounds[] = { { { "SPPR101", "SPWI101", "SPWI000" } }, { { "", "sppr101", "SPWI101" } } };
    for (const auto& r : rounds) {
        for (INT k = 0; k < 3; k++) {
            pA->m_quickSpells[k].m_abilityId.m_spellResRef = CResRef(r.aSpells[k]);
            pA->m_quickSpells[k].m_icon = CResRef(r.aSpells[k]);
        }
        Bar().UpdateButtons();
        for (INT k = 0; k < 3; k++) {
            SCOPED_TRACE(r.aSpells[k]);
            const INT n = Bar().FindButton(COmnButtonArray::TYPE_QUICK_SPELL + k);
            ASSERT_NE(n, 255);
            const SHORT nEntry = r.aSpells[k][0] == '\0' ? -1 : EntryOf(r.aSpells[k]);
            EXPECT_EQ(m_apControls[n]->m_nToolTipKey1, nEntry);
            EXPECT_EQ(m_apControls[n]->m_nToolTipKey2, 33 + k);
            EXPECT_EQ(IconOf(n), r.aSpells[k][0] == '\0' ? "STONSPEL" : std::string(CResRef(r.aSpells[k]).GetResRefStr()));
        }
    }
}

// The refresh: empty quick slots show their stones and default tooltips, the fist counts once,
// formations show their icons (a saved value out of range shows the empty stone), the disable
// effect's slots disable buttons only with a leader, the stealth wait disables stealth.
TEST_F(COmnButtonArrayTest, RefreshShowsSlotsCountsAndDisabledButtons)
{
    CPointerCreature* pA = Leader(2); // fighter: 5, 27, 28, 29, 30, 7, 100, 14, 21, 22, 23, 10
    pA->m_quickWeapons[0].m_icon = CResRef("FIST");
    pA->m_quickWeapons[0].m_abilityId.m_slot = 10;
    pA->m_quickWeapons[0].m_abilityId.m_ability = 1;
    pA->m_quickWeapons[1].m_icon = CResRef("FIST");
    pA->m_quickWeapons[1].m_abilityId.m_slot = 10;
    pA->m_quickWeapons[1].m_abilityId.m_ability = 1;
    pA->m_quickItems[1].m_icon = CResRef("POTN");
    pA->m_quickItems[1].m_name = 777;
    pA->m_quickItems[1].m_count = 3;
    pA->m_nLastSelectedWeapon = 10;
    pA->m_nLastSelectedWeaponAbility = 1;
    m_pGame->UpdateActionBar();
    EXPECT_EQ(IconOf(1), "FIST");
    EXPECT_EQ(IconOf(2), "STONWEAP");
    EXPECT_TRUE(Bar().m_buttons[1].m_bInUse);
    EXPECT_FALSE(Bar().m_buttons[2].m_bInUse);
    EXPECT_EQ(IconOf(8), "STONITEM");
    EXPECT_EQ(m_apControls[8]->m_nToolTipStrRef, 4937u);
    EXPECT_EQ(m_apControls[8]->m_nToolTipKey1, 40);
    EXPECT_EQ(std::string(static_cast<const char*>(m_apControls[8]->m_sToolTipText)), "F9");
    EXPECT_EQ(IconOf(9), "POTN");
    EXPECT_EQ(Bar().m_buttons[9].m_nCount, 3);
    EXPECT_EQ(m_apControls[9]->m_nToolTipStrRef, 777u);
    // An aimed quick-weapon attack lights the weapon in use only.
    Bar().m_nSelectedType = 28;
    Bar().UpdateButtons();
    EXPECT_TRUE(Bar().m_buttons[1].m_bSelected);
    EXPECT_FALSE(Bar().m_buttons[2].m_bSelected);
    // A slot without a picture shows the empty stone and is lit like any other when it holds the
    // weapon in use (only a repeated fist is never in use).
    pA->m_quickWeapons[0].m_icon = CResRef();
    pA->m_quickWeapons[1].m_abilityId.m_slot = 11;
    Bar().m_nSelectedType = 27;
    Bar().UpdateButtons();
    EXPECT_EQ(IconOf(1), "STONWEAP");
    EXPECT_TRUE(Bar().m_buttons[1].m_bInUse);
    EXPECT_TRUE(Bar().m_buttons[1].m_bSelected);
    EXPECT_EQ(IconOf(2), "FIST");
    EXPECT_FALSE(Bar().m_buttons[2].m_bInUse);
    // The leader is taken for each button that reads it and given back before the next: one share
    // per button but the empty one (type 100, button 6) at least.
    GameObjectArrayCountCalls(m_pGame->m_cObjectArray);
    Bar().UpdateButtons();
    EXPECT_GE(GameObjectArrayGetShareCalls(m_pGame->m_cObjectArray), 11);
    GameObjectArrayResetTestHooks(m_pGame->m_cObjectArray);
    Bar().m_nSelectedType = 100;

    // The disable effect's slot 2 (cast spell) on a mage with spells; the stealth wait.
    pA->m_typeAI.m_class = 13; // mage-thief: 5, 27, 28, 4, 12, 11, 3, ...
    Memorise(pA, 2);
    pA->GetActiveStats()->m_disabledButtons[2] = 1;
    pA->m_nStealthWaitTicks = 90;
    m_pGame->UpdateActionBar();
    EXPECT_TRUE(Bar().m_buttons[6].m_bDisabled);
    EXPECT_TRUE(Bar().m_buttons[5].m_bDisabled);
    pA->GetActiveStats()->m_disabledButtons[2] = 0;
    pA->m_nStealthWaitTicks = 0;
    Bar().RefreshState();
    EXPECT_FALSE(Bar().m_buttons[6].m_bDisabled);
    EXPECT_FALSE(Bar().m_buttons[5].m_bDisabled);

    // Formations in the group bar: 11 is "FORMB", -1 the stone, 300 (a saved game's) the stone.
    CPointerCreature* pB = AddCreature(CRect(0, 0, 10, 10));
    SetGroup({ pA->GetId(), pB->GetId() });
    const struct {
        WORD nFormation;
        const char* szIcon;
    } forms[] = { { 11, "FORMB" }, { 10, "FORMA" }, { 3, "FORM3" }, { 0xFFFF, "STONFORM" }, { 300, "STONFORM" } };
    for (const auto& f : forms) {
        m_pGame->m_gameSave.m_quickFormations[0] = f.nFormation;
        m_pGame->UpdateActionBar();
        EXPECT_EQ(IconOf(7), f.szIcon);
    }
    // Without a selection nothing is disabled by effects.
    m_pGame->m_group.RemoveAll();
    EXPECT_TRUE(Bar().IsButtonTypeUsable(3));
}

// Every action-icon type shows its own "GUIBTACT" frames, tooltip and key, a type of no role
// shows nothing (the bar without a selection, types put on the buttons directly).
TEST_F(COmnButtonArrayTest, EachActionTypeShowsItsFramesTooltipAndKey)
{
    const struct {
        INT nType;
        BOOL bVisible;
        INT nFrame;
        INT nSelectedFrame;
        STRREF strTip;
        SHORT nKey;
    } cases[] = {
        { 2, TRUE, 22, 24, 4918, 11 },
        { 3, TRUE, 12, 52, 4688, 12 },
        { 4, TRUE, 34, 36, 4927, 17 },
        { 5, TRUE, 4, 6, 4933, 14 },
        { 7, TRUE, 0, 2, 15925, -1 },
        { 8, TRUE, 14, 16, 4666, 19 },
        { 10, TRUE, 38, 54, 4954, 20 },
        { 11, TRUE, 30, 32, 4968, 16 },
        { 12, TRUE, 26, 28, 4971, 15 },
        { 13, TRUE, 8, 10, 4974, 10 },
        { 14, TRUE, 18, 56, 4978, 13 },
        { 15, TRUE, 58, 58, 15924, 18 },
        { 43, TRUE, 64, 64, static_cast<STRREF>(-1), -1 },
        { 44, TRUE, 66, 66, static_cast<STRREF>(-1), -1 },
        { 67, TRUE, 68, 68, 63206, -1 },
        { 69, TRUE, 70, 70, 63205, -1 },
        { 0, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 1, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 6, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 9, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 45, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 68, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { 70, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
        { -1, FALSE, -1, -1, static_cast<STRREF>(-1), -1 },
    };
    const INT nCases = static_cast<INT>(sizeof(cases) / sizeof(cases[0]));
    for (INT nFirst = 0; nFirst < nCases; nFirst += COmnButtonArray::BUTTON_COUNT) {
        for (INT n = 0; n < COmnButtonArray::BUTTON_COUNT; n++) {
            Bar().m_buttonTypes[n]
                = nFirst + n < nCases ? cases[nFirst + n].nType : COmnButtonArray::TYPE_NONE;
        }
        Bar().UpdateButtons();
        for (INT n = 0; n < COmnButtonArray::BUTTON_COUNT && nFirst + n < nCases; n++) {
            const auto& c = cases[nFirst + n];
            SCOPED_TRACE(c.nType);
            const CActionButton& button = Bar().m_buttons[n];
            EXPECT_EQ(button.m_bVisible, c.bVisible);
            EXPECT_EQ(button.m_bActionFrames, c.bVisible);
            EXPECT_EQ(button.m_nFrame, c.nFrame);
            EXPECT_EQ(button.m_nSelectedFrame, c.nSelectedFrame);
            EXPECT_EQ(m_apControls[n]->m_nToolTipStrRef, c.strTip);
            if (c.bVisible) {
                EXPECT_EQ(m_apControls[n]->m_nToolTipKey1, c.nKey);
                EXPECT_EQ(m_apControls[n]->m_nToolTipKey2, -1);
                const std::string sKey = "F" + std::to_string(n + 1);
                EXPECT_EQ(std::string(static_cast<const char*>(m_apControls[n]->m_sToolTipText)), sKey);
            }
        }
    }
}

// Clicks: out of range; talk twice; a bard's and a thief's thieving; a quick spell without copies;
// a right click on a single-ability weapon; an item ability without charges clears the slot.
TEST_F(COmnButtonArrayTest, ClicksGiveOrders)
{
    CPointerCreature* pA = Leader(5); // bard: 5, 27, 28, 2, 12, 24, 3, 14, 21, 22, 23, 10
    m_pGame->UpdateActionBar();
    EXPECT_FALSE(Bar().OnLButtonPressed(12));
    EXPECT_FALSE(Bar().OnLButtonPressed(-1));
    EXPECT_FALSE(Bar().OnRButtonPressed(12));

    EXPECT_TRUE(Bar().OnLButtonPressed(0));
    EXPECT_EQ(m_pGame->m_nState, 2);
    EXPECT_EQ(m_pGame->m_nActionButtonMode, 18);
    EXPECT_TRUE(Bar().m_buttons[0].m_bSelected);
    EXPECT_TRUE(Bar().OnLButtonPressed(0));
    EXPECT_EQ(m_pGame->m_nState, 0);
    EXPECT_FALSE(Bar().m_buttons[0].m_bSelected);

    const struct {
        BYTE nClass;
        INT nButton;
        BYTE nCode;
    } thieves[] = { { 5, 4, 40 }, { 4, 4, 36 } };
    for (const auto& t : thieves) {
        pA->m_typeAI.m_class = t.nClass;
        m_pGame->UpdateActionBar();
        EXPECT_TRUE(Bar().OnLButtonPressed(t.nButton));
        EXPECT_EQ(m_pGame->m_nState, 2);
        EXPECT_EQ(m_pGame->m_nActionButtonMode, t.nCode);
        EXPECT_EQ(Bar().m_nSelectedType, 12);
        EXPECT_TRUE(Bar().OnLButtonPressed(t.nButton));
        EXPECT_EQ(m_pGame->m_nState, 0);
        EXPECT_EQ(Bar().m_nSelectedType, 100);
    }

    // A quick spell of count 0: lit, then cleared, no use.
    pA->m_typeAI.m_class = 5;
    Memorise(pA, 1);
    pA->m_quickSpells[0].m_icon = CResRef("SPPR000");
    pA->m_quickSpells[0].m_count = 0;
    m_pGame->UpdateActionBar();
    CTestCallLog::Clear();
    EXPECT_TRUE(Bar().OnLButtonPressed(5));
    EXPECT_EQ(Bar().m_nSelectedType, 100);
    EXPECT_NE(pA->m_currentButton.m_icon, CResRef("SPPR000"));
    // With a copy the spell is used.
    pA->m_quickSpells[0].m_count = 1;
    Bar().RefreshState();
    EXPECT_TRUE(Bar().OnLButtonPressed(5));
    EXPECT_EQ(pA->m_currentButton.m_icon, CResRef("SPPR000"));

    // A right click on a quick weapon holding a single ability refreshes only.
    Bar().OnRButtonPressed(1);
    EXPECT_EQ(Bar().m_nState, 5);

    // State 104 with an entry without charges and without the show-count byte clears the slot.
    pA->m_quickItems[0].m_icon = CResRef("POTN");
    auto* pList = new CButtonDataList();
    auto* pEntry = new CButtonData();
    pEntry->m_icon = CResRef("WAND");
    pEntry->m_bUsableWithoutCount = 0;
    pList->AddTail(pEntry);
    Bar().m_nChoiceSlot = 0;
    Bar().m_nSavedState = 5;
    Bar().m_nState = COmnButtonArray::STATE_QUICK_ITEM_CHOICE;
    Bar().m_buttonTypes[0] = 31;
    Bar().m_pChoiceList = pList;
    EXPECT_TRUE(Bar().OnLButtonPressed(0));
    EXPECT_TRUE(pA->m_quickItems[0].m_icon.IsEmpty());
    EXPECT_EQ(pA->m_quickItems[0].m_abilityId.m_slot, -1);
    EXPECT_EQ(Bar().m_nState, 5);
}

// Drawing: a lit quick spell with no copies shows 0, the empty slot no number; a quick weapon in
// use shows the highlight unless its attack is aimed; the icon moves 2 (4 at double size) when
// pressed; a disabled action button is tinted.
TEST_F(COmnButtonArrayTest, DrawingChoosesFramesIconsAndFlags)
{
    CVidOmn mode;
    m_pWorld->pVidMode = &mode;
    COmnButtonArray::s_pfnDrawHook = &BarRecordDraw;
    CPointerCreature* pA = Leader(1); // mage: 5, 27, 28, 24, 25, 26, 3, 14, 21, 22, 23, 10
    pA->m_quickSpells[0].m_icon = CResRef("SPWI001");
    pA->m_quickSpells[0].m_count = 0;
    pA->m_quickWeapons[0].m_icon = CResRef("DAGG");
    // The wielded slot holds no item: the current weapon is slot 10, ability 1.
    pA->m_quickWeapons[0].m_abilityId.m_slot = 10;
    pA->m_quickWeapons[0].m_abilityId.m_ability = 1;
    pA->m_nLastSelectedWeapon = 10;
    pA->m_nLastSelectedWeaponAbility = 1;
    m_pGame->UpdateActionBar();
    const RECT rClip = { 0, 0, 800, 600 };
    const POINT pt = { 100, 500 };

    const struct {
        INT nButton;
        BOOL bPressed;
        BOOL bDouble;
        std::vector<std::string> images;
        INT x;
        INT nCount;
        BOOL bForce;
    } icons[] = {
        { 3, FALSE, FALSE, { "SPWI001" }, 105, 0, TRUE },
        { 4, FALSE, FALSE, { "STONSPEL" }, 105, 0, FALSE },
        { 3, TRUE, FALSE, { "SPWI001" }, 107, 0, TRUE },
        { 3, TRUE, TRUE, { "SPWI001" }, 114, 0, TRUE },
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.nButton);
        m_pApp->m_bDoubleSizeInterface = c.bDouble;
        s_aBarDrawn.clear();
        EXPECT_TRUE(Bar().RenderIcon(pt, rClip, c.bPressed, c.nButton));
        ASSERT_EQ(s_aBarDrawn.size(), c.images.size());
        EXPECT_EQ(s_aBarDrawn.back().sImage, c.images.back());
        EXPECT_EQ(s_aBarDrawn.back().x, c.x);
        EXPECT_EQ(s_aBarDrawn.back().nCount, c.nCount);
        EXPECT_EQ(s_aBarDrawn.back().bForce, c.bForce);
    }
    m_pApp->m_bDoubleSizeInterface = FALSE;

    // A quick weapon in use: the highlight, unless its attack is being aimed (then it is lit).
    ASSERT_TRUE(Bar().m_buttons[1].m_bInUse);
    s_aBarDrawn.clear();
    Bar().RenderIcon(pt, rClip, FALSE, 1);
    ASSERT_FALSE(s_aBarDrawn.empty());
    EXPECT_EQ(s_aBarDrawn.front().sImage, "HIGHLGHT");
    Bar().m_nSelectedType = 27;
    Bar().UpdateButtons();
    s_aBarDrawn.clear();
    Bar().RenderIcon(pt, rClip, FALSE, 1);
    EXPECT_EQ(s_aBarDrawn.front().sImage, "DAGG");
    s_aBarDrawn.clear();
    EXPECT_TRUE(Bar().RenderButton(pt, rClip, FALSE, 1));
    ASSERT_EQ(s_aBarDrawn.size(), 1u);
    EXPECT_EQ(s_aBarDrawn[0].sImage, "GUIWDBUT");
    EXPECT_EQ(s_aBarDrawn[0].nFrame, 26);

    // A disabled action-frame button (talk) is tinted; a pressed one shows the next frame.
    Bar().m_buttons[0].m_bDisabled = TRUE;
    s_aBarDrawn.clear();
    EXPECT_TRUE(Bar().RenderButton(pt, rClip, TRUE, 0));
    ASSERT_EQ(s_aBarDrawn.size(), 1u);
    EXPECT_EQ(s_aBarDrawn[0].sImage, "GUIBTACT");
    EXPECT_EQ(s_aBarDrawn[0].nFrame, 5);
    EXPECT_EQ(s_aBarDrawn[0].dwFlags, 0x2020000u);
    EXPECT_EQ(Bar().m_vcActionFrames.GetTintColor(), RGB(180, 180, 180));
    // Without a display mode nothing is drawn.
    m_pWorld->pVidMode = nullptr;
    EXPECT_FALSE(Bar().RenderButton(pt, rClip, FALSE, 0));
    EXPECT_FALSE(Bar().RenderIcon(pt, rClip, FALSE, 3));
    EXPECT_TRUE(Bar().RenderIcon(pt, rClip, FALSE, 12));
}

} // namespace
