// CPersistentEffect: the timed periodic kinds on the statistics list: when they act (the pass
// counter), compressed steps, the repeated effect's interval, the cut-scene gate and copies.
#include <memory>

#include <gtest/gtest.h>

#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CPersistentEffectList.h"
#include "CScreenWorld.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "stream/CWriteStream.h"

namespace {

template <class T>
T* Timed(SHORT nMode, SHORT nPerStep, LONG nTicksLeft)
{
    T* p = new T();
    p->m_mode = nMode;
    p->m_perStep = nPerStep;
    p->m_ticksLeft = nTicksLeft;
    return p;
}

class CPersistentEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CEffWriter::SEffectBlock block;
        block.effectId = 30;
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, "EFF V2.0")) << sError;
        m_bed.Set().ArchiveRecord("FXREP", 1016, out.Buffer());
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
        m_pSprite->m_derivedStats.m_nMaxHitPoints = FULL_HIT_POINTS;
        m_pSprite->m_tempStats.m_nMaxHitPoints = FULL_HIT_POINTS;
        List().ClearAll();
        List().m_nPass = 0;
        Heal();
        CStandInLog::Clear();
    }
    CPersistentEffectList& List() { return m_pSprite->m_derivedStats.m_persistentEffects; }
    // The creature at full health again; the damage dealt since then (every hit is poison damage
    // that takes hit points off the creature).
    void Heal() { m_pSprite->m_baseStats.m_hitPoints = FULL_HIT_POINTS; }
    LONG Lost() const { return FULL_HIT_POINTS - m_pSprite->m_baseStats.m_hitPoints; }
    // The hits of so many points each dealt since the last Heal.
    size_t Damages(LONG nPoints) const { return static_cast<size_t>(Lost() / nPoints); }
    size_t TimedOfId(DWORD nId)
    {
        size_t n = 0;
        POSITION pos = m_pSprite->m_timedEffects.GetHeadPosition();
        while (pos != nullptr) {
            n += static_cast<CGameEffect*>(m_pSprite->m_timedEffects.GetNext(pos))->m_effectId == nId ? 1 : 0;
        }
        return n;
    }

    static constexpr SHORT FULL_HIT_POINTS = 10000;
    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

// Poison 5 points a second for 10 seconds: ten damages, on passes 13 mod 15; disease one pass
// later; regeneration heals on the disease's passes.
TEST_F(CPersistentEffectTest, NormalStepsActOnTheirPasses)
{
    List().AddTail(Timed<CPersistentEffectPoison>(2, 5, 150));
    List().AddTail(Timed<CPersistentEffectDisease>(2, 3, 150));
    List().AddTail(Timed<CPersistentEffectRegeneration>(2, 1, 150));
    std::vector<LONG> poisonPasses;
    std::vector<LONG> diseasePasses;
    for (LONG nPass = 0; nPass < 200; nPass++) {
        const LONG nBefore = Lost();
        m_pSprite->ProcessPersistentEffects(1);
        const LONG nHit = Lost() - nBefore;
        if (nHit == 5) {
            poisonPasses.push_back(nPass);
        } else if (nHit == 3) {
            diseasePasses.push_back(nPass);
        } else {
            EXPECT_EQ(nHit, 0) << "pass " << nPass;
        }
    }
    ASSERT_EQ(poisonPasses.size(), 10u);
    ASSERT_EQ(diseasePasses.size(), 10u);
    for (size_t n = 0; n < 10; n++) {
        EXPECT_EQ(poisonPasses[n], 13 + 15 * static_cast<LONG>(n));
        EXPECT_EQ(diseasePasses[n], 14 + 15 * static_cast<LONG>(n));
    }
    EXPECT_EQ(CStandInLog::EntriesStartingWith("CGameEffectHeal::ApplyEffect ").size(), 10u);
    EXPECT_TRUE(List().IsEmpty()) << "all three ended with their time";
}

// A compressed step longer than the time left counts only the seconds within it.
TEST_F(CPersistentEffectTest, CompressedSteps)
{
    struct Row {
        const char* szCase;
        LONG nPass;
        LONG nTicks;
        size_t nDamages;
    };
    const Row rows[] = {
        { "600 ticks, 450 left", 1, 600, 20 },
        { "600 ticks on a due pass", 14, 600, 21 },
        { "9000 ticks", 1, 9000, 0 },
        { "300 ticks within the time", 1, 300, 20 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        List().ClearAll();
        Heal();
        List().m_nPass = row.nPass;
        List().AddTail(Timed<CPersistentEffectDisease>(2, 1, 450));
        m_pSprite->ProcessPersistentEffects(row.nTicks);
        EXPECT_EQ(Damages(1), row.nDamages);
        EXPECT_EQ(List().IsEmpty(), row.nTicks >= 450);
    }
    // Mode 0 with nothing to deal ends at its first due second.
    List().ClearAll();
    Heal();
    CPersistentEffectDisease* pNone = Timed<CPersistentEffectDisease>(0, 1, 450);
    pNone->m_amount = 0;
    List().AddTail(pNone);
    List().m_nPass = 14;
    m_pSprite->ProcessPersistentEffects(1);
    EXPECT_EQ(Lost(), 0);
    EXPECT_TRUE(List().IsEmpty());
}

// The repeated effect in mode 3, interval 3: nothing for two due seconds, then two applications
// at every due second.
TEST_F(CPersistentEffectTest, RepeatedEffectInterval)
{
    CPersistentEffectRepeatEffect* p = Timed<CPersistentEffectRepeatEffect>(3, 2, 0x7FFFFFFF);
    p->m_interval = 3;
    p->m_resourceName = CResRef("FXREP");
    List().AddTail(p);
    const size_t nBefore = TimedOfId(30);
    std::vector<size_t> afterDue;
    for (LONG nPass = 0; nPass < 60; nPass++) {
        m_pSprite->ProcessPersistentEffects(1);
        if (nPass % 15 == 14) {
            afterDue.push_back(TimedOfId(30) - nBefore);
        }
    }
    EXPECT_EQ(afterDue, (std::vector<size_t> { 0, 0, 2, 4 }));
}

// A cut scene pauses poison, disease and the repeated effect, not regeneration.
TEST_F(CPersistentEffectTest, CutScenesPauseSomeKinds)
{
    m_bed.Game().GetGameSave().m_mode = 0x1016E;
    List().AddTail(Timed<CPersistentEffectPoison>(2, 5, 1000));
    List().AddTail(Timed<CPersistentEffectRegeneration>(2, 1, 1000));
    for (LONG nPass = 0; nPass < 30; nPass++) {
        m_pSprite->ProcessPersistentEffects(1);
    }
    EXPECT_EQ(Damages(5), 0u);
    EXPECT_EQ(CStandInLog::EntriesStartingWith("CGameEffectHeal::ApplyEffect ").size(), 2u);
    m_bed.Game().GetGameSave().m_mode = 0xFFFFFFFF;
    for (LONG nPass = 0; nPass < 30; nPass++) {
        m_pSprite->ProcessPersistentEffects(1);
    }
    EXPECT_EQ(Damages(5), 2u);
}

// During a time stop only the creature that stopped time, or one immune to it, is poisoned.
TEST_F(CPersistentEffectTest, TimeStopHoldsOthers)
{
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    struct Row {
        const char* szCase;
        BOOL bExempt;
        DWORD nStat197;
        size_t nDamages;
    };
    const Row rows[] = {
        { "held", FALSE, 0, 0 },
        { "the creature that stopped time", TRUE, 0, 1 },
        { "immune to time stops", FALSE, 1, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        List().ClearAll();
        List().m_nPass = 0;
        Heal();
        List().AddTail(Timed<CPersistentEffectPoison>(2, 5, 1000));
        pWorld->m_tickState.nFreezeTicks = 100;
        pWorld->m_tickState.nFreezeExemptId = row.bExempt ? m_pSprite->m_id : -1;
        m_pSprite->m_derivedStats.m_nStat197 = row.nStat197;
        m_pSprite->m_tempStats.m_nStat197 = row.nStat197;
        for (LONG nPass = 0; nPass < 15; nPass++) {
            m_pSprite->ProcessPersistentEffects(1);
        }
        EXPECT_EQ(Damages(5), row.nDamages);
    }
    pWorld->m_tickState.nFreezeTicks = 0;
    pWorld->m_tickState.nFreezeExemptId = -1;
    m_pSprite->m_derivedStats.m_nStat197 = 0;
    m_pSprite->m_tempStats.m_nStat197 = 0;
}

// Copying statistics copies the objects with all their fields; removal by kind marks them.
TEST_F(CPersistentEffectTest, CopiesAndRemovalByKind)
{
    CPersistentEffectPoison* p = Timed<CPersistentEffectPoison>(3, 7, 321);
    p->m_interval = 4;
    p->m_intervalCounter = 2;
    p->m_amount = 9;
    p->m_sourceId = 44;
    List().AddTail(p);
    List().AddTail(Timed<CPersistentEffectRegeneration>(2, 1, 100));
    List().m_nPass = 17;
    CDerivedStats copy;
    copy = m_pSprite->m_derivedStats;
    ASSERT_EQ(copy.m_persistentEffects.GetCount(), 2);
    EXPECT_EQ(copy.m_persistentEffects.m_nPass, 17);
    auto* pCopy = dynamic_cast<CPersistentEffectPoison*>(static_cast<CPersistentEffect*>(copy.m_persistentEffects.GetHead()));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy, p);
    EXPECT_EQ(pCopy->m_mode, 3);
    EXPECT_EQ(pCopy->m_perStep, 7);
    EXPECT_EQ(pCopy->m_ticksLeft, 321);
    EXPECT_EQ(pCopy->m_interval, 4);
    EXPECT_EQ(pCopy->m_intervalCounter, 2);
    EXPECT_EQ(pCopy->m_amount, 9);
    EXPECT_EQ(pCopy->m_sourceId, 44);
    EXPECT_EQ(pCopy->m_type, CPersistentEffect::TYPE_POISON);
    List().RemoveByType(CPersistentEffect::TYPE_POISON);
    m_pSprite->ProcessPersistentEffects(1);
    EXPECT_EQ(List().GetCount(), 1);
    EXPECT_EQ(Damages(7), 0u);
}
