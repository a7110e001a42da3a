// The selection group, the portraits and the action bar: the bar's state from the selection,
// select-all with Ctrl and Shift, single selection and the switch of the visible area, portrait
// clicks of another player's member, portrait exchanges, the id look-ups and the familiar draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GroupMembers.h"
#include "../area/AreaPointerFixture.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageRemoveGameListEntry.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "VisibleAreaSlot.h"
#include "SplitClass.h"

namespace {

class COmnGameSelectionTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        m_pOther = std::make_unique<CGameArea>(3);
        m_pOther->m_cOmnara.rViewPort = CRect(0, 0, 800, 600);
        m_pGame->m_gameAreas[3] = m_pOther.get();
        m_pGame->m_group.RemoveAll();
    }
    void TearDown() override
    {
        m_pGame->m_gameAreas[3] = nullptr;
        m_pGame->m_group.RemoveAll();
        m_pGame->m_lstAllies.RemoveAll();
        m_pGame->m_lstFamiliars.RemoveAll();
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        AreaPointerFixture::TearDown();
        m_pOther.reset();
    }

    // A creature in the visible area (or in the other one) at party portrait n (-1: none).
    CPointerCreature* Member(INT nPortrait, BOOL bInView = TRUE)
    {
        CPointerCreature* p = AddCreature(CRect(90, 90, 110, 110));
        p->m_pArea = bInView ? m_pArea.get() : m_pOther.get();
        if (nPortrait >= 0) {
            m_pGame->m_characterPortraits[nPortrait] = p->GetId();
            m_pGame->m_characters[nPortrait] = p->GetId();
            m_pGame->m_nCharacters = std::max<SHORT>(m_pGame->m_nCharacters, static_cast<SHORT>(nPortrait + 1));
        }
        return p;
    }
    static void Add(CPtrList& list, CGameSprite* p) { list.AddTail(CGameArea::IdNode(p->GetId())); }
    std::vector<std::string> Sounds() { return SaidLines(); }
    static std::string Sound(CGameSprite* p, int nType)
    {
        return "CGameSprite::PlaySoundSet " + std::to_string(p->GetId()) + " " + std::to_string(nType);
    }

    std::unique_ptr<CGameArea> m_pOther;
};

// The bar's state: a single member's class (its first class when the second does not count), the
// group state for several, none for nobody; the targeting mode ends and the container panel closes.
TEST_F(COmnGameSelectionTest, ActionBarStateFollowsTheSelection)
{
    CPointerCreature* pA = Member(0);
    CPointerCreature* pB = Member(1);
    const struct {
        BYTE nClass;
        BYTE nCurrent, nFormer, nCurrentLevel, nFormerLevel;
        INT nState;
    } cases[] = { { 19, 0, 0, 0, 0, 1 }, { 5, 0, 0, 0, 0, 5 }, { 20, 0, 0, 0, 0, 20 }, { 210, 0, 0, 0, 0, 0 },
        { 21, 0, 0, 0, 0, 112 }, { 0, 0, 0, 0, 0, 112 }, { 18, 0, 0, 0, 0, 18 },
        // Dual-classed from fighter to mage with the new class's level not above the old one: the
        // first class's bar.
        { 7, 1, 2, 3, 5, 1 },
        // The new class's level above the old one: the class byte's.
        { 7, 1, 2, 6, 5, 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nClass));
        pA->m_typeAI.m_class = c.nClass;
        pA->m_baseStats.m_flags = 0;
        if (c.nCurrent != 0) {
            ASSERT_TRUE(SplitClass::Apply(*pA, c.nClass, c.nCurrent, c.nFormer, c.nCurrentLevel, c.nFormerLevel));
        }
        SetGroupMembers(m_pGame->m_group, { pA->GetId() });
        m_pGame->m_nState = 2;
        m_pGame->m_cButtonArray.m_nSelectedType = 7;
        m_pGame->UpdateActionBar();
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, c.nState);
        EXPECT_EQ(m_pGame->m_nState, 0);
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nSelectedType, 100);
    }
    SetGroupMembers(m_pGame->m_group, { pA->GetId(), pB->GetId() });
    m_pWorld->m_nTopPopupId = 8;
    // A container (the id of none) whose panel is up closes with the change.
    m_pGame->m_iContainer = 9999;
    m_pGame->UpdateActionBar();
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 109);
    EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
    m_pGame->m_iContainer = -1;
    m_pGame->m_group.RemoveAll();
    m_pGame->UpdateActionBar();
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 0);
}

// Select-all: no party gives FALSE and no line but still refreshes the bar; members in view
// are selected with the first one's line; a selected member elsewhere is unselected; Ctrl flips
// the members in view; Ctrl with Shift only unselects.
TEST_F(COmnGameSelectionTest, SelectAllWithCtrlAndShift)
{
    m_pGame->m_cButtonArray.m_nState = 55;
    m_pGame->m_nState = 1;
    EXPECT_FALSE(m_pGame->SelectAllCharacters(TRUE));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 0);
    EXPECT_EQ(m_pGame->m_nState, 0);

    CPointerCreature* pAway = Member(0, FALSE);
    CPointerCreature* pB = Member(1);
    CPointerCreature* pC = Member(2);
    pAway->Select();
    CTestCallLog::Clear();
    SaidLines();
    EXPECT_TRUE(m_pGame->SelectAllCharacters(TRUE));
    EXPECT_FALSE(pAway->m_bSelected);
    EXPECT_TRUE(pB->m_bSelected);
    EXPECT_TRUE(pC->m_bSelected);
    EXPECT_EQ(m_pGame->m_group.GetMembers(), (std::vector<LONG> { pB->GetId(), pC->GetId() }));
    EXPECT_EQ(Sounds(), std::vector<std::string> { Sound(pB, 20) });
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 109);

    // Ctrl flips the members in view.
    pB->Unselect();
    m_pWorld->m_bCtrlKeyDown = TRUE;
    EXPECT_TRUE(m_pGame->SelectAllCharacters(FALSE));
    EXPECT_TRUE(pB->m_bSelected);
    EXPECT_FALSE(pC->m_bSelected);
    // Ctrl and Shift only unselect.
    m_pWorld->m_bShiftKeyDown = TRUE;
    EXPECT_TRUE(m_pGame->SelectAllCharacters(FALSE));
    EXPECT_FALSE(pB->m_bSelected);
    EXPECT_FALSE(pC->m_bSelected);
    EXPECT_TRUE(m_pGame->SelectAllCharacters(FALSE));
    EXPECT_FALSE(pB->m_bSelected);
    EXPECT_EQ(m_pGame->m_group.GetCount(), 0);
}

// Familiars and allies in view follow the party; an ally need not be selected to speak.
TEST_F(COmnGameSelectionTest, SelectAllTakesFamiliarsAndAllies)
{
    CPointerCreature* pFamiliar = Member(-1);
    CPointerCreature* pAlly = Member(-1);
    CPointerCreature* pAllyAway = Member(-1, FALSE);
    Add(m_pGame->m_lstFamiliars, pFamiliar);
    Add(m_pGame->m_lstAllies, pAlly);
    Add(m_pGame->m_lstAllies, pAllyAway);
    pAllyAway->Select();
    EXPECT_TRUE(m_pGame->SelectAllCharacters(TRUE));
    EXPECT_TRUE(pFamiliar->m_bSelected);
    EXPECT_TRUE(pAlly->m_bSelected);
    EXPECT_FALSE(pAllyAway->m_bSelected);
    EXPECT_EQ(Sounds(), std::vector<std::string> { Sound(pFamiliar, 20) });
    // Shift: those in view are unselected, the one elsewhere keeps its state.
    pAllyAway->Select();
    m_pWorld->m_bShiftKeyDown = TRUE;
    EXPECT_TRUE(m_pGame->SelectAllCharacters(FALSE));
    EXPECT_FALSE(pFamiliar->m_bSelected);
    EXPECT_FALSE(pAlly->m_bSelected);
    EXPECT_TRUE(pAllyAway->m_bSelected);
}

// One creature: a second click without Shift unselects, with Shift keeps; a member elsewhere
// with an empty group moves the view to its area, with a group it selects nothing but speaks.
TEST_F(COmnGameSelectionTest, SelectCharacterTogglesAndSwitchesTheVisibleArea)
{
    CPointerCreature* pA = Member(0);
    CPointerCreature* pAway = Member(1, FALSE);
    CPointerCreature* pStranger = Member(-1);
    EXPECT_FALSE(m_pGame->SelectCharacter(pStranger->GetId(), TRUE));
    EXPECT_FALSE(m_pGame->SelectCharacter(-1, TRUE));

    EXPECT_TRUE(m_pGame->SelectCharacter(pA->GetId(), FALSE));
    EXPECT_TRUE(pA->m_bSelected);
    m_pWorld->m_bShiftKeyDown = TRUE;
    EXPECT_TRUE(m_pGame->SelectCharacter(pA->GetId(), FALSE));
    EXPECT_TRUE(pA->m_bSelected);
    m_pWorld->m_bShiftKeyDown = FALSE;
    EXPECT_TRUE(m_pGame->SelectCharacter(pA->GetId(), FALSE));
    EXPECT_FALSE(pA->m_bSelected);

    // A non-empty group: nothing selected, the line is still said.
    pA->Select();
    CTestCallLog::Clear();
    SaidLines();
    EXPECT_TRUE(m_pGame->SelectCharacter(pAway->GetId(), TRUE));
    EXPECT_FALSE(pAway->m_bSelected);
    EXPECT_EQ(Sounds(), std::vector<std::string> { Sound(pAway, 20) });
    EXPECT_EQ(m_pGame->GetVisibleArea(), m_pArea.get());
    // An empty group: the view moves to the member's area and it is selected.
    pA->Unselect();
    EXPECT_TRUE(m_pGame->SelectCharacter(pAway->GetId(), FALSE));
    EXPECT_TRUE(pAway->m_bSelected);
    EXPECT_EQ(m_pGame->m_nVisibleArea, 3);
    EXPECT_EQ(m_pGame->GetVisibleArea(), m_pOther.get());
    ShowArea(*m_pGame, m_pArea.get());
}

// A click on the portrait of a member another player controls empties the selection and shows
// that member's area; one of our own is selected with its line.
TEST_F(COmnGameSelectionTest, PortraitClicks)
{
    CPointerCreature* pA = Member(0);
    CPointerCreature* pB = Member(1, FALSE);
    pA->Select();
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    m_pApp->cNetwork.m_idPlayer = 1;
    pA->m_remotePlayerId = 1;
    pB->m_remotePlayerId = 2;
    m_pGame->OnPortraitLClick(1);
    EXPECT_EQ(m_pGame->m_group.GetCount(), 0);
    EXPECT_FALSE(pA->m_bSelected);
    EXPECT_EQ(m_pGame->GetVisibleArea(), m_pOther.get());
    ShowArea(*m_pGame, m_pArea.get());

    CTestCallLog::Clear();
    SaidLines();
    m_pGame->OnPortraitLClick(0);
    EXPECT_TRUE(pA->m_bSelected);
    EXPECT_EQ(Sounds(), std::vector<std::string> { Sound(pA, 20) });
    EXPECT_EQ(m_pGame->m_group.GetMembers(), std::vector<LONG> { pA->GetId() });
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 112);
    // Beyond the party: nothing.
    CTestCallLog::Clear();
    SaidLines();
    m_pGame->OnPortraitLClick(4);
    EXPECT_TRUE(Sounds().empty());
}

// Exchanging two positions: no line for 2 and 4; the new leader's line for 0 and 3.
TEST_F(COmnGameSelectionTest, PortraitExchangeAndTheLeadersLine)
{
    std::vector<CPointerCreature*> a;
    for (INT n = 0; n < 5; n++) {
        a.push_back(Member(n));
    }
    CTestCallLog::Clear(); // the creatures' own construction calls
    // A stale pre-fetched selection line shows which creatures fetch theirs again (this game has
    // no talk table: a fresh fetch is empty).
    for (CPointerCreature* p : a) {
        p->m_soundSet[26].szText = "stale";
    }
    auto& messages = m_pApp->m_cMessageHandler.m_lMessages;
    messages.clear();
    m_pGame->SwapCharacterPortraits(2, 4);
    EXPECT_EQ(m_pGame->m_characterPortraits[2], a[4]->GetId());
    EXPECT_EQ(m_pGame->m_characterPortraits[4], a[2]->GetId());
    EXPECT_TRUE(messages.empty());
    for (INT n = 0; n < 5; n++) {
        EXPECT_EQ(std::string(static_cast<const char*>(a[n]->m_soundSet[26].szText)), n == 2 || n == 4 ? "" : "stale")
            << n;
    }
    m_pGame->SwapCharacterPortraits(0, 3);
    ASSERT_EQ(messages.size(), 1u);
    auto* pLine = static_cast<CMessagePlaySoundSet*>(messages[0].get());
    EXPECT_EQ(pLine->GetMsgSubType(), CMessagePlaySoundSet::SUBTYPE);
    EXPECT_EQ(pLine->m_targetId, a[3]->GetId());
    EXPECT_EQ(pLine->m_sourceId, a[3]->GetId());
    EXPECT_EQ(pLine->m_nSoundType, 7);
    EXPECT_EQ(pLine->m_nFlag1, 1);
    EXPECT_EQ(pLine->m_nFlag2, 0);
    messages.clear();
}

// Look-ups by id; the extended-night query asks every slot.
TEST_F(COmnGameSelectionTest, IdLookUpsAndExtendedNight)
{
    CPointerCreature* pA = Member(2);
    m_pGame->m_characters[2] = -1;
    m_pGame->m_characters[4] = pA->GetId();
    EXPECT_EQ(m_pGame->GetCharacterPortraitNum(-1), -1);
    EXPECT_EQ(m_pGame->GetCharacterSlotFromId(-1), -1);
    EXPECT_EQ(m_pGame->GetCharacterPortraitNum(pA->GetId()), 2);
    EXPECT_EQ(m_pGame->GetCharacterSlotFromId(pA->GetId()), 4);
    EXPECT_EQ(m_pGame->GetCharacterPortraitNum(pA->GetId() + 1), -1);
    EXPECT_FALSE(m_pGame->IsExtendedNightAreaLoaded());
    m_pOther->m_header.m_areaType = 0x40;
    EXPECT_TRUE(m_pGame->IsExtendedNightAreaLoaded());
    m_pGame->m_characters[4] = -1;
}

// The familiar draw: level 0 and above 9 are cut to 1 and 9; the alignment byte picks one of nine
// lists (0x10 and 0x41 none, 0x40 shares 0x33's); an empty list gives the default without a
// message; a draw removes entry rand() * count / 32768 and tells the other machines.
TEST_F(COmnGameSelectionTest, FamiliarDrawAndRemoval)
{
    auto fill = [&](INT nIndex, INT nLevel, std::initializer_list<const char*> aNames) {
        CPtrList& list = m_pGame->m_lstFamiliarResRefs[nIndex][nLevel];
        while (!list.IsEmpty()) {
            delete static_cast<CResRef*>(list.RemoveHead());
        }
        for (const char* szName : aNames) {
            list.AddTail(new CResRef(szName));
        }
    };
    for (INT n = 0; n < 9; n++) {
        m_pGame->m_familiarResRefs[n] = CResRef(("FAMDEF" + std::to_string(n)).c_str());
    }
    fill(4, 8, { "FAMA", "FAMB", "FAMC" });
    fill(8, 2, { "FAMX" });
    auto& messages = m_pApp->m_cMessageHandler.m_lMessages;
    messages.clear();

    srand(7);
    const INT nExpected = rand() * 3 / 32768;
    const char* aNames[] = { "FAMA", "FAMB", "FAMC" };
    srand(7);
    CString s;
    m_pGame->DrawFamiliarResRef(12, 0x22, s);
    EXPECT_EQ(std::string(static_cast<const char*>(s)), aNames[nExpected]);
    EXPECT_EQ(m_pGame->m_lstFamiliarResRefs[4][8].GetCount(), 2);
    ASSERT_EQ(messages.size(), 1u);
    auto* pRemove = static_cast<CMessageRemoveGameListEntry*>(messages[0].get());
    EXPECT_EQ(pRemove->m_resRef, CResRef(aNames[nExpected]));
    EXPECT_EQ(pRemove->m_nAlignment, 4);
    EXPECT_EQ(pRemove->m_nLevelIndex, 8);
    EXPECT_EQ(pRemove->m_targetId, -1);
    messages.clear();

    const struct {
        BYTE nLevel;
        BYTE nAlignment;
        const char* szName;
    } cases[] = { { 3, 0x40, "FAMX" }, { 3, 0x10, "" }, { 3, 0x41, "" }, { 3, 0x00, "" }, { 3, 0x40, "FAMDEF8" },
        { 0, 0x11, "FAMDEF0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nAlignment));
        s = "X";
        m_pGame->DrawFamiliarResRef(c.nLevel, c.nAlignment, s);
        EXPECT_EQ(std::string(static_cast<const char*>(s)), c.szName);
    }
    EXPECT_EQ(messages.size(), 1u); // the one draw from a list
    messages.clear();

    // The receiving side drops the first match only.
    fill(1, 1, { "FAMP", "FAMQ", "FAMP" });
    m_pGame->RemoveFamiliarResRef(CResRef("FAMP"), 1, 1);
    m_pGame->RemoveFamiliarResRef(CResRef("FAMZ"), 1, 1);
    m_pGame->RemoveFamiliarResRef(CResRef("FAMQ"), 9, 1);
    CPtrList& list = m_pGame->m_lstFamiliarResRefs[1][1];
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(*static_cast<CResRef*>(list.GetHead()), CResRef("FAMQ"));
    EXPECT_EQ(*static_cast<CResRef*>(list.GetTail()), CResRef("FAMP"));
    for (INT a = 0; a < 9; a++) {
        for (INT l = 0; l < 9; l++) {
            fill(a, l, {});
        }
    }
}

} // namespace
