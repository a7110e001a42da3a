// CGameSprite: resting (actions 96 and 243), joining the party (19), leaving it (21) and the
// changes of sides (10, 242), through the creature's action dispatch on the creature test bed.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CAIScript.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageLeaveParty.h"
#include "CMessagePartyGold.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD PARTY_TEST_ANIMATION = 0x7F01;
// An item whose ITM header flag bit 0 is set: it stays with the party.
constexpr const char* PARTY_TEST_KEEPSAKE = "ZZKEEP";
// A wand whose one ability recharges on rest (10 charges).
constexpr const char* PARTY_TEST_WAND = "ZZWAND";

std::vector<BYTE> PartyTestWand(DWORD nAbilityFlags, BYTE nLocation = 3)
{
    SItmFile item = ItemPresets::Item("DMWAND");
    item.aAbilities[0].nFlags = nAbilityFlags;
    item.aAbilities[0].nLocation = nLocation;
    return ItemPresets::Bytes(item);
}

class CGameSpritePartyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record(PARTY_TEST_WAND, "ITM", PartyTestWand(0x800));
        m_bed.Set().Record("ZZWANDN", "ITM", PartyTestWand(0));
        // Its one ability is a weapon's: the item buttons list none of it.
        m_bed.Set().Record("ZZWANDW", "ITM", PartyTestWand(0x800, 1));
        SItmFile keepsake = ItemPresets::Item("DMGEM");
        keepsake.nFlags = 0x1;
        m_bed.Set().Record(PARTY_TEST_KEEPSAKE, "ITM", ItemPresets::Bytes(keepsake));
        // The "M" variant of one large portrait.
        m_bed.Set().Record("ZZFACEM", "BMP", BmpSpec::Solid24(4, 4, 10, 20, 30).Bytes());
        m_bed.Build();
        CTestCallLog::Clear();
    }

    COmnGame& Game() { return m_bed.Game(); }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    template <typename T>
    std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (T* q = dynamic_cast<T*>(p.get())) {
                a.push_back(q);
            }
        }
        return a;
    }

    CGameSprite* Creature(const CPoint& pos, BYTE nEA = 128, DWORD nGold = 0)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(PARTY_TEST_ANIMATION);
        cre.nEnemyAlly = nEA;
        cre.nGold = nGold;
        return m_bed.AddCreature(cre, pos);
    }
    CGameSprite* Member(const CPoint& pos)
    {
        return m_bed.AddPartyMember(CreatureTestBed::Creature(PARTY_TEST_ANIMATION), pos);
    }
    static CAIAction Action(SHORT nId, LONG n = 0)
    {
        CAIAction action(nId);
        action.m_specificID = n;
        return action;
    }
    static SHORT Run(CGameSprite* p, SHORT nId)
    {
        p->SetCurrAction(Action(nId));
        return p->ExecuteAction();
    }
    // The name of a script of level 4 to 7 as the creature record keeps it.
    static CString Script(CGameSprite* p, INT nLevel)
    {
        return CResRef(p->m_baseStats.m_scripts[nLevel - 3]).GetResRefStr();
    }
    static CItem* NewItem(const char* szName, WORD nCharges)
    {
        CCreatureFileItem record;
        record.m_itemId = CResRef(szName);
        record.m_wear = 0;
        record.m_usageCount[0] = nCharges;
        record.m_usageCount[1] = 0;
        record.m_usageCount[2] = 0;
        record.m_dynamicFlags = 0;
        return new CItem(record);
    }
    static BOOL Queued(COmnGame& game, LONG id)
    {
        for (INT n = 0; n < game.m_aPartyOverflow.GetSize(); n++) {
            if (game.m_aPartyOverflow.GetAt(n) == reinterpret_cast<void*>(static_cast<intptr_t>(id))) {
                return TRUE;
            }
        }
        return FALSE;
    }

    CreatureTestBed m_bed;
};

CCreatureFileMemorizedSpell* Memorised(CPtrList& list, const char* szSpell, WORD nFlags)
{
    CCreatureFileMemorizedSpell* p = new CCreatureFileMemorizedSpell;
    p->m_spellId = CResRef(szSpell);
    p->m_flags = nFlags;
    list.AddTail(p);
    return p;
}

} // namespace

// Action 96 gives every cast spell back, 243 none; both clear fatigue (the effect and the icon),
// restart the fatigue clock and recharge the abilities that recharge on rest. A class-19 caster
// fills each mage level from its known spells, as many copies of each as the level has slots.
TEST_F(CGameSpritePartyTest, RestRestoresSpellsAndRechargesItems)
{
    struct Case {
        const char* szName;
        SHORT nAction;
        BYTE nClass;
        BOOL bAvailable; // the cast priest spell is available afterwards
        size_t nMageEntries; // level-1 mage entries afterwards
    };
    const Case cases[] = {
        { "96, fighter", 96, 2, TRUE, 1 },
        { "243, fighter", 243, 2, FALSE, 1 },
        { "96, class 19: two known spells, three slots", 96, 19, TRUE, 6 },
        { "243, class 19: no refill", 243, 19, FALSE, 1 },
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = Creature(CPoint(100 + 40 * nCase++, 100));
        ASSERT_NE(p, nullptr);
        p->m_typeAI.m_class = c.nClass;
        p->m_lstPortraitIcons.push_back(39);
        CCreatureFileMemorizedSpell* pPriest = Memorised(p->m_memorizedSpellsPriest[0], "ZZPRI1", 0);
        Memorised(p->m_memorizedSpellsMage[0], "ZZMAG0", 0);
        for (const char* sz : { "ZZMAG1", "ZZMAG2" }) {
            CCreatureFileKnownSpell* pKnown = new CCreatureFileKnownSpell;
            pKnown->m_knownSpellId = CResRef(sz);
            pKnown->m_spellType = CCreatureFileKnownSpell::KIND_MAGE;
            p->m_knownSpellsMage[0].AddTail(pKnown);
        }
        p->m_derivedStats.m_memorizationMage[0].m_nMemorizable = 3;
        // The wand in quick-item slot 16 at 2 of 10 charges; the same wand without the recharge
        // flag in the backpack; nothing in the fist.
        p->m_equipment.m_items[16] = NewItem(PARTY_TEST_WAND, 2);
        p->m_equipment.m_items[20] = NewItem("ZZWANDN", 3);
        p->m_equipment.m_items[21] = NewItem(PARTY_TEST_WAND, 4);
        // In quick-item slot 17 an item whose recharging ability lists no button: it recharges
        // and its button stays as it was.
        p->m_equipment.m_items[17] = NewItem("ZZWANDW", 1);
        p->m_quickItems[2].m_count = 77;
        Game().m_worldTime.m_gameTime = 9000;
        Messages().clear();

        EXPECT_EQ(Run(p, c.nAction), CGameAIBase::ACTION_DONE);

        // The fatigue effect goes to the creature itself.
        const std::vector<CMessageAddEffect*> effects = Sent<CMessageAddEffect>();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->m_targetId, p->m_id);
        EXPECT_EQ(effects[0]->m_pEffect->m_effectId, 93);
        EXPECT_EQ(std::count(p->m_lstPortraitIcons.begin(), p->m_lstPortraitIcons.end(), SHORT(39)), 0);
        EXPECT_EQ(p->m_lastRestTime, 9000u);
        EXPECT_EQ((pPriest->m_flags & 1) != 0, c.bAvailable);
        ASSERT_EQ(static_cast<size_t>(p->m_memorizedSpellsMage[0].GetCount()), c.nMageEntries);
        for (POSITION pos = p->m_memorizedSpellsMage[0].GetHeadPosition(); pos != nullptr;) {
            auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(p->m_memorizedSpellsMage[0].GetNext(pos));
            EXPECT_EQ((pEntry->m_flags & 1) != 0, c.bAvailable);
        }
        // Charges: the recharging wand is full wherever it is; the other keeps its 3.
        EXPECT_EQ(p->m_quickItems[2].m_count, 77);
        for (SHORT nSlot : { 16, 17, 21 }) {
            p->m_equipment.m_items[nSlot]->Demand();
            EXPECT_EQ(p->m_equipment.m_items[nSlot]->GetUsageCount(0), 10) << nSlot;
            p->m_equipment.m_items[nSlot]->Release();
        }
        p->m_equipment.m_items[20]->Demand();
        EXPECT_EQ(p->m_equipment.m_items[20]->GetUsageCount(0), 3);
        p->m_equipment.m_items[20]->Release();
        EXPECT_EQ(p->m_quickItems[1].m_count, 10);
        EXPECT_EQ(p->m_quickItems[1].m_abilityId.m_slot, 16);
    }
}

// The join: a creature outside the party becomes a member (gold to the party, EA 2 everywhere,
// player scripts, the join dialog "multig" without a PDIALOG row, on the visibility map); with six
// members the seventh is queued (EA 2, scripts replaced, its gold kept, not on the map); action 19
// on a member only refreshes its dialog.
TEST_F(CGameSpritePartyTest, JoinMakesAMemberOrQueuesTheSeventh)
{
    struct Case {
        const char* szName;
        INT nMembers;
        DWORD nFlags;
        BOOL bQueued;
        const char* szLevel7;
    };
    const Case cases[] = {
        { "first joiner", 0, 0, FALSE, "DPLAYER2" },
        { "fifth, creature flag 0x800", 4, 0x800, FALSE, "DPLAYER3" },
        { "seventh", 6, 0, TRUE, "DPLAYER2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        while (Game().m_nCharacters < c.nMembers) {
            ASSERT_NE(Member(CPoint(60 + 30 * Game().m_nCharacters, 300)), nullptr);
        }
        CGameSprite* p = Creature(CPoint(300, 200), 128, 120);
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_flags |= c.nFlags;
        p->m_baseStats.m_fatigue = 7;
        p->m_dialog = CResRef("ZZOLD");
        const DWORD nPartyGold = Game().m_gameSave.m_nPartyGold;
        Messages().clear();

        EXPECT_EQ(Run(p, 19), CGameAIBase::ACTION_DONE);

        EXPECT_EQ(Queued(Game(), p->m_id), c.bQueued);
        EXPECT_EQ(Game().GetCharacterPortraitNum(p->m_id) != -1, !c.bQueued);
        EXPECT_TRUE(p->m_bGlobal);
        EXPECT_EQ(p->m_typeAI.m_ea, 2);
        EXPECT_EQ(p->m_typeAIOriginal.m_ea, 2);
        EXPECT_EQ(p->m_typeAIPersistent.m_ea, 2);
        EXPECT_EQ(p->m_baseStats.m_fatigue, 0);
        EXPECT_NE(p->m_baseStats.m_flags & 0x8000, 0u);
        EXPECT_EQ(p->m_dialog, CResRef("multig"));
        EXPECT_EQ(Script(p, 7), CString(c.szLevel7));
        EXPECT_EQ(Script(p, 4), CString(c.bQueued ? "" : "DEFAULT"));
        EXPECT_EQ(p->m_pArea->m_visibility.IsCharacterIdOnMap(p->m_id), !c.bQueued);
        const std::vector<CMessagePartyGold*> gold = Sent<CMessagePartyGold>();
        if (c.bQueued) {
            EXPECT_TRUE(gold.empty());
            EXPECT_EQ(p->m_baseStats.m_gold, 120u);
        } else {
            ASSERT_EQ(gold.size(), 1u);
            EXPECT_EQ(gold[0]->m_nAmount, 120);
            EXPECT_EQ(gold[0]->m_bFeedback, 1);
            EXPECT_EQ(p->m_baseStats.m_gold, 0u);
            EXPECT_EQ(p->m_baseStats.m_reputation, 100);
        }
        // Trigger 4 to every member in portrait order (the joiner among them when it is one).
        const std::vector<CMessageSetTrigger*> triggers = Sent<CMessageSetTrigger>();
        ASSERT_EQ(triggers.size(), static_cast<size_t>(Game().m_nCharacters));
        for (size_t n = 0; n < triggers.size(); n++) {
            EXPECT_EQ(triggers[n]->m_trigger.m_triggerID, 4);
            EXPECT_EQ(triggers[n]->m_targetId, Game().m_characterPortraits[n]);
        }
        Game().m_gameSave.m_nPartyGold = nPartyGold;
    }
    // A member asked to join again: its dialog only.
    CGameSprite* pMember = m_bed.Find(Game().m_characterPortraits[0]);
    ASSERT_NE(pMember, nullptr);
    pMember->m_dialog = CResRef("ZZOLD");
    const BYTE nEA = pMember->m_typeAI.m_ea;
    EXPECT_EQ(Run(pMember, 19), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(pMember->m_dialog, CResRef("multig"));
    EXPECT_EQ(pMember->m_typeAI.m_ea, nEA);
}

// The joiner's dialog and large portrait: a script name with a PDIALOG row takes that row's join
// dialog, one without takes "multig"; a large portrait ending in "L" becomes its "M" variant when a
// bitmap of that name exists, and stays as it is when none does or when it ends otherwise.
TEST_F(CGameSpritePartyTest, TheJoinDialogAndTheLargePortrait)
{
    const std::string sTable = "2DA V1.0\n***\n   JOIN_DIALOG_FILE DREAM_SCRIPT_FILE\nZZJOINER ZZJOINDL ***\n";
    Game().m_ruleTables.m_tPDIALOG.Parse(sTable.c_str(), static_cast<int>(sTable.size()), FALSE);
    struct Case {
        const char* szName;
        const char* szScriptName;
        const char* szPortrait;
        const char* szDialog;
        const char* szPortraitAfter;
    };
    const Case cases[] = {
        { "a PDIALOG row, a portrait with its M variant", "ZZJOINER", "ZZFACEL", "ZZJOINDL", "ZZFACEM" },
        { "no row, an L portrait without an M variant", "ZZSTRAY", "ZZNONEL", "multig", "ZZNONEL" },
        { "an M portrait is not an L one", "ZZJOINER", "ZZFACEM", "ZZJOINDL", "ZZFACEM" },
        { "a portrait ending otherwise", "ZZSTRAY", "ZZFACES", "multig", "ZZFACES" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(PARTY_TEST_ANIMATION);
        cre.sScriptName = c.szScriptName;
        cre.sLargePortrait = c.szPortrait;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(300, 200));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(std::string(static_cast<const char*>(p->GetScriptName())), c.szScriptName);
        EXPECT_EQ(Run(p, 19), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(p->m_dialog, CResRef(c.szDialog));
        EXPECT_EQ(CResRef(p->m_baseStats.m_portraitLarge), CResRef(c.szPortraitAfter));
    }
}

// A member leaving: at -5 hit points it is laid (sequence 9) on the open cell nearest the leader,
// facing the leader; at -10 and at 1 it stays. The start EA 253 makes it hostile with its scripts
// kept, any other neutral with "WTASIGHT" at level 6. A keepsake (ITM flag bit 0) goes to the leader.
TEST_F(CGameSpritePartyTest, LeavingMemberIsLaidDownAndChangesSides)
{
    CGameSprite* pLeader = Member(CPoint(200, 198));
    ASSERT_NE(pLeader, nullptr);
    struct Case {
        const char* szName;
        SHORT nHitPoints;
        BYTE nStartEA;
        BOOL bLaid;
        BYTE nEA;
        DWORD nState;
    };
    const Case cases[] = {
        { "-5", -5, 2, TRUE, 128, 0 },
        { "-10", -10, 2, FALSE, 128, 0 },
        { "1", 1, 2, FALSE, 128, 0 },
        { "-5, frozen", -5, 2, FALSE, 128, 0x40 },
        // A body stays where it fell (the death effects make a member leave at 0 hit points).
        { "dead at 0", 0, 2, FALSE, 128, 0x800 },
        { "start EA 253", 10, 253, FALSE, 255, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const CPoint start(500, 400);
        CGameSprite* p = Member(start);
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_hitPoints = c.nHitPoints;
        p->m_baseStats.m_generalState |= c.nState;
        p->GetActiveStats()->m_generalState |= c.nState;
        p->m_typeAIOriginal.SetEA(c.nStartEA);
        p->m_equipment.m_items[22] = NewItem(PARTY_TEST_KEEPSAKE, 1);
        // A member laid down drops its purse on the ground.
        p->m_baseStats.m_gold = 50;
        CTestCallLog::Clear();
        Messages().clear();

        EXPECT_EQ(Run(p, 21), CGameAIBase::ACTION_DONE);

        EXPECT_EQ(Game().GetCharacterPortraitNum(p->m_id), -1);
        EXPECT_EQ(p->m_typeAI.m_ea, c.nEA);
        EXPECT_EQ(p->m_typeAIPersistent.m_ea, c.nEA);
        EXPECT_EQ(Script(p, 6), CString(c.nEA == 128 ? "WTASIGHT" : ""));
        EXPECT_EQ(p->m_baseStats.m_gold, c.bLaid ? 0u : 50u);
        if (c.bLaid) {
            EXPECT_EQ(p->m_nSequence, CGameSprite::SEQ_TWITCH);
            EXPECT_LE(std::abs(p->m_pos.x / 16 - pLeader->m_pos.x / 16), 1);
            EXPECT_LE(std::abs(p->m_pos.y / 12 - pLeader->m_pos.y / 12), 1);
            EXPECT_EQ(p->m_pos.x % 16, 8);
            EXPECT_EQ(p->m_pos.y % 12, 6);
            EXPECT_EQ(p->m_pArea, pLeader->m_pArea);
        } else {
            EXPECT_EQ(p->m_pos, start);
        }
        // The keepsake goes to the leader; the trigger of the leave to the members left.
        const std::vector<CMessageGiveItem*> gifts = Sent<CMessageGiveItem>();
        ASSERT_EQ(gifts.size(), 1u);
        EXPECT_EQ(gifts[0]->m_targetId, pLeader->m_id);
        EXPECT_EQ(p->m_equipment.m_items[22], nullptr);
        const std::vector<CMessageSetTrigger*> triggers = Sent<CMessageSetTrigger>();
        ASSERT_EQ(triggers.size(), static_cast<size_t>(Game().m_nCharacters));
        EXPECT_EQ(triggers[0]->m_trigger.m_triggerID, 5);
    }
}

// With six members and two waiting, a member leaving lets the first waiting creature in (its join
// completed: on the visibility map, a rebuild asked); the second no longer fits and goes from the
// front of the queue to its end.
TEST_F(CGameSpritePartyTest, AMemberLeavingLetsTheFirstQueuedJoinerIn)
{
    std::vector<CGameSprite*> members;
    for (INT n = 0; n < 6; n++) {
        members.push_back(Member(CPoint(60 + 40 * n, 300)));
        ASSERT_NE(members.back(), nullptr);
    }
    CGameSprite* pFirst = Creature(CPoint(100, 100));
    CGameSprite* pSecond = Creature(CPoint(150, 100));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(Run(pFirst, 19), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Run(pSecond, 19), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(Game().m_aPartyOverflow.GetSize(), 2);
    EXPECT_FALSE(pFirst->m_pArea->m_visibility.IsCharacterIdOnMap(pFirst->m_id));
    pFirst->m_bRefreshStats = FALSE;

    EXPECT_EQ(Run(members[3], 21), CGameAIBase::ACTION_DONE);

    EXPECT_EQ(Game().m_nCharacters, 6);
    EXPECT_NE(Game().GetCharacterPortraitNum(pFirst->m_id), -1);
    EXPECT_TRUE(pFirst->m_pArea->m_visibility.IsCharacterIdOnMap(pFirst->m_id));
    EXPECT_TRUE(pFirst->m_bRefreshStats);
    ASSERT_EQ(Game().m_aPartyOverflow.GetSize(), 1);
    EXPECT_TRUE(Queued(Game(), pSecond->m_id));
    EXPECT_EQ(Game().GetCharacterPortraitNum(pSecond->m_id), -1);

    // The leave message makes a member leave where it runs.
    EXPECT_TRUE(CMessageLeaveParty(members[0]->m_id, members[0]->m_id).Run());
    EXPECT_EQ(Game().GetCharacterPortraitNum(members[0]->m_id), -1);
    EXPECT_EQ(Game().m_nCharacters, 6) << "the second queued creature takes its place";
    EXPECT_NE(Game().GetCharacterPortraitNum(pSecond->m_id), -1);
    EXPECT_EQ(Game().m_aPartyOverflow.GetSize(), 0);
    ASSERT_EQ(Run(pSecond, 21), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(Run(pSecond, 19), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(Run(members[0], 19), CGameAIBase::ACTION_DONE);
    ASSERT_TRUE(Queued(Game(), members[0]->m_id));
    std::swap(members[0], pSecond);

    // A queued creature leaving is only taken off the queue.
    EXPECT_EQ(Run(pSecond, 21), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Game().m_aPartyOverflow.GetSize(), 0);
    EXPECT_EQ(pSecond->m_typeAI.m_ea, 128);
    EXPECT_EQ(Game().m_nCharacters, 6);
}

// Action 242 on a member or a familiar changes nothing; on a creature of no list it makes an ally.
// Action 10 on a charmed ally removes the charms and the ally, and the creature is hostile.
TEST_F(CGameSpritePartyTest, AllyAndEnemyChanges)
{
    CGameSprite* pMember = Member(CPoint(100, 100));
    CGameSprite* pFamiliar = Creature(CPoint(150, 100), 3);
    CGameSprite* pStranger = Creature(CPoint(200, 100));
    ASSERT_TRUE(pMember && pFamiliar && pStranger);
    ASSERT_TRUE(Game().AddCharacterToFamiliars(pFamiliar->m_id));
    struct Case {
        CGameSprite* p;
        BYTE nEA;
    };
    for (const Case& c : { Case { pMember, 2 }, Case { pFamiliar, 3 }, Case { pStranger, 4 } }) {
        EXPECT_EQ(Run(c.p, 242), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(c.p->m_typeAI.m_ea, c.nEA);
    }
    EXPECT_NE(Game().m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(pStranger->m_id))), nullptr);

    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 5);
    record.timing = 1;
    record.duration = 1000;
    pStranger->m_timedEffects.AddTail(
        CGameEffect::CreateEffect(&record, pStranger->m_pos, pStranger->m_id, CPoint(-1, -1), -1));
    EXPECT_EQ(Run(pStranger, 10), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(pStranger->m_typeAI.m_ea, 255);
    EXPECT_EQ(pStranger->m_typeAIOriginal.m_ea, 255);
    EXPECT_EQ(Game().m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(pStranger->m_id))), nullptr);
    EXPECT_EQ(pStranger->m_timedEffects.GetCount(), 0);
}
