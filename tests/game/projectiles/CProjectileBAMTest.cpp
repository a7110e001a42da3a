// CProjectileBAM and the beams: direction sequences, arrival, the time limit, a lost target, the
// beam band table, the sweep's hit windows, a beam of no length and the trail's puffs.
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameMovingAnimation.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CProjectileBAM.h"
#include "CProjectileBeam.h"
#include "CProjectileBeamSweep.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"

namespace {

constexpr WORD BAM_TEST_ANIMATION = 0x7F01;

class BamTestScripted : public CGameAIBase {
public:
    BamTestScripted() { m_objectType = CGameObject::TYPE_DOOR; }
};

class CProjectileBAMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(BAM_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(BAM_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    size_t AddedTo(LONG id)
    {
        size_t n = 0;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE && p->m_targetId == id) {
                n++;
            }
        }
        return n;
    }

    // Whether the object table still holds the id.
    BOOL Alive(LONG id)
    {
        CGameObject* p = nullptr;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
            != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return TRUE;
    }

    CProjectileBAM* NewBam(WORD nSpeed)
    {
        const std::vector<BYTE> a = ProjectileTestRecords::Kind2(nSpeed, 5);
        auto* p = new CProjectileBAM(a.data());
        p->AddEffect(new CGameEffect());
        return p;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// The sequence that shows a direction, and whether it is mirrored or flipped.
TEST(CProjectileBAMDirections, SequenceForDirection)
{
    const DWORD M = CProjectileBAM::RENDER_MIRROR;
    const DWORD F = CProjectileBAM::RENDER_FLIP;
    const struct {
        SHORT nDirection;
        SHORT nDirections;
        SHORT nSequence;
        DWORD dwFlags;
    } aCases[] = {
        { 0, 5, 0, 0 },
        { 4, 5, 4, 0 },
        { 5, 5, 3, F },
        { 6, 5, 2, F },
        { 8, 5, 0, F },
        { 11, 5, 3, M | F },
        { 12, 5, 4, M },
        { 13, 5, 3, M },
        { 14, 5, 2, M },
        { 3, 9, 3, 0 },
        { 8, 9, 8, 0 },
        { 10, 9, 6, M },
        { 15, 9, 1, M },
        { 12, 1, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nDirection << " of " << c.nDirections);
        DWORD dwFlags = 0xFFFF;
        EXPECT_EQ(CProjectileBAM::SequenceForDirection(c.nDirection, c.nDirections, &dwFlags), c.nSequence);
        EXPECT_EQ(dwFlags, c.dwFlags);
    }
}

// The record's direction count is trusted only when it is 1, 5 or 9.
TEST(CProjectileBAMDirections, DirectionCountFromRecord)
{
    const struct {
        BYTE nRecord;
        SHORT nKept;
    } aCases[] = { { 1, 1 }, { 5, 5 }, { 9, 9 }, { 0, 1 }, { 16, 1 }, { 255, 1 } };
    for (const auto& c : aCases) {
        const std::vector<BYTE> a = ProjectileTestRecords::Kind2(10, c.nRecord);
        CProjectileBAM p(a.data());
        EXPECT_EQ(p.m_nDirections, c.nKept) << static_cast<int>(c.nRecord);
        EXPECT_FALSE(p.m_bVisible); // no animation named: it flies unseen
    }
}

// A target within speed + 1 of the launch point is reached on the first tick; a farther one after
// the flight; a point target receives nothing and the effects die with the projectile.
TEST_F(CProjectileBAMTest, ArrivalAndDelivery)
{
    const struct {
        const char* szCase;
        BOOL bPoint;
        CPoint ptTarget;
        WORD nSpeed;
        int nMaxTicks;
    } aCases[] = {
        { "far creature", FALSE, CPoint(400, 96), 12, 40 },
        { "point", TRUE, CPoint(300, 200), 12, 40 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        const LONG nBefore = CGameEffect::GetInstanceCount();
        CProjectileBAM* p = NewBam(c.nSpeed);
        p->Fire(&m_bed.Area(), m_pSource->m_id, c.bPoint ? CGameObjectArray::INVALID_INDEX : m_pTarget->m_id,
            c.ptTarget.x, c.ptTarget.y, 30, 0);
        const LONG id = p->m_id;
        ASSERT_TRUE(Alive(id));
        EXPECT_EQ(p->m_pArea, &m_bed.Area());
        int nTicks = 0;
        LONGLONG nLastD2 = CProjectileBAM::Distance2(p->m_pos, c.ptTarget);
        while (Alive(id) && nTicks < c.nMaxTicks) {
            const LONGLONG d2 = CProjectileBAM::Distance2(p->m_pos, c.ptTarget);
            EXPECT_LE(d2, nLastD2); // it never moves away
            nLastD2 = d2;
            p->AIUpdate();
            nTicks++;
        }
        EXPECT_FALSE(Alive(id));
        EXPECT_EQ(AddedTo(m_pTarget->m_id), c.bPoint ? 0u : 1u);
        Messages().clear();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    }
    // Near: a target 10 pixels from a launching door is reached on the first tick.
    auto* pDoor = new BamTestScripted();
    LONG doorId = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&doorId, pDoor, -1), CGameObjectArray::SUCCESS);
    pDoor->AddToArea(&m_bed.Area(), CPoint(390, 96), 0, CGameObject::LIST_FRONT);
    Messages().clear();
    CProjectileBAM* p = NewBam(12);
    p->Fire(&m_bed.Area(), doorId, m_pTarget->m_id, 0, 0, 30, 0);
    const LONG id = p->m_id;
    ASSERT_TRUE(Alive(id));
    p->AIUpdate();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 1u);
}

// A time-limited projectile whose target keeps moving away is removed after sqrt(start d^2) /
// speed + 1 ticks, without delivering.
TEST_F(CProjectileBAMTest, TimeLimitEndsTheFlight)
{
    CProjectileBAM* p = NewBam(10);
    p->m_bTimeLimited = 1;
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    const LONG id = p->m_id;
    ASSERT_TRUE(Alive(id));
    const int nLimit = p->m_nTicksLeft;
    EXPECT_GT(nLimit, 1);
    const LONG nBefore = CGameEffect::GetInstanceCount();
    for (int n = 0; n < nLimit; n++) {
        m_pTarget->m_pos.x += 20; // faster than the projectile
        p->AIUpdate();
        ASSERT_TRUE(Alive(id)) << n;
    }
    p->AIUpdate();
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 0u);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore - 1);
}

// A target that leaves the area ends the flight without delivery.
TEST_F(CProjectileBAMTest, TargetInAnotherAreaEndsTheFlight)
{
    CProjectileBAM* p = NewBam(10);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    const LONG id = p->m_id;
    CGameArea* pWas = m_pTarget->m_pArea;
    m_pTarget->m_pArea = nullptr;
    p->AIUpdate();
    m_pTarget->m_pArea = pWas;
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 0u);
}

// A projectile with particles on leaves a falling shower of its spark kind at its position in each
// tick of its flight.
TEST_F(CProjectileBAMTest, SparksInFlight)
{
    std::vector<BYTE> a = ProjectileTestRecords::Kind2(12, 5);
    a[0x00C] = 0x1; // particles on
    a[0x028] = 9; // spark kind
    auto* p = new CProjectileBAM(a.data());
    ASSERT_TRUE(p->m_bEmitParticles);
    EXPECT_EQ(p->m_wParticleKind, 9);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    auto showers = [this]() {
        m_bed.Area().UpdateVertLists();
        int n = 0;
        for (POSITION pos = m_bed.Area().m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            const LONG id
                = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSort.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
                n += dynamic_cast<CParticleEffect*>(pObject) != nullptr ? 1 : 0;
                m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
        return n;
    };
    EXPECT_EQ(showers(), 0);
    p->AIUpdate();
    EXPECT_EQ(showers(), 1);
    p->AIUpdate();
    EXPECT_EQ(showers(), 2);
}

// A trail (BAM flag bit 1) with period 2 leaves three puffs every third tick: moving animations of
// the trail's animation and colours, still, a little behind the projectile (4/3 of its step back)
// and scattered over 5 pixels, at its height, ending with their sequence and gone at a wall.
TEST_F(CProjectileBAMTest, TrailPuffsEveryPeriodPlusOne)
{
    std::vector<BYTE> a = ProjectileTestRecords::Kind2(12, 5);
    a[0x100] |= 0x2;
    a[0x12B] = 2;
    for (int n = 0; n < 7; n++) {
        a[0x12C + n] = static_cast<BYTE>(20 + n);
    }
    a[0x134] = 0x00;
    a[0x135] = 0x03; // 0x0300, an effect animation
    auto* p = new CProjectileBAM(a.data());
    ASSERT_TRUE(p->m_bTrail);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    std::set<LONG> seen;
    auto newPuffs = [&]() {
        std::vector<CGameMovingAnimation*> aNew;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                    == CGameObjectArray::SUCCESS) {
                    m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                    auto* pPuff = dynamic_cast<CGameMovingAnimation*>(pObject);
                    if (pPuff != nullptr && seen.insert(id).second) {
                        aNew.push_back(pPuff);
                    }
                }
            }
        }
        return aNew;
    };
    std::vector<size_t> aCounts;
    for (int t = 1; t <= 9; t++) {
        const CPoint pos = p->m_pos;
        const CPoint v = p->m_velocity;
        const LONG z = p->m_posZ;
        p->AIUpdate();
        const std::vector<CGameMovingAnimation*> aNew = newPuffs();
        aCounts.push_back(aNew.size());
        for (const CGameMovingAnimation* q : aNew) {
            EXPECT_EQ(q->GetAnimationId(), 0x0300);
            EXPECT_EQ(q->m_velocity, CPoint(0, 0));
            EXPECT_EQ(q->m_nTicksLeft, 0);
            EXPECT_EQ(q->m_nWallMode, CGameMovingAnimation::WALL_DISAPPEAR);
            EXPECT_EQ(q->m_posZ, -z);
            const LONG rx = (q->m_posExact.x + 4 * v.x / 3) / 1024 - pos.x + 2;
            const LONG ry = (q->m_posExact.y + 4 * v.y / 3) / 1024 - pos.y + 2;
            EXPECT_EQ((q->m_posExact.x + 4 * v.x / 3) % 1024, 0);
            EXPECT_EQ((q->m_posExact.y + 4 * v.y / 3) % 1024, 0);
            EXPECT_TRUE(rx >= 0 && rx <= 4) << rx;
            EXPECT_TRUE(ry >= 0 && ry <= 4) << ry;
        }
    }
    EXPECT_EQ(aCounts, (std::vector<size_t> { 0, 0, 3, 0, 0, 3, 0, 0, 3 }));
}

// The band of a direction and of its opposite half-turn partner; a point in the band and one
// outside it.
TEST(CProjectileBeamBand, BandTable)
{
    EXPECT_EQ(CProjectileBeamSweep::GetBandOffset(5), CProjectileBeamSweep::GetBandOffset(13));
    EXPECT_EQ(CProjectileBeamSweep::GetBandOffset(0), CPoint(-20, 0));
    EXPECT_EQ(CProjectileBeamSweep::GetBandOffset(8), CPoint(-27, 0));
    EXPECT_EQ(CProjectileBeamSweep::GetBandOffset(15), CPoint(-24, 8));
    // The corners in the order of the polygon query: start + offset, start - offset, target -
    // offset, target + offset.
    POINT corners[CProjectileBeamSweep::BAND_CORNERS];
    CProjectileBeamSweep::GetBandCorners(CPoint(100, 100), CPoint(100, 300), CPoint(-20, 0), corners);
    const LONG aExpected[4][2] = { { 80, 100 }, { 120, 100 }, { 120, 300 }, { 80, 300 } };
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(corners[n].x, aExpected[n][0]);
        EXPECT_EQ(corners[n].y, aExpected[n][1]);
    }
}

// The sweep strikes the scripted objects inside its band and no others, never its source, and
// an object struck once not again within the window.
TEST_F(CProjectileBAMTest, SweepStrikesTheBandOnly)
{
    // The band runs east from the source (100, 96) to the target (400, 96), 20 pixels either side.
    struct Door {
        CPoint pt;
        size_t nStruck;
    } aDoors[] = {
        { CPoint(200, 96), 1 },
        { CPoint(300, 110), 1 },
        { CPoint(250, 140), 0 },
        { CPoint(450, 96), 0 },
        { CPoint(60, 96), 0 },
    };
    std::vector<LONG> aIds;
    for (const Door& d : aDoors) {
        auto* pDoor = new BamTestScripted();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pDoor, -1), CGameObjectArray::SUCCESS);
        pDoor->AddToArea(&m_bed.Area(), d.pt, 0, CGameObject::LIST_FRONT);
        aIds.push_back(id);
    }
    m_bed.Area().UpdateVertLists();
    auto* pSweep = new CProjectileBeamSweep(CResRef("ZZBEAM"));
    pSweep->AddEffect(new CGameEffect());
    pSweep->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    Messages().clear();
    for (int n = 0; n < 10; n++) {
        pSweep->AIUpdate();
    }
    for (size_t n = 0; n < aIds.size(); n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(AddedTo(aIds[n]), aDoors[n].nStruck);
    }
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 1u);
    EXPECT_EQ(AddedTo(m_pSource->m_id), 0u);
}

// A sweep whose target stays in the beam hits it on ticks 1 and 61 of its life, and is gone after
// its 110 ticks; the plain beam delivers when fired.
TEST_F(CProjectileBAMTest, SweepHitsOncePerWindow)
{
    auto* pSweep = new CProjectileBeamSweep(CResRef("ZZBEAM"));
    pSweep->AddEffect(new CGameEffect());
    pSweep->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    const LONG id = pSweep->m_id;
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 0u); // the sweep delivers nothing when fired
    std::vector<int> aHitTicks;
    int nTick = 0;
    while (Alive(id) && nTick < 200) {
        nTick++;
        const size_t nWas = AddedTo(m_pTarget->m_id);
        pSweep->AIUpdate();
        if (AddedTo(m_pTarget->m_id) != nWas) {
            aHitTicks.push_back(nTick);
        }
    }
    EXPECT_EQ(aHitTicks, (std::vector<int> { 1, 61 }));
    EXPECT_EQ(nTick, 111); // shown for 110 ticks, removed on the next
    EXPECT_EQ(AddedTo(m_pSource->m_id), 0u);

    Messages().clear();
    auto* pBeam = new CProjectileBeam(CResRef("ZZBEAM"));
    pBeam->AddEffect(new CGameEffect());
    pBeam->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 1u);
}

// A sweep over more scripted objects than its hit list holds hits 64 of them in a window, no more.
TEST_F(CProjectileBAMTest, SweepHitListHoldsSixtyFour)
{
    for (int n = 0; n < 70; n++) {
        auto* pDoor = new BamTestScripted();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pDoor, -1), CGameObjectArray::SUCCESS);
        pDoor->AddToArea(&m_bed.Area(), CPoint(150 + 3 * n, 96), 0, CGameObject::LIST_FRONT);
    }
    m_bed.Area().UpdateVertLists();
    auto* pSweep = new CProjectileBeamSweep(CResRef("ZZBEAM"));
    pSweep->AddEffect(new CGameEffect());
    pSweep->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    Messages().clear();
    pSweep->AIUpdate();
    EXPECT_EQ(pSweep->m_nHitCount, CProjectileBeamSweep::MAX_HITS);
    EXPECT_EQ(Messages().size(), static_cast<size_t>(CProjectileBeamSweep::MAX_HITS));
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 1u);
    for (int n = 0; n < 5; n++) {
        pSweep->AIUpdate();
    }
    EXPECT_EQ(Messages().size(), static_cast<size_t>(CProjectileBeamSweep::MAX_HITS));
}

// A beam whose source stands on its target point gets no steps and is removed on the next tick.
TEST_F(CProjectileBAMTest, BeamOfNoLength)
{
    auto* pDoor = new BamTestScripted();
    LONG doorId = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&doorId, pDoor, -1), CGameObjectArray::SUCCESS);
    pDoor->AddToArea(&m_bed.Area(), CPoint(300, 96), 0, CGameObject::LIST_FRONT);
    auto* pBeam = new CProjectileBeam(CResRef("ZZBEAM"));
    pBeam->Fire(&m_bed.Area(), doorId, CGameObjectArray::INVALID_INDEX, 300, 96, 30, 0);
    const LONG id = pBeam->m_id;
    ASSERT_TRUE(Alive(id));
    pBeam->AIUpdate();
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(pBeam->m_nStepCount, 0);
    pBeam->AIUpdate();
    EXPECT_FALSE(Alive(id));
}

} // namespace

// Blended drawing (BAM flag 0x80): bit 9 always draws brightest; otherwise bit 8 needs the
// mid-level brighten pair ("Mid Level Brighten" and the speed adjustment's switch 7) and without
// it the high-level pair decides; what is left is the plain blend.
TEST_F(CProjectileBAMTest, BlendedDrawingFollowsTheBrightenOptions)
{
    const DWORD B = CProjectileBAM::RENDER_BRIGHTEST;
    const DWORD L = CProjectileBAM::RENDER_BLEND;
    const struct {
        DWORD dwBamFlags;
        DWORD bMid, bMidAuto, bHigh, bHighAuto;
        DWORD dwExpected;
    } aCases[] = {
        { 0x280, 0, 0, 0, 0, B },
        { 0x180, 1, 1, 0, 0, B },
        { 0x180, 1, 0, 0, 0, L },
        { 0x180, 0, 1, 0, 0, L },
        { 0x180, 0, 0, 1, 1, B },
        { 0x080, 1, 1, 0, 0, L },
        { 0x080, 0, 0, 1, 1, B },
        { 0x080, 1, 1, 1, 0, L },
        { 0x000, 1, 1, 1, 1, 0 },
    };
    CGameOptions& options = m_bed.Game().m_cOptions;
    const CGameOptions saved = options;
    for (const auto& c : aCases) {
        options.m_bMidLevelBrighten = c.bMid;
        options.m_bHighLevelBrighten = c.bHigh;
        options.SetAutomatedState(CGameOptions::AUTOMATED_MID_LEVEL, c.bMidAuto);
        options.SetAutomatedState(CGameOptions::AUTOMATED_HIGH_LEVEL, c.bHighAuto);
        const std::vector<BYTE> a = ProjectileTestRecords::Kind2(10, 1, nullptr, c.dwBamFlags);
        CProjectileBAM p(a.data());
        EXPECT_EQ(p.GetRenderFlags() & (B | L), c.dwExpected)
            << std::hex << c.dwBamFlags << " mid " << c.bMid << c.bMidAuto << " high " << c.bHigh << c.bHighAuto;
    }
    options = saved;
}
