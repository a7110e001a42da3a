// CPersistentEffect: the timed periodic kinds on the statistics list: when they act (the pass
// counter), compressed steps, the repeated effect's interval, the cut-scene gate and copies; the
// forced movement with its margins; the burning deaths and the colour pulse on the creature's own
// list.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CEffWriter.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CPersistentEffectList.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "MessageTrace.h"
#include "stream/CWriteStream.h"

namespace {

// An animation that records the colour effects set on all ranges, and the clearings.
class PersistentColorRecorder : public CAnimationBase {
public:
    struct SColor {
        BYTE nKind;
        COLORREF rgb;
        bool operator==(const SColor& o) const { return nKind == o.nKind && rgb == o.rgb; }
    };
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE /*periodLength*/) override
    {
        m_aColors.push_back(SColor { effectType, tint });
    }
    void ClearColorEffectsAll() override { m_nClears++; }

    std::vector<SColor> m_aColors;
    int m_nClears = 0;
};

template <class T> T* Timed(SHORT nMode, SHORT nPerStep, LONG nTicksLeft)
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
        CTestCallLog::Clear();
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
    // The search map covers the whole area (43 rows of 12 pixels for its 512), so that a move
    // near the bottom edge lands on its point.
    CreatureTestBed m_bed { std::vector<std::string>(43, std::string(CreatureTestBed::CELLS_X, '1')) };
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

// Poison 5 points a second for 10 seconds: ten damages, on passes 13 mod 15; disease one pass
// later; regeneration heals its point on the disease's passes, so those passes cost 3 - 1.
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
        } else if (nHit == 3 - 1) {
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
    EXPECT_EQ(Lost(), 10 * 5 + 10 * 3 - 10 * 1) << "ten points healed";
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
    // Ten points down, so that every heal shows.
    m_pSprite->m_baseStats.m_hitPoints = FULL_HIT_POINTS - 10;
    for (LONG nPass = 0; nPass < 30; nPass++) {
        m_pSprite->ProcessPersistentEffects(1);
    }
    EXPECT_EQ(Lost(), 10 - 2) << "no poison, two points healed";
    m_bed.Game().GetGameSave().m_mode = 0xFFFFFFFF;
    for (LONG nPass = 0; nPass < 30; nPass++) {
        m_pSprite->ProcessPersistentEffects(1);
    }
    EXPECT_EQ(Lost(), 10 - 2 + 2 * 5 - 2) << "two hits of poison, two more points healed";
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
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 100;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = row.bExempt ? m_pSprite->m_id : -1;
        m_pSprite->m_derivedStats.m_nStat197 = row.nStat197;
        m_pSprite->m_tempStats.m_nStat197 = row.nStat197;
        for (LONG nPass = 0; nPass < 15; nPass++) {
            m_pSprite->ProcessPersistentEffects(1);
        }
        EXPECT_EQ(Damages(5), row.nDamages);
    }
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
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
    EXPECT_EQ(copy.m_persistentEffects.m_nPass, 0) << "the pass counter is not copied";
    auto* pCopy = dynamic_cast<CPersistentEffectPoison*>(
        static_cast<CPersistentEffect*>(copy.m_persistentEffects.GetHead()));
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

// A copy of the statistics copies every kind of the statistics list with all its fields.
TEST_F(CPersistentEffectTest, StatisticsCopyKeepsEveryField)
{
    auto fillTimed = [](CPersistentEffectTimed* p, LONG nBase) {
        p->m_done = FALSE;
        p->m_repeats = static_cast<SHORT>(nBase + 1);
        p->m_sourceId = nBase + 2;
        p->m_tick = nBase + 3;
        p->m_mode = 3;
        p->m_amount = static_cast<SHORT>(nBase + 4);
        p->m_perStep = static_cast<SHORT>(nBase + 5);
        p->m_interval = static_cast<SHORT>(nBase + 6);
        p->m_ticksLeft = nBase + 7;
        p->m_intervalCounter = static_cast<SHORT>(nBase + 8);
    };
    auto sameTimed = [](const CPersistentEffectTimed* a, const CPersistentEffectTimed* b) {
        EXPECT_EQ(a->m_type, b->m_type);
        EXPECT_EQ(a->m_done, b->m_done);
        EXPECT_EQ(a->m_removed, b->m_removed);
        EXPECT_EQ(a->m_repeats, b->m_repeats);
        EXPECT_EQ(a->m_sourceId, b->m_sourceId);
        EXPECT_EQ(a->m_tick, b->m_tick);
        EXPECT_EQ(a->m_mode, b->m_mode);
        EXPECT_EQ(a->m_amount, b->m_amount);
        EXPECT_EQ(a->m_perStep, b->m_perStep);
        EXPECT_EQ(a->m_interval, b->m_interval);
        EXPECT_EQ(a->m_ticksLeft, b->m_ticksLeft);
        EXPECT_EQ(a->m_intervalCounter, b->m_intervalCounter);
    };
    auto* pPoison = new CPersistentEffectPoison();
    fillTimed(pPoison, 10);
    auto* pDisease = new CPersistentEffectDisease();
    fillTimed(pDisease, 20);
    auto* pRegeneration = new CPersistentEffectRegeneration();
    fillTimed(pRegeneration, 30);
    auto* pRepeat = new CPersistentEffectRepeatEffect();
    fillTimed(pRepeat, 40);
    pRepeat->m_resourceName = CResRef("FXREP");
    CGameEffect source;
    source.m_sourceX = 51;
    source.m_sourceY = 52;
    source.m_sourceId = 53;
    source.m_sourceTarget = 54;
    source.m_targetX = 55;
    source.m_targetY = 56;
    pRepeat->SetSourceEffect(source);
    auto* pMove = new CPersistentEffectMove();
    pMove->m_sourceId = 61;
    pMove->m_tick = 62;
    pMove->m_direction = CPersistentEffectMove::DIRECTION_TOWARD;
    pMove->m_speed = 63;
    pMove->m_pointX = 64;
    pMove->m_pointY = 65;
    pMove->m_referenceId = 66;
    for (CPersistentEffect* p :
        std::vector<CPersistentEffect*> { pPoison, pDisease, pRegeneration, pRepeat, pMove }) {
        List().AddTail(p);
    }

    CDerivedStats copy;
    copy = m_pSprite->m_derivedStats;
    ASSERT_EQ(copy.m_persistentEffects.GetCount(), 5);
    std::vector<CPersistentEffect*> a;
    for (POSITION pos = copy.m_persistentEffects.GetHeadPosition(); pos != nullptr;) {
        a.push_back(static_cast<CPersistentEffect*>(copy.m_persistentEffects.GetNext(pos)));
    }
    struct Row {
        const char* szKind;
        const CPersistentEffectTimed* pSource;
    };
    const Row rows[] = { { "poison", pPoison }, { "disease", pDisease }, { "regeneration", pRegeneration },
        { "repeated effect", pRepeat } };
    for (size_t n = 0; n < 4; n++) {
        SCOPED_TRACE(rows[n].szKind);
        ASSERT_NE(a[n], rows[n].pSource);
        const auto* pCopy = dynamic_cast<const CPersistentEffectTimed*>(a[n]);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(typeid(*pCopy), typeid(*rows[n].pSource));
        sameTimed(pCopy, rows[n].pSource);
    }
    const auto* pRepeatCopy = dynamic_cast<const CPersistentEffectRepeatEffect*>(a[3]);
    ASSERT_NE(pRepeatCopy, nullptr);
    EXPECT_EQ(pRepeatCopy->m_resourceName, CResRef("FXREP"));
    EXPECT_EQ(pRepeatCopy->m_sourceX, 51);
    EXPECT_EQ(pRepeatCopy->m_sourceY, 52);
    EXPECT_EQ(pRepeatCopy->m_effectSourceId, 53);
    EXPECT_EQ(pRepeatCopy->m_sourceTarget, 54);
    EXPECT_EQ(pRepeatCopy->m_targetX, 55);
    EXPECT_EQ(pRepeatCopy->m_targetY, 56);
    const auto* pMoveCopy = dynamic_cast<const CPersistentEffectMove*>(a[4]);
    ASSERT_NE(pMoveCopy, nullptr);
    ASSERT_NE(pMoveCopy, pMove);
    EXPECT_EQ(pMoveCopy->m_type, CPersistentEffect::TYPE_MOVE);
    EXPECT_EQ(pMoveCopy->m_sourceId, 61);
    EXPECT_EQ(pMoveCopy->m_tick, 62);
    EXPECT_EQ(pMoveCopy->m_direction, CPersistentEffectMove::DIRECTION_TOWARD);
    EXPECT_EQ(pMoveCopy->m_speed, 63);
    EXPECT_EQ(pMoveCopy->m_pointX, 64);
    EXPECT_EQ(pMoveCopy->m_pointY, 65);
    EXPECT_EQ(pMoveCopy->m_referenceId, 66);
}

// The forced movement: toward a point it lands on the point once within a step (plus one) and
// stays there, else it steps m_speed pixels; away from a point it stops at the margins, 33 pixels
// from the sides and 25 from the top and bottom. With one tick a step it moves on even passes
// only; a compressed step moves m_speed x ticks / 2. A reference object lends its position; a gone
// one leaves the stored point. A time stop holds it.
TEST_F(CPersistentEffectTest, MoveTowardAndAwayWithTheMargins)
{
    CGameArea& area = m_bed.Area();
    ASSERT_EQ(area.m_cOmnara.nAreaX, 640);
    ASSERT_EQ(area.m_cOmnara.nAreaY, 512);
    CGameSprite* pOther = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(500, 100));
    ASSERT_NE(pOther, nullptr);
    ASSERT_EQ(pOther->m_pos, CPoint(500, 100));
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    struct Row {
        const char* szCase;
        CPoint from;
        SHORT nDirection;
        LONG nSpeed;
        CPoint point;
        LONG nReference; // 0: none, 1: the other creature, 2: a gone object
        LONG nPass;
        LONG nTicks;
        BOOL bFrozen;
        BOOL bMoves;
        CPoint to;
    };
    const Row rows[] = {
        { "toward, within a step: on the point", CPoint(200, 200), 2, 6, CPoint(205, 201), 0, 0, 1, FALSE,
            TRUE, CPoint(205, 201) },
        { "toward, on the point: stays", CPoint(205, 201), 2, 6, CPoint(205, 201), 0, 0, 1, FALSE, TRUE,
            CPoint(205, 201) },
        { "toward, far: one step", CPoint(200, 200), 2, 6, CPoint(400, 200), 0, 0, 1, FALSE, TRUE,
            CPoint(206, 199) },
        { "toward, odd pass: nothing", CPoint(200, 200), 2, 6, CPoint(400, 200), 0, 1, 1, FALSE, FALSE,
            CPoint() },
        { "toward, compressed on an odd pass", CPoint(200, 200), 2, 6, CPoint(400, 200), 0, 1, 4, FALSE, TRUE,
            CPoint(212, 199) },
        { "away, one step", CPoint(300, 240), 1, 6, CPoint(200, 240), 0, 0, 1, FALSE, TRUE,
            CPoint(306, 240) },
        { "away at the right side", CPoint(600, 200), 1, 20, CPoint(500, 200), 0, 0, 1, FALSE, TRUE,
            CPoint(607, 199) },
        { "away at the left side", CPoint(40, 200), 1, 20, CPoint(100, 200), 0, 0, 1, FALSE, TRUE,
            CPoint(33, 199) },
        { "away at the top", CPoint(300, 30), 1, 20, CPoint(300, 100), 0, 0, 1, FALSE, TRUE,
            CPoint(300, 25) },
        { "away at the bottom", CPoint(300, 470), 1, 30, CPoint(300, 400), 0, 0, 1, FALSE, TRUE,
            CPoint(300, 487) },
        { "toward the reference object", CPoint(200, 100), 2, 6, CPoint(0, 400), 1, 0, 1, FALSE, TRUE,
            CPoint(206, 99) },
        { "a gone reference: the point", CPoint(200, 100), 2, 6, CPoint(200, 400), 2, 0, 1, FALSE, TRUE,
            CPoint(200, 104) },
        { "held by a time stop", CPoint(200, 200), 2, 6, CPoint(400, 200), 0, 0, 1, TRUE, FALSE, CPoint() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        List().ClearAll();
        m_pSprite->JumpToPoint(row.from.x, row.from.y, FALSE, FALSE, FALSE);
        ASSERT_EQ(m_pSprite->m_pos, row.from);
        CTestCallLog::Clear();
        auto* p = new CPersistentEffectMove();
        p->m_direction = row.nDirection;
        p->m_speed = row.nSpeed;
        p->m_pointX = row.point.x;
        p->m_pointY = row.point.y;
        p->m_referenceId = row.nReference == 1 ? pOther->m_id : row.nReference == 2 ? 0x7FFF0123 : -1;
        List().AddTail(p);
        List().m_nPass = row.nPass;
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = row.bFrozen ? 100 : 0;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
        m_pSprite->ProcessPersistentEffects(row.nTicks);
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
        EXPECT_EQ(m_pSprite->m_pos, row.bMoves ? row.to : row.from);
        EXPECT_EQ(List().GetCount(), 1) << "the move kind never ends by itself";
    }
    List().ClearAll();
}

// The burning deaths flicker for 4 to 9 pairs of steps from full brightness down, with their
// sound and sprite effect at the start and the hurt sequence at every pair; they end dark grey in
// the dying sequence. A creature already dying (5) or twitching (9) gets no sequence message but
// flickers and ends all the same.
TEST_F(CPersistentEffectTest, BurnWithItsSequences)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    struct Row {
        const char* szCase;
        BOOL bElectric;
        SHORT nSequence;
        unsigned nSeed;
    };
    const Row rows[] = {
        { "fire, standing", FALSE, CGameSprite::SEQ_PAUSE, 3 },
        { "electric, standing", TRUE, CGameSprite::SEQ_READY, 11 },
        { "fire, dying", FALSE, CGameSprite::SEQ_DIE, 5 },
        { "electric, twitching", TRUE, CGameSprite::SEQ_TWITCH, 8 },
    };
    const std::string sId = std::to_string(m_pSprite->m_id);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        auto* pAnimation = new PersistentColorRecorder();
        m_pSprite->SetAnimation(pAnimation);
        m_pSprite->m_nSequence = row.nSequence;
        CTestCallLog::Clear();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        const int nRepeats = (CreatureTestBed::SeededDraw(row.nSeed, 1)[0] * 6 >> 15) + 4;
        CPersistentEffectBurn* p = row.bElectric
            ? static_cast<CPersistentEffectBurn*>(new CPersistentEffectElectric())
            : static_cast<CPersistentEffectBurn*>(new CPersistentEffectFire());
        EXPECT_EQ(p->m_type, CPersistentEffect::TYPE_BURN);
        m_pSprite->m_persistentVisualEffects.AddTail(p);
        int nSteps = 0;
        while (!m_pSprite->m_persistentVisualEffects.IsEmpty() && nSteps < 100) {
            m_pSprite->ProcessPersistentEffects(1);
            nSteps++;
        }
        EXPECT_EQ(nSteps, 2 * nRepeats + 1);
        const std::string sSound = row.bElectric ? "ELEC2" : "FIRE";
        EXPECT_EQ(CreatureTestBed::SoundsSent(m_pSprite->m_id, sSound.c_str()), 1);
        EXPECT_EQ(CTestCallLog::Count(("CGameSprite::StartSpriteEffect " + sId + " "
                      + (row.bElectric ? "2" : "1") + " 0 " + std::to_string(nRepeats * 8))
                                         .c_str()),
            1);
        const BOOL bHolds = row.nSequence == CGameSprite::SEQ_DIE || row.nSequence == CGameSprite::SEQ_TWITCH;
        const int nSequenceMessages
            = CTestCallLog::Count(("CMessageHandler::AddMessage 50 " + sId + " " + sId + " 0").c_str());
        EXPECT_EQ(nSequenceMessages, bHolds ? 0 : nRepeats + 2);
        // The tints fall from 255 by (255 - 75) / (2 x repeats) a step; the last colour is dark grey.
        ASSERT_EQ(pAnimation->m_aColors.size(), static_cast<size_t>(2 * nRepeats + 1));
        const int nStep = (255 - 75) / (2 * nRepeats);
        for (int n = 0; n < 2 * nRepeats; n++) {
            const COLORREF b = static_cast<COLORREF>(255 - nStep * n);
            EXPECT_EQ(pAnimation->m_aColors[n], (PersistentColorRecorder::SColor { 0, b | b << 8 | b << 16 }))
                << n;
        }
        EXPECT_EQ(pAnimation->m_aColors.back(), (PersistentColorRecorder::SColor { 0, 0x4B4B4B }));
    }
}

// The colour pulse: kind 1 rises to its target in m_period steps and falls back in as many, then
// ends, clearing the colour effects and asking for a new evaluation; kind 0 falls from white
// first; a kind above 2 holds its colour.
TEST_F(CPersistentEffectTest, ColorPulseRisesAndFalls)
{
    struct Row {
        const char* szCase;
        BYTE nKind;
        BYTE nStart;
        BYTE aTarget[3];
        BOOL bRestore;
        std::vector<COLORREF> colors;
    };
    const Row rows[] = {
        { "kind 1", 1, 0, { 30, 60, 90 }, TRUE,
            { 0x000000, 0x1E140A, 0x3C2814, 0x5A3C1E, 0x3C2814, 0x1E140A, 0x000000 } },
        { "kind 0", 0, 255, { 225, 195, 165 }, FALSE,
            { 0xFFFFFF, 0xE1EBF5, 0xC3D7EB, 0xA5C3E1, 0xC3D7EB, 0xE1EBF5, 0xFFFFFF } },
        { "kind 5", 5, 9, { 30, 60, 90 }, FALSE,
            { 0x090909, 0x090909, 0x090909, 0x090909, 0x090909, 0x090909, 0x090909 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        auto* pAnimation = new PersistentColorRecorder();
        m_pSprite->SetAnimation(pAnimation);
        m_pSprite->m_bRefreshStats = FALSE;
        auto* p = new CPersistentEffectColorPulse();
        EXPECT_EQ(p->m_type, CPersistentEffect::TYPE_COLOR_PULSE);
        p->m_period = 3;
        p->m_restoreColors = row.bRestore;
        p->m_colorEffectKind = row.nKind;
        for (int n = 0; n < 3; n++) {
            p->m_colorTarget[n] = row.aTarget[n];
            p->m_colorCurrent[n] = row.nStart;
        }
        m_pSprite->m_persistentVisualEffects.AddTail(p);
        int nSteps = 0;
        while (!m_pSprite->m_persistentVisualEffects.IsEmpty() && nSteps < 100) {
            m_pSprite->ProcessPersistentEffects(1);
            nSteps++;
        }
        EXPECT_EQ(nSteps, 7);
        std::vector<COLORREF> colors;
        for (const PersistentColorRecorder::SColor& c : pAnimation->m_aColors) {
            EXPECT_EQ(c.nKind, row.nKind);
            colors.push_back(c.rgb);
        }
        EXPECT_EQ(colors, row.colors);
        EXPECT_EQ(pAnimation->m_nClears, row.bRestore ? 1 : 0);
        EXPECT_EQ(m_pSprite->m_bRefreshStats != 0, row.bRestore != 0);
    }
}
