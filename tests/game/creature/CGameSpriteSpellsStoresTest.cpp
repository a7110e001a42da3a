// CGameSprite's remaining operations: spending a memorised spell (a sorcerer's whole level, only
// cast copies left, a level past the lists), opening a store (no target, a creature outside the
// party, a party member), taking an item out of a container in sight, the sight range, and the
// save check's refusals.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "CItmWriter.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD SPELLS_TEST_ANIMATION = 0x7F01;
constexpr WORD AVAILABLE = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;

std::vector<BYTE> SpellBytes(WORD nType, WORD nLevel)
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    spell.aAbilities.push_back(SSplAbility());
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class CGameSpriteSpellsStoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZM3A", "SPL", SpellBytes(1, 3));
        m_bed.Set().Record("ZZM3B", "SPL", SpellBytes(1, 3));
        m_bed.Set().Record("ZZP2A", "SPL", SpellBytes(2, 2));
        m_bed.Set().Record("ZZM12", "SPL", SpellBytes(1, 12));
        m_bed.Set().Record("ZZPOTN", "ITM", ItemPresets::Bytes(SItmFile()));
        m_bed.Set().Record("ZZROCK", "ITM", ItemPresets::Bytes(SItmFile()));
        m_bed.Build();
        Messages().clear();
        CTestCallLog::Clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    CGameSprite* Creature(const CPoint& pos, BOOL bParty = FALSE, BYTE nEA = 128)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(SPELLS_TEST_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
        }
        return p;
    }
    static void Memorize(CPtrList& list, const char* szName, WORD nFlags)
    {
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szName);
        p->m_flags = nFlags;
        list.AddTail(p);
    }
    // The flags of the list's copies, in order.
    static std::vector<WORD> Flags(CPtrList& list)
    {
        std::vector<WORD> a;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos))->m_flags);
        }
        return a;
    }
    static void Forget(CPtrList& list)
    {
        while (!list.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(list.RemoveHead());
        }
    }
    CreatureTestBed m_bed;
};

} // namespace

// The sorcerer uses up one copy of each of his level-3 spells (the level's depletion refreshes the
// bar once; the spend adds no refresh of its own); anybody else uses the first available copy and the bar follows; only cast
// copies left, or a level no list holds (one log line), fail and change nothing.
TEST_F(CGameSpriteSpellsStoresTest, SpendingMemorisedSpells)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Row {
        const char* szCase;
        BYTE nClass;
        const char* szSpell;
        LONG nNumber;
        SHORT nResult;
        std::vector<WORD> mage3;
        std::vector<WORD> priest2;
        int nBarUpdates;
        int nLogLines;
    };
    const Row rows[] = {
        { "sorcerer: one copy of every level-3 spell", 19, "ZZM3A", 0, CGameAIBase::ACTION_DONE,
            { 0, AVAILABLE, 0, AVAILABLE }, { 0, AVAILABLE }, 1, 0 },
        { "mage: the first available copy", 1, "ZZM3A", 0, CGameAIBase::ACTION_DONE,
            { 0, AVAILABLE, AVAILABLE, AVAILABLE }, { 0, AVAILABLE }, 1, 0 },
        { "priest spell", 1, "ZZP2A", 0, CGameAIBase::ACTION_DONE, { AVAILABLE, AVAILABLE, AVAILABLE, AVAILABLE },
            { 0, 0 }, 1, 0 },
        { "only cast copies left", 1, "ZZM3B", 0, CGameAIBase::ACTION_FAILED, { AVAILABLE, AVAILABLE, 0, 0 },
            { 0, AVAILABLE }, 0, 0 },
        { "a level past the lists", 1, "ZZM12", 0, CGameAIBase::ACTION_FAILED,
            { AVAILABLE, AVAILABLE, AVAILABLE, AVAILABLE }, { 0, AVAILABLE }, 0, 1 },
        { "no such spell", 1, "ZZNONE", 0, CGameAIBase::ACTION_FAILED, { AVAILABLE, AVAILABLE, AVAILABLE, AVAILABLE },
            { 0, AVAILABLE }, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ErrLogCapture log;
        CPtrList& mage3 = p->m_memorizedSpellsMage[2];
        CPtrList& priest2 = p->m_memorizedSpellsPriest[1];
        Forget(mage3);
        Forget(priest2);
        const bool bCastB = std::string(row.szSpell) == "ZZM3B";
        Memorize(mage3, "ZZM3A", AVAILABLE);
        Memorize(mage3, "ZZM3A", AVAILABLE);
        Memorize(mage3, "ZZM3B", bCastB ? 0 : AVAILABLE);
        Memorize(mage3, "ZZM3B", bCastB ? 0 : AVAILABLE);
        Memorize(priest2, "ZZP2A", 0);
        Memorize(priest2, "ZZP2A", AVAILABLE);
        p->m_typeAI.m_class = row.nClass;
        p->m_curAction = CAIAction(147);
        p->m_curAction.m_string1 = row.szSpell;
        CTestCallLog::Clear();
        EXPECT_EQ(p->SpendSpell(), row.nResult);
        EXPECT_EQ(Flags(mage3), row.mage3);
        EXPECT_EQ(Flags(priest2), row.priest2);
        EXPECT_EQ(static_cast<int>(CTestCallLog::EntriesStartingWith("CGameSprite::UpdateButtonArray").size()),
            row.nBarUpdates);
        EXPECT_EQ(log.NewLines(), row.nLogLines);
    }
    p->m_typeAI.m_class = 2;
}

// Action 150: no target fails; a creature outside the party gets text 7489 in the message window;
// a party member's store opens on the world screen.
TEST_F(CGameSpriteSpellsStoresTest, OpeningStores)
{
    CGameSprite* pKeeper = Creature(CPoint(200, 200));
    CGameSprite* pStranger = Creature(CPoint(232, 200));
    CGameSprite* pMember = Creature(CPoint(264, 200), TRUE);
    ASSERT_NE(pKeeper, nullptr);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_NE(pMember, nullptr);
    pKeeper->m_curAction = CAIAction(150);
    pKeeper->m_curAction.m_string1 = "ZZSTORE";
    EXPECT_EQ(pKeeper->OpenStore(nullptr), CGameAIBase::ACTION_FAILED);
    EXPECT_TRUE(Messages().empty());

    EXPECT_EQ(pKeeper->OpenStore(pStranger), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(Messages().size(), 1u);
    auto* pText = dynamic_cast<CMessageDisplayTextRef*>(Messages()[0].get());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->m_strText, 7489u);
    EXPECT_EQ(pText->m_strName, static_cast<STRREF>(-1));
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::StartStore").size(), 0u);

    Messages().clear();
    EXPECT_EQ(pKeeper->OpenStore(pMember), CGameAIBase::ACTION_DONE);
    const std::vector<std::string> stores = CTestCallLog::EntriesStartingWith("CScreenWorld::StartStore");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_NE(stores[0].find("ZZSTORE"), std::string::npos);
}

// Action 257: the container in sight that holds the item becomes the target; out of reach the
// creature walks to it; beside it the item moves into the creature's inventory and the container
// is compacted; an item gone from the container makes the action wait; no container holding the
// item fails.
TEST_F(CGameSpriteSpellsStoresTest, TakingAnItemOutOfAContainer)
{
    CGameContainer* pPile = CGameContainer::CreatePile(&m_bed.Area(), CRect(300, 300, 316, 312));
    ASSERT_NE(pPile, nullptr);
    pPile->m_lstItems.AddTail(new CItem(CResRef("ZZROCK"), 1, 0, 0, 0, 0));
    pPile->m_lstItems.AddTail(new CItem(CResRef("ZZPOTN"), 1, 0, 0, 0, 0));
    m_bed.Area().UpdateVertLists();
    const CPoint pile = pPile->GetPos();
    CGameSprite* p = Creature(CPoint(100, 100));
    ASSERT_NE(p, nullptr);

    p->m_curAction = CAIAction(257);
    p->m_curAction.m_string1 = "ZZNONE";
    EXPECT_EQ(p->TakeContainerItem(), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(p->m_curAction.m_target.m_instanceId, -1);

    p->m_curAction.m_string1 = "ZZPOTN";
    EXPECT_EQ(p->TakeContainerItem(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->m_curAction.m_target.m_instanceId, pPile->m_id);
    EXPECT_EQ(p->m_ptGoal, pile);
    p->DropSearchRequest();
    p->ClearPath();

    p->JumpToPoint(pile.x + 16, pile.y, FALSE, FALSE, FALSE);
    EXPECT_EQ(p->TakeContainerItem(), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(pPile->GetSlotCount(), 1);
    EXPECT_EQ(pPile->GetItem(0)->GetResRef(), CResRef("ZZROCK"));
    int nCarried = 0;
    for (CItem* pItem : p->m_equipment.m_items) {
        nCarried += pItem != nullptr && pItem->GetResRef() == CResRef("ZZPOTN") ? 1 : 0;
    }
    EXPECT_EQ(nCarried, 1);

    // The item is gone: the action waits on the same container.
    EXPECT_EQ(p->TakeContainerItem(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->m_curAction.m_target.m_instanceId, pPile->m_id);
}

// The sight range: a creature outside the party changes only the number (the range queries follow
// it); a party member's sight circle on the visibility map follows the new range. The old range is
// answered.
TEST_F(CGameSpriteSpellsStoresTest, SightRange)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    CGameSprite* pMember = Creature(CPoint(300, 200), TRUE);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pMember, nullptr);
    EXPECT_EQ(p->SetVisualRange(4), 14);
    EXPECT_EQ(p->m_nVisualRange, 4);
    EXPECT_EQ(p->GetVisualRange(), 4 * 32);
    EXPECT_EQ(p->SetVisualRange(9), 4);
    EXPECT_FALSE(m_bed.Area().m_visibility.IsCharacterIdOnMap(p->m_id));

    ASSERT_TRUE(m_bed.Area().m_visibility.IsCharacterIdOnMap(pMember->m_id));
    m_bed.Area().m_visibility.UnexploreAll();
    EXPECT_EQ(pMember->SetVisualRange(2), 14);
    EXPECT_TRUE(m_bed.Area().m_visibility.IsCharacterIdOnMap(pMember->m_id));
    // The new circle is revealed around the member.
    EXPECT_TRUE(m_bed.Area().m_visibility.IsPointExplored(pMember->m_pos));
    EXPECT_EQ(pMember->GetVisualRange(), 2 * 32);
}

// The save check: the first test that holds decides.
TEST_F(CGameSpriteSpellsStoresTest, SaveCheck)
{
    CGameSprite* p = Creature(CPoint(200, 200), FALSE, 255);
    CGameSprite* pMember = Creature(CPoint(300, 200), TRUE);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pMember, nullptr);
    struct Row {
        const char* szCase;
        bool bMember;
        BYTE nEA;
        SHORT nSeen;
        BOOL bDead;
        SHORT nCurrent;
        SHORT nPrevious;
        const char* szString;
        DWORD dwFlags;
        DWORD dwState;
        LONG idHeldBy;
        BOOL bResult;
        STRREF nError;
    };
    const LONG idMember = pMember->m_id;
    const Row rows[] = {
        { "a living, seen enemy", false, 255, 5, FALSE, 0, 0, "", 0, 0, -1, FALSE, 16501 },
        { "an unseen enemy", false, 255, 0, FALSE, 0, 0, "", 0, 0, -1, TRUE, static_cast<STRREF>(-1) },
        { "a dead enemy", false, 255, 5, TRUE, 0, 0, "", 0, 0, -1, TRUE, static_cast<STRREF>(-1) },
        { "a neutral", false, 128, 5, FALSE, 0, 0, "", 0, 0, -1, TRUE, static_cast<STRREF>(-1) },
        { "talking", false, 128, 5, FALSE, 8, 0, "", 0, 0, -1, FALSE, 16502 },
        { "after a talk in place", false, 128, 5, FALSE, 0, 137, "", 0, 0, -1, FALSE, 16502 },
        { "after 108 and a named area", false, 128, 5, FALSE, 0, 108, "ZZAREA", 0, 0, -1, FALSE, 16502 },
        { "after 108 alone", false, 128, 5, FALSE, 0, 108, "", 0, 0, -1, TRUE, static_cast<STRREF>(-1) },
        { "walking the formation way", false, 128, 5, FALSE, 207, 0, "", 0, 0, -1, FALSE, 16502 },
        { "the record's blocking flag", false, 128, 5, FALSE, 0, 0, "", 0x80000000u, 0, -1, FALSE, 16502 },
        { "held by a stranger", false, 128, 5, FALSE, 0, 0, "", 0, 0, 9999, FALSE, 16502 },
        { "held by a party member", false, 128, 5, FALSE, 0, 0, "", 0, 0, idMember, TRUE, static_cast<STRREF>(-1) },
        { "a panicking member", true, 2, 5, FALSE, 0, 0, "", 0, 0x4, -1, FALSE, 54401 },
        { "a confused member", true, 2, 5, FALSE, 0, 0, "", 0, 0x80000000u, -1, FALSE, 54401 },
        { "a member berserk but not raging", true, 2, 5, FALSE, 0, 0, "", 0, 0x2, -1, TRUE, static_cast<STRREF>(-1) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = row.bMember ? *pMember : *p;
        c.m_typeAI.m_ea = row.nEA;
        c.m_nCountdown = row.nSeen;
        c.m_derivedStats.m_generalState = row.dwState | (row.bDead ? 0x800u : 0u);
        c.m_derivedStats.m_nStat138 = row.idHeldBy;
        c.m_curAction = CAIAction(row.nCurrent);
        c.m_curAction.m_string1 = row.szString;
        c.m_nMessageActionId = row.nPrevious;
        c.m_baseStats.m_flags = row.dwFlags;
        c.m_bBerserkActive = FALSE;
        STRREF nError = 0;
        EXPECT_EQ(c.CanSaveGame(&nError, FALSE), row.bResult);
        EXPECT_EQ(nError, row.nError);
    }
}
