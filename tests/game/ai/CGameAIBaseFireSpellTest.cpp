// CGameAIBase: immediate spell releases at objects and points: the ability by caster level, the
// range test, the routing of the effects by target type (the special screens, the projectile,
// dropped data), and the spell-cast triggers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CWildSurgeModifiers.h"
#include "CasterLevelSupport.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD FIRE_ANIMATION = 0x7F01;

class FireTestDoor : public CGameAIBase {
public:
    FireTestDoor() { m_objectType = CGameObject::TYPE_DOOR; }
};

ItemEffectBytes FireBlock(WORD nId, BYTE nTarget)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = nTarget;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// A spell of one ability per minimum level; ability n has projectile type 11 + n, range nRange
// and the given effects.
std::vector<BYTE> FireSpellBytes(std::initializer_list<WORD> aLevels, WORD nRange,
    const std::vector<ItemEffectBytes>& aEffects = {}, WORD nSpellType = 1)
{
    SSplFile spell;
    spell.nName = 4100;
    spell.nSpellType = nSpellType;
    spell.nLevel = 2;
    WORD nProjectile = 11;
    for (WORD nLevel : aLevels) {
        SSplAbility a;
        a.nMinCasterLevel = nLevel;
        a.nRange = nRange;
        a.nProjectileType = nProjectile++;
        a.aEffects = aEffects;
        spell.aAbilities.push_back(a);
    }
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class CGameAIBaseFireSpellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZFLVL", "SPL", FireSpellBytes({ 1, 5, 9 }, 0xFFFF));
        m_bed.Set().Record("ZZFHIGH", "SPL", FireSpellBytes({ 5 }, 0xFFFF));
        m_bed.Set().Record("ZZFRANGE", "SPL", FireSpellBytes({ 1 }, 6));
        m_bed.Set().Record("ZZFSELF", "SPL", FireSpellBytes({ 1 }, 0xFFFF, { FireBlock(17, 1) }));
        m_bed.Set().Record("ZZFODD", "SPL",
            FireSpellBytes(
                { 1 }, 0xFFFF, { FireBlock(17, 0), FireBlock(17, 10), FireBlock(61, 2), FireBlock(17, 2) }));
        m_bed.Set().Record("ZZFGROUP", "SPL", FireSpellBytes({ 1 }, 0xFFFF, { FireBlock(17, 7) }));
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(FIRE_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(FIRE_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        m_pCaster->m_bRecordFeedBack = TRUE;
        ASSERT_NE(m_pTarget, nullptr);
        m_pDoor = new FireTestDoor();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(300, 96), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        Messages().clear();
        CTestCallLog::Clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == T::SUBTYPE) {
                a.push_back(static_cast<T*>(p.get()));
            }
        }
        return a;
    }

    // The triggers of an id sent, by receiver.
    std::vector<LONG> TriggerReceivers(SHORT nTrigger)
    {
        std::vector<LONG> a;
        for (CMessageSetTrigger* p : Sent<CMessageSetTrigger>()) {
            if (p->m_trigger.GetTriggerID() == nTrigger) {
                a.push_back(p->m_targetId);
            }
        }
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
    CGameAIBase* m_pDoor = nullptr;
};

// The ability fits the caster's level (a door is level 1, a modifier scales the level but never
// below 1), and the range test: exactly the range is in range.
TEST_F(CGameAIBaseFireSpellTest, AbilityByCasterLevelAndTheRange)
{
    CWildSurgeModifiers none;
    none.m_levelPercent = 0;
    const struct {
        const char* szCase;
        BOOL bDoor;
        INT nCasterLevel;
        const char* szSpell;
        const CWildSurgeModifiers* pModifier;
        LONG nTargetX; // -1: the target creature where it stands
        SHORT nResult;
        LONG nProjectile; // the type fired, -1 for none
        size_t nOutOfRangeLines;
    } aCases[] = {
        { "door, first ability needs 5", TRUE, 1, "ZZFHIGH", nullptr, -1, CGameAIBase::ACTION_FAILED, -1, 0 },
        { "levels 1/5/9 at 7", FALSE, 7, "ZZFLVL", nullptr, -1, CGameAIBase::ACTION_DONE, 12, 0 },
        { "levels 1/5/9 at 9", FALSE, 9, "ZZFLVL", nullptr, -1, CGameAIBase::ACTION_DONE, 13, 0 },
        { "level percent 0 gives level 1", FALSE, 9, "ZZFLVL", &none, -1, CGameAIBase::ACTION_DONE, 11, 0 },
        { "door fires a level-1 spell", TRUE, 1, "ZZFLVL", nullptr, -1, CGameAIBase::ACTION_DONE, 11, 0 },
        // Caster in cell 6; range 6: cell 12 is exactly in range, cell 13 is not.
        { "range exactly equal", FALSE, 1, "ZZFRANGE", nullptr, 12 * 16 + 4, CGameAIBase::ACTION_DONE, 11,
            0 },
        { "one cell beyond", FALSE, 1, "ZZFRANGE", nullptr, 13 * 16 + 4, CGameAIBase::ACTION_FAILED, -1, 1 },
        { "missing spell", FALSE, 1, "ZZFNONE", nullptr, -1, CGameAIBase::ACTION_FAILED, -1, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        SetCasterLevel(*m_pCaster, c.nCasterLevel);
        if (c.nTargetX >= 0) {
            m_pTarget->m_pos = CPoint(c.nTargetX, 96);
        } else {
            m_pTarget->m_pos = CPoint(196, 96);
        }
        CGameAIBase* pCaster = c.bDoor ? m_pDoor : m_pCaster;
        const SHORT nResult = pCaster->FireSpell(
            CResRef(c.szSpell), m_pTarget, c.nTargetX >= 0, 4101, c.pModifier, TRUE, FALSE);
        EXPECT_EQ(nResult, c.nResult);
        const auto aFired = Sent<CMessageFireProjectile>();
        if (c.nProjectile < 0) {
            EXPECT_TRUE(aFired.empty());
            EXPECT_TRUE(TriggerReceivers(161).empty());
        } else {
            ASSERT_EQ(aFired.size(), 1u);
            EXPECT_EQ(aFired[0]->m_nProjectileType, c.nProjectile);
            EXPECT_EQ(aFired[0]->m_projectileTargetId, m_pTarget->m_id);
            EXPECT_EQ(TriggerReceivers(161), std::vector<LONG>({ m_pTarget->m_id }));
            // A mage spell: 145 to the objects around and the area's script object.
            const auto aCast = TriggerReceivers(145);
            EXPECT_FALSE(aCast.empty());
            EXPECT_EQ(aCast.back(), m_bed.Area().m_iAreaAI);
        }
        EXPECT_EQ(Sent<CMessageDisplayTextRef>().size(), c.nOutOfRangeLines);
    }
}

// Where effects go: on the caster at once during the character generation screen, as a message
// otherwise; target types outside 1 to 9 and effects the factory cannot make are dropped, the
// release goes on; a target-group effect of a point release reaches nobody; no trigger 161 for
// a point.
TEST_F(CGameAIBaseFireSpellTest, EffectRoutingAndPointReleases)
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    CEngine* pWasActive = pApp->m_pActiveEngine;
    // The screen the application makes at its start, when the bed has none.
    std::unique_ptr<CScreenCreateChar> pCreateChar;
    if (pApp->m_pEngineCreateChar == nullptr) {
        pCreateChar = std::make_unique<CScreenCreateChar>();
        pApp->m_pEngineCreateChar = pCreateChar.get();
    }
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    const LONG nFiledBefore = static_cast<LONG>(m_pCaster->m_timedEffects.GetCount());
    const struct {
        const char* szCase;
        const char* szSpell;
        BOOL bCharGen;
        BOOL bPoint;
        size_t nDirect; // AddEffect calls on the caster
        size_t nMessages; // CMessageAddEffect queued
        CPoint ptFire; // where the projectile (type 11) is fired
    } aCases[] = {
        { "self during character generation", "ZZFSELF", TRUE, FALSE, 1, 0, CPoint(196, 96) },
        { "self outside", "ZZFSELF", FALSE, FALSE, 0, 1, CPoint(196, 96) },
        { "types 0 and 10, an unmade effect", "ZZFODD", FALSE, FALSE, 0, 1, CPoint(196, 96) },
        { "target group at a point", "ZZFGROUP", FALSE, TRUE, 0, 0, CPoint(250, 120) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        CTestCallLog::Clear();
        m_pCaster->m_aAddEffectCalls.clear();
        pApp->m_pActiveEngine = c.bCharGen ? static_cast<CEngine*>(pApp->m_pEngineCreateChar) : pWasActive;
        const SHORT nResult = c.bPoint ? m_pCaster->FireSpellPoint(CResRef(c.szSpell), CPoint(250, 120),
                                  FALSE, static_cast<STRREF>(-1), nullptr, TRUE, FALSE)
                                       : m_pCaster->FireSpell(CResRef(c.szSpell), m_pTarget, FALSE,
                                           static_cast<STRREF>(-1), nullptr, TRUE, FALSE);
        pApp->m_pActiveEngine = pWasActive;
        EXPECT_EQ(nResult, CGameAIBase::ACTION_DONE);
        EXPECT_EQ(m_pCaster->m_aAddEffectCalls.size(), c.nDirect);
        const auto aAdded = Sent<CMessageAddEffect>();
        EXPECT_EQ(aAdded.size(), c.nMessages);
        // The projectile's launch is announced to the other machines (the instant projectile
        // of type 11 has delivered its effects by then).
        const auto aFired = Sent<CMessageFireProjectile>();
        ASSERT_EQ(aFired.size(), 1u);
        EXPECT_EQ(aFired[0]->m_nProjectileType, 11);
        EXPECT_EQ(
            aFired[0]->m_projectileTargetId, c.bPoint ? CGameObjectArray::INVALID_INDEX : m_pTarget->m_id);
        EXPECT_EQ(aFired[0]->m_ptTarget, c.ptFire);
        if (c.bPoint) {
            EXPECT_TRUE(TriggerReceivers(161).empty());
            EXPECT_FALSE(TriggerReceivers(145).empty());
        }
        // The feedback of the cast (code 5) is reported whatever the route.
        ASSERT_FALSE(m_pCaster->m_aFeedBackCalls.empty());
        EXPECT_EQ(m_pCaster->m_aFeedBackCalls.back().nFeedback, 5);
    }
    if (pCreateChar != nullptr) {
        pApp->m_pEngineCreateChar = nullptr;
    }
    // Every effect that was not handed over is gone (the caster keeps what it filed).
    Messages().clear();
    EXPECT_EQ(CGameEffect::GetInstanceCount(),
        nEffectsBefore + static_cast<LONG>(m_pCaster->m_timedEffects.GetCount()) - nFiledBefore);
}

} // namespace
