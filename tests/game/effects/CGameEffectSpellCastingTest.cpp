// The spell-casting opcodes: 146 at once and queued, waiting outside an area and without a
// source; 148 at once and queued; 311's wishes against stat 39 over seeded draws; 214's known-spell
// and table modes; 252's failure spells and its stops; 145's flags, quick spells and feedback.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CButtonData.h"
#include "CCreatureFileKnownSpell.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameEffectOpcodes.h"
#include "CItemEffectWriter.h"
#include "CMessageAppendAction.h"
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"
#include "COmnButtonArray.h"
#include "CScreenInventory.h"
#include "CSplWriter.h"
#include "CWarningRecorder.h"
#include "CasterLevelSupport.h"
#include "EffectStatesBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CAST_PROJECTILE = 40;
constexpr WORD NEAR_PROJECTILE = 41;
constexpr WORD WISH_PROJECTILE = 100;
constexpr STRREF KNOWN_NAME = 5101;

struct SAbility {
    WORD nMinLevel;
    const char* szIcon;
    BYTE nTarget;
    BYTE nCount;
};

std::vector<BYTE> SpellBytes(WORD nProjectile, WORD nRange, const std::vector<SAbility>& aAbilities = { { 1, "", 1, 0 } },
    STRREF nName = 4100)
{
    SSplFile spell;
    spell.nName = nName;
    spell.nSpellType = 1;
    spell.nLevel = 1;
    for (const SAbility& a : aAbilities) {
        SSplAbility ability;
        ability.nMinCasterLevel = a.nMinLevel;
        ability.sIcon = a.szIcon;
        ability.nTargetType = a.nTarget;
        ability.nByte0D = a.nCount;
        ability.nRange = nRange;
        ability.nProjectileType = nProjectile;
        spell.aAbilities.push_back(ability);
    }
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

std::string WishName(INT n)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "SPWISH%02d", n + 1);
    return sz;
}

class CGameEffectSpellCastingTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_bed.Set();
        set.Record("ZZCAST", "SPL", SpellBytes(CAST_PROJECTILE, 0xFFFF));
        set.Record("ZZNEAR", "SPL", SpellBytes(NEAR_PROJECTILE, 2));
        for (INT n = 0; n < CGameEffectCastWishSpell::WISH_COUNT; n++) {
            set.Record(WishName(n), "SPL", SpellBytes(static_cast<WORD>(WISH_PROJECTILE + n), 0xFFFF));
        }
        set.Record("ZZKNOWN1", "SPL",
            SpellBytes(CAST_PROJECTILE, 0xFFFF, { { 1, "ZZICON1", 5, 2 }, { 9, "ZZICON9", 1, 0 } }, KNOWN_NAME));
        set.Record("ZZHIGH", "SPL", SpellBytes(CAST_PROJECTILE, 0xFFFF, { { 10, "ZZICONH", 1, 0 } }));
        set.Record("SPWI124", "SPL", SpellBytes(CAST_PROJECTILE, 0xFFFF));
        const std::string sTable = "2DA V1.0\n*\n        SPELL TYPE\nROW0    zzknown1 4\nROW1    ZZMISS 5\n";
        set.Record("ZZCHOICE", "2DA", std::vector<BYTE>(sTable.begin(), sTable.end()));
        EffectStatesBed::SetUp();
    }

    // An effect of the id with the spell resource, source and target point, at its constructed
    // state (applied directly by the cases).
    static std::unique_ptr<CGameEffect> Spell(
        WORD nId, const char* szSpell, LONG nParam1, LONG nParam2, LONG sourceId = -1, CPoint target = CPoint(-1, -1))
    {
        std::unique_ptr<CGameEffect> p = Make(nId, nParam1, nParam2);
        p->m_resource = CResRef(szSpell);
        p->m_sourceId = sourceId;
        p->m_targetX = target.x;
        p->m_targetY = target.y;
        return p;
    }

    static long Count(const std::vector<std::string>& a, const char* sz)
    {
        return static_cast<long>(std::count(a.begin(), a.end(), std::string(sz)));
    }

    // The projectile types fired so far.
    static std::vector<LONG> FiredTypes()
    {
        std::vector<LONG> a;
        for (CMessageFireProjectile* p : Sent<CMessageFireProjectile>()) {
            a.push_back(p->m_nProjectileType);
        }
        return a;
    }
};

} // namespace

// 146: at once, a creature in no area neither casts nor ends and casts at the first application
// after it is back in an area; without a source the creature is its own caster. Queued, the cast
// is an action 113 handed to the creature's queue with the creature's own type as its target.
TEST_F(CGameEffectSpellCastingTest, CastSpellAtOnceWaitsForAnAreaAndQueues)
{
    CGameSprite& target = Add();
    CGameSprite& caster = Add(CPoint(300, 200));
    const struct {
        const char* szCase;
        LONG nParam2;
        LONG sourceId; // -2: the caster
        BOOL bInArea;
        BOOL bDone;
        size_t nFireSpell;
        size_t nAppend;
    } aCases[] = {
        { "at once in no area waits", 1, -2, FALSE, FALSE, 0, 0 },
        { "at once from the caster", 1, -2, TRUE, TRUE, 1, 0 },
        { "at once without a source", 1, -1, TRUE, TRUE, 1, 0 },
        { "queued", 0, -2, TRUE, TRUE, 0, 1 },
        { "queued without a source", 0, -1, TRUE, TRUE, 0, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ClearMessages();
        const LONG sourceId = c.sourceId == -2 ? caster.m_id : c.sourceId;
        const LONG expectedCaller = c.sourceId == -2 ? caster.m_id : target.m_id;
        auto p = Spell(146, "ZZCAST", 7, c.nParam2, sourceId);
        CGameArea* pArea = target.m_pArea;
        if (!c.bInArea) {
            target.m_pArea = nullptr;
        }
        EXPECT_TRUE(p->ApplyEffect(&target));
        target.m_pArea = pArea;
        EXPECT_EQ(p->m_done != FALSE, c.bDone);
        const auto aFire = Sent<CMessageFireSpell>();
        const auto aAppend = Sent<CMessageAppendAction>();
        ASSERT_EQ(aFire.size(), c.nFireSpell);
        ASSERT_EQ(aAppend.size(), c.nAppend);
        if (!aFire.empty()) {
            EXPECT_EQ(aFire[0]->m_callerId, expectedCaller);
            EXPECT_EQ(aFire[0]->m_targetId, expectedCaller) << "the message runs on the caster";
            EXPECT_EQ(aFire[0]->m_spellTargetId, target.m_id);
            EXPECT_STREQ(static_cast<const char*>(aFire[0]->m_spell), "ZZCAST");
            // Run, the caller casts at the target.
            RunMessages();
            const auto aFired = Sent<CMessageFireProjectile>();
            ASSERT_EQ(aFired.size(), 1u);
            EXPECT_EQ(aFired[0]->m_nProjectileType, CAST_PROJECTILE);
            EXPECT_EQ(aFired[0]->m_projectileTargetId, target.m_id);
            EXPECT_EQ(aFired[0]->m_callerId, expectedCaller);
        }
        if (!aAppend.empty()) {
            const CAIAction& action = aAppend[0]->m_action;
            EXPECT_EQ(aAppend[0]->m_callerId, expectedCaller);
            EXPECT_EQ(aAppend[0]->m_targetId, target.m_id);
            EXPECT_EQ(action.GetActionID(), 113);
            EXPECT_EQ(action.GetSpecificID(), 7);
            EXPECT_STREQ(static_cast<const char*>(action.GetString1()), "ZZCAST");
            EXPECT_EQ(action.m_target.m_instanceId, target.GetAIType().m_instanceId);
        }
        if (!c.bDone) {
            // Back in its area, the next application casts.
            ClearMessages();
            EXPECT_TRUE(p->ApplyEffect(&target));
            EXPECT_TRUE(p->m_done);
            EXPECT_EQ(Sent<CMessageFireSpell>().size(), 1u);
        }
    }
}

// 148: at once the creature casts at the point, a point beyond the range casting nothing; queued
// it is an action 114 with the point, m_param1 and -1. Both end.
TEST_F(CGameEffectSpellCastingTest, CastSpellAtAPoint)
{
    CGameSprite& c = Add(CPoint(100, 96));
    const struct {
        const char* szCase;
        const char* szSpell;
        LONG nParam2;
        CPoint point;
        std::vector<LONG> aFired;
        size_t nAppend;
    } aCases[] = {
        { "at once", "ZZCAST", 1, CPoint(400, 96), { CAST_PROJECTILE }, 0 },
        { "at once within range 2", "ZZNEAR", 1, CPoint(100 + 16, 96), { NEAR_PROJECTILE }, 0 },
        { "at once beyond the range", "ZZNEAR", 1, CPoint(400, 96), {}, 0 },
        { "queued", "ZZNEAR", 0, CPoint(400, 96), {}, 1 },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        ClearMessages();
        auto p = Spell(148, k.szSpell, 3, k.nParam2, c.m_id, k.point);
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ(FiredTypes(), k.aFired);
        const auto aAppend = Sent<CMessageAppendAction>();
        ASSERT_EQ(aAppend.size(), k.nAppend);
        if (!aAppend.empty()) {
            const CAIAction& action = aAppend[0]->m_action;
            EXPECT_EQ(action.GetActionID(), 114);
            EXPECT_EQ(action.GetDest(), k.point);
            EXPECT_EQ(action.GetSpecificID(), 3);
            EXPECT_EQ(action.GetSpecificID2(), -1);
            EXPECT_STREQ(static_cast<const char*>(action.GetString1()), k.szSpell);
            EXPECT_EQ(aAppend[0]->m_targetId, c.m_id);
        }
    }
}

// 311: r = rand() * 25 >> 15 picks a wish and its accepted range of stat 39; draws go on until one
// is accepted and that spell is cast at the creature itself. The spell cast after each seed is
// the one the table and the draws give, worked out here from the same seeded generator.
TEST_F(CGameEffectSpellCastingTest, WishesFollowStat39OverSeededDraws)
{
    // The table of accepted ranges, written out.
    auto accepts = [](INT nWish, LONG nStat) -> bool {
        const INT k = nWish + 1;
        if (k == 1 || k == 2 || k == 3 || k == 4 || k == 6) {
            return nStat >= 10;
        }
        if (k == 8 || k == 15) {
            return nStat >= 15;
        }
        if (k == 18 || k == 20 || k == 21) {
            return nStat <= 17;
        }
        if (k == 19 || k == 22 || k == 23 || k == 24) {
            return nStat <= 9;
        }
        return true;
    };
    CGameSprite& c = Add();
    const struct {
        LONG nStat;
        std::set<INT> aNever; // wishes never cast (1-based)
    } aCases[] = {
        { 25, { 18, 19, 20, 21, 22, 23, 24 } },
        { 5, { 1, 2, 3, 4, 6, 8, 15 } },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.nStat);
        c.GetActiveStats()->m_nWIS = static_cast<SHORT>(k.nStat);
        std::set<INT> aCast;
        for (unsigned n = 1; n <= 60; n++) {
            // Seeds far apart: the first draws of neighbouring seeds are close together.
            const unsigned nSeed = n * 104729u;
            std::srand(nSeed);
            INT nExpected = -1;
            do {
                nExpected = (std::rand() * 25) >> 15;
            } while (!accepts(nExpected, k.nStat));
            std::srand(nSeed);
            ClearMessages();
            auto p = Spell(311, "", 0, 0);
            EXPECT_TRUE(p->ApplyEffect(&c));
            EXPECT_TRUE(p->m_done);
            const auto aFired = Sent<CMessageFireProjectile>();
            ASSERT_EQ(aFired.size(), 1u);
            EXPECT_EQ(aFired[0]->m_nProjectileType, WISH_PROJECTILE + nExpected);
            EXPECT_EQ(aFired[0]->m_projectileTargetId, c.m_id);
            aCast.insert(static_cast<INT>(aFired[0]->m_nProjectileType - WISH_PROJECTILE + 1));
        }
        for (INT n : k.aNever) {
            EXPECT_EQ(aCast.count(n), 0u) << n;
        }
        EXPECT_GT(aCast.size(), 5u);
    }
}

// 214, known spells: every known mage spell but "SPWI124" is offered, with the ability of the
// caster's level; a spell without one is not offered, a missing spell is reported and skipped.
// Stat 154 rises by the casting level and the bar shows the choices.
TEST_F(CGameEffectSpellCastingTest, SelectSpellOffersKnownMageSpells)
{
    CGameSprite& c = Add();
    SetCasterLevel(c, 3);
    ASSERT_TRUE(c.AddKnownSpellMage(CResRef("ZZKNOWN1"), 0));
    ASSERT_TRUE(c.AddKnownSpellMage(CResRef("SPWI124"), 0));
    ASSERT_TRUE(c.AddKnownSpellMage(CResRef("ZZHIGH"), 1));
    // A known spell without its resource (the creature file names it; nothing adds it now).
    auto* pMissing = new CCreatureFileKnownSpell();
    pMissing->m_knownSpellId = CResRef("ZZMISS");
    pMissing->m_spellLevel = 2;
    pMissing->m_spellType = CCreatureFileKnownSpell::KIND_MAGE;
    c.m_knownSpellsMage[2].AddTail(pMissing);
    CWarningRecorder warnings;
    const LONG nStatBefore = c.m_derivedStats.m_nStat154;
    auto p = Spell(214, "", 0, 1);
    EXPECT_TRUE(p->ApplyEffect(&c));
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(c.m_derivedStats.m_nStat154, nStatBefore + 3);
    EXPECT_EQ(Count(warnings.Messages(), "I know a spell that doesn't exist?"), 1);
    ASSERT_NE(c.m_plstSelectSpell, nullptr);
    ASSERT_EQ(c.m_plstSelectSpell->GetCount(), 1);
    const CButtonData& r = *c.m_plstSelectSpell->GetRecord(0);
    EXPECT_EQ(r.m_icon, CResRef("ZZICON1"));
    EXPECT_EQ(r.m_name, KNOWN_NAME);
    EXPECT_EQ(r.m_abilityId.m_kind, CGameEffectSelectSpell::KIND_KNOWN);
    EXPECT_EQ(r.m_abilityId.m_slot, -1);
    EXPECT_EQ(r.m_abilityId.m_ability, -1);
    EXPECT_EQ(r.m_abilityId.m_spellResRef, CResRef("ZZKNOWN1"));
    EXPECT_EQ(r.m_abilityId.m_targetType, 5);
    EXPECT_EQ(r.m_abilityId.m_targetCount, 2);
    EXPECT_EQ(r.m_abilityId.m_tooltip, KNOWN_NAME);
    EXPECT_EQ(r.m_count, 1);
    EXPECT_EQ(r.m_bDisabled, 0);
    EXPECT_EQ(r.m_bUsableWithoutCount, 0);
    EXPECT_EQ(Game().m_cButtonArray.m_nState, COmnButtonArray::STATE_EFFECT_SPELL_CHOICE);
}

// 214, table mode: each row's spell (upper-cased) with the kind of its second column; a missing
// spell is reported. An empty table name leaves the choices and the bar alone.
TEST_F(CGameEffectSpellCastingTest, SelectSpellFromATableAndWithoutOne)
{
    CGameSprite& c = Add();
    CWarningRecorder warnings;
    auto p = Spell(214, "ZZCHOICE", 0, 0);
    EXPECT_TRUE(p->ApplyEffect(&c));
    EXPECT_EQ(Count(warnings.Messages(), "Spell missing in 2DA"), 1);
    ASSERT_NE(c.m_plstSelectSpell, nullptr);
    ASSERT_EQ(c.m_plstSelectSpell->GetCount(), 1);
    const CButtonDataList* pKept = c.m_plstSelectSpell;
    EXPECT_EQ(pKept->GetRecord(0)->m_abilityId.m_spellResRef, CResRef("ZZKNOWN1"));
    EXPECT_EQ(pKept->GetRecord(0)->m_abilityId.m_kind, 4);

    Game().m_cButtonArray.SetState(COmnButtonArray::STATE_EFFECT_SPELL_CHOICE - 10);
    const INT nBar = Game().m_cButtonArray.m_nState;
    auto pEmpty = Spell(214, "", 0, 0);
    EXPECT_TRUE(pEmpty->ApplyEffect(&c));
    EXPECT_TRUE(pEmpty->m_done);
    EXPECT_EQ(c.m_plstSelectSpell, pKept);
    EXPECT_EQ(c.m_plstSelectSpell->GetCount(), 1);
    EXPECT_EQ(Game().m_cButtonArray.m_nState, nBar);
}

// 252: the failure spell's name; the effect waits in no area, ends without a cast when seven
// such projectiles were armed in the two periods before or an enemy is in sight, and casts at
// the point when its roll is below stat 137.
TEST_F(CGameEffectSpellCastingTest, CastUnlessEnemiesAreNear)
{
    EXPECT_EQ(CGameEffectOp252::FailureSpell(CResRef("ABCDEFG")), CResRef("ABCDEFGF"));
    EXPECT_EQ(CGameEffectOp252::FailureSpell(CResRef("ABCDEFGH")), CResRef("ABCDEFGF"));
    EXPECT_EQ(CGameEffectOp252::FailureSpell(CResRef("AB")), CResRef("ABF"));

    CGameSprite& c = Add(CPoint(100, 96));
    c.GetActiveStats()->m_nSetTraps = 100; // every roll is below it
    const struct {
        const char* szCase;
        BOOL bInArea;
        LONG nArmed1;
        LONG nArmed2;
        BOOL bEnemy;
        BOOL bDone;
        std::vector<LONG> aFired;
    } aCases[] = {
        { "no area: waits", FALSE, 0, 0, FALSE, FALSE, {} },
        { "six armed: casts", TRUE, 3, 3, FALSE, TRUE, { CAST_PROJECTILE } },
        { "seven armed: ends", TRUE, 4, 3, FALSE, TRUE, {} },
        { "an enemy in sight: ends", TRUE, 0, 0, TRUE, TRUE, {} },
    };
    CGameSprite* pEnemy = nullptr;
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        ClearMessages();
        if (k.bEnemy && pEnemy == nullptr) {
            pEnemy = &Add(CPoint(160, 96));
            pEnemy->m_typeAI.m_ea = 255;
            m_bed.Area().UpdateVertLists();
        }
        c.m_pArea->m_tickHistoryC[1] = k.nArmed1;
        c.m_pArea->m_tickHistoryC[2] = k.nArmed2;
        auto p = Spell(252, "ZZCAST", 0, 0, c.m_id, CPoint(300, 96));
        CGameArea* pArea = c.m_pArea;
        if (!k.bInArea) {
            c.m_pArea = nullptr;
        }
        EXPECT_TRUE(p->ApplyEffect(&c));
        c.m_pArea = pArea;
        EXPECT_EQ(p->m_done != FALSE, k.bDone);
        EXPECT_EQ(FiredTypes(), k.aFired);
    }
    c.m_pArea->m_tickHistoryC[1] = 0;
    c.m_pArea->m_tickHistoryC[2] = 0;
}

// 145: the type's flag is set at every application and the type's quick spells are emptied;
// a party mage is told once (feedback and the inventory's message are given on the first
// application only); type 2 gives no feedback; a type outside 0-2 ends the effect.
TEST_F(CGameEffectSpellCastingTest, DisableSpellType)
{
    CGameSprite& member = AddMember();
    SetCasterLevel(member, 5);
    Game().m_group.AddSprite(member);
    // The screen the application makes at its start, when the bed has none.
    std::unique_ptr<CScreenInventory> pOwnInventory;
    if (g_pTavrelTessel->m_pEngineInventory == nullptr) {
        pOwnInventory = std::make_unique<CScreenInventory>();
        g_pTavrelTessel->m_pEngineInventory = pOwnInventory.get();
    }
    CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
    CEngine* pWasActive = g_pTavrelTessel->m_pActiveEngine;
    g_pTavrelTessel->m_pActiveEngine = pInventory;
    const struct {
        const char* szCase;
        LONG nType;
        const char* szQuick; // the quick spell that is emptied
        const char* szKept; // one that stays
        STRREF nMessage; // the inventory's pending message after the first application
    } aCases[] = {
        { "mage", 0, "SPWI101", "SPPR101", 8856 },
        { "priest (the creature is a mage)", 1, "SPPR101", "SPIN101", 0 },
        { "innate", 2, "SPIN101", "SPWI101", 0 },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        member.m_quickSpells[0] = CButtonData();
        member.m_quickSpells[0].m_abilityId.m_spellResRef = CResRef(k.szQuick);
        member.m_quickSpells[1] = CButtonData();
        member.m_quickSpells[1].m_abilityId.m_spellResRef = CResRef(k.szKept);
        for (LONG& flag : member.m_derivedStats.m_bSpellTypeDisabled) {
            flag = FALSE;
        }
        pInventory->m_nPendingMessage = 0;
        auto p = Spell(145, "", 0, k.nType);
        EXPECT_TRUE(p->m_firstCall);
        EXPECT_TRUE(p->ApplyEffect(&member));
        EXPECT_FALSE(p->m_done);
        EXPECT_FALSE(p->m_firstCall);
        EXPECT_EQ(pInventory->m_nPendingMessage, k.nMessage);
        for (LONG n = 0; n < CDerivedStats::DISABLED_SPELL_TYPES; n++) {
            EXPECT_EQ(member.m_derivedStats.m_bSpellTypeDisabled[n] != FALSE, n == k.nType) << n;
        }
        EXPECT_TRUE(member.m_quickSpells[0].m_abilityId.m_spellResRef.IsEmpty());
        EXPECT_EQ(member.m_quickSpells[1].m_abilityId.m_spellResRef, CResRef(k.szKept));
        // A second application sets the flag again.
        member.m_derivedStats.m_bSpellTypeDisabled[k.nType] = FALSE;
        pInventory->m_nPendingMessage = 0;
        EXPECT_TRUE(p->ApplyEffect(&member));
        EXPECT_TRUE(member.m_derivedStats.m_bSpellTypeDisabled[k.nType]);
        EXPECT_EQ(pInventory->m_nPendingMessage, 0u);
    }
    auto pOdd = Spell(145, "", 0, 3);
    EXPECT_TRUE(pOdd->ApplyEffect(&member));
    EXPECT_TRUE(pOdd->m_done);
    Game().m_group.RemoveAll();
    g_pTavrelTessel->m_pActiveEngine = pWasActive;
    if (pOwnInventory != nullptr) {
        g_pTavrelTessel->m_pEngineInventory = nullptr;
    }
}
