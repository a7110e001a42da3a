// CProjectileArea: when armed traps and clouds check and explode, whom an explosion hits (one
// object, the filter taken from the source's allegiance, the cone), the effects that go back to
// the source, the flight that ends armed, the area record written and read back, the drop after a
// long absence, and the records refused (missing, wrong size, other kinds, a chain of explosions
// that would not end).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameFireball3d.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectileArea.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ProjectileTestRecords.h"
#include "stream/ByteOrder.h"

namespace {

using ProjectileTestRecords::SAreaPart;

constexpr WORD AREA_TEST_ANIMATION = 0x7F01;
constexpr DWORD FLAG_PROXIMITY = CProjectileArea::FLAG_PROXIMITY;

std::vector<BYTE> AreaTestText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

class CProjectileAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Type 8 (entry 7) is the trap whose sub-projectile is itself; type 10 a plain trap.
        m_bed.Set().Record("PROJECTL", "IDS", AreaTestText("IDS V1.0\n7 ZZSELF\n9 ZZTRAP\n"));
        SAreaPart self;
        self.nSubProjectile = 8;
        m_bed.Set().Record("ZZSELF", "PRO", ProjectileTestRecords::Kind3(20, self));
        m_bed.Set().Record("ZZTRAP", "PRO", ProjectileTestRecords::Kind3(20, SAreaPart()));
        SAreaPart cloud;
        cloud.dwFlags = 0;
        m_bed.Set().Record("ZZCLOUD", "PRO", ProjectileTestRecords::Kind3(20, cloud));
        m_bed.Set().Record("ZZKIND2", "PRO", ProjectileTestRecords::Kind2(12, 1));
        std::vector<BYTE> aShort = ProjectileTestRecords::Kind3(20, SAreaPart());
        aShort.resize(512);
        m_bed.Set().Record("ZZSHORT3", "PRO", aShort);
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(AREA_TEST_ANIMATION), CPoint(600, 400));
        ASSERT_NE(m_pSource, nullptr);
        m_pSource->GetAIType().SetEA(2);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // The effect messages sent so far, as (caller, target) pairs.
    std::vector<std::pair<LONG, LONG>> Sent()
    {
        std::vector<std::pair<LONG, LONG>> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE) {
                a.emplace_back(p->m_callerId, p->m_targetId);
            }
        }
        return a;
    }

    CGameSprite* Creature(const CPoint& pt, BYTE nEA = 128)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(AREA_TEST_ANIMATION), pt);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            p->GetAIType().SetEA(nEA);
        }
        return p;
    }

    // An armed area projectile of the record at pt, launched by pSource (or none).
    CProjectileArea* Lay(const std::vector<BYTE>& aPro, const CPoint& pt, CGameSprite* pSource = nullptr,
        const CPoint& ptTarget = CPoint(-1, -1))
    {
        auto* p = new CProjectileArea(aPro.data(), pSource, CResRef("ZZTRAP"));
        p->m_sourceId = pSource != nullptr ? pSource->m_id : CGameObjectArray::INVALID_INDEX;
        p->m_targetId = CGameObjectArray::INVALID_INDEX;
        p->m_ptTarget = ptTarget == CPoint(-1, -1) ? pt : ptTarget;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&p->m_id, p, -1), CGameObjectArray::SUCCESS);
        p->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        p->OnArrival();
        return p;
    }

    // The area projectile of the id, NULL once it is gone.
    CProjectileArea* Find(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return dynamic_cast<CProjectileArea*>(p);
    }

    // The area projectiles on the area's lists.
    int AreaProjectiles()
    {
        int n = 0;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                n += Find(id) != nullptr ? 1 : 0;
            }
        }
        return n;
    }

    static CGameEffect* Effect(DWORD nTargetType, LONG nParam1)
    {
        auto* p = new CGameEffect();
        p->m_effectId = 12;
        p->m_targetType = nTargetType;
        p->m_param1 = nParam1;
        return p;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
};

} // namespace

// The ticks at which a trap or cloud explodes: a check at the first update after landing (or a
// full period later with bit 14), then every period + 1 ticks, one explosion used per check; the
// projectile is gone after its last one. A proximity trap with nobody near never explodes.
TEST_F(CProjectileAreaTest, ChecksComeEveryPeriodPlusOneTick)
{
    const struct {
        const char* szCase;
        DWORD dwFlags;
        BOOL bCreature;
        std::vector<int> aExplosions;
    } aCases[] = {
        { "proximity trap, a creature inside", FLAG_PROXIMITY, TRUE, { 1, 102, 203 } },
        { "proximity trap, nobody near", FLAG_PROXIMITY, FALSE, {} },
        { "cloud", 0, FALSE, { 1, 102, 203 } },
        { "cloud whose first check waits", CProjectileArea::FLAG_FIRST_CHECK_WAITS, FALSE,
            { 101, 202, 303 } },
        { "trap without checks between", FLAG_PROXIMITY | CProjectileArea::FLAG_NO_BETWEEN_CHECKS, TRUE,
            { 1, 102, 203 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        SAreaPart part;
        part.dwFlags = c.dwFlags;
        part.nExplosions = 3;
        part.nPeriod = 100;
        CGameSprite* pNear = c.bCreature ? Creature(CPoint(210, 200)) : nullptr;
        CProjectileArea* p = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(200, 200));
        EXPECT_TRUE(p->m_bArmed);
        EXPECT_FALSE(p->m_bVisible) << "hidden on landing without bit 0";
        const LONG id = p->m_id;
        std::vector<int> aSeen;
        int nGoneAt = 0;
        for (int t = 1; t <= 400 && nGoneAt == 0; t++) {
            const SHORT nBefore = p->m_nTriggerCount;
            p->AIUpdate();
            p = Find(id);
            if (p == nullptr) {
                aSeen.push_back(t);
                nGoneAt = t;
            } else if (p->m_nTriggerCount != nBefore) {
                aSeen.push_back(t);
            }
        }
        EXPECT_EQ(aSeen, c.aExplosions);
        if (c.aExplosions.empty()) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_nTriggerCount, 3);
            p->RemoveSelf();
        } else {
            EXPECT_EQ(nGoneAt, c.aExplosions.back()) << "removed after its last explosion";
        }
        if (pNear != nullptr) {
            pNear->RemoveFromArea();
        }
        m_bed.Area().UpdateVertLists();
        Messages().clear();
    }
}

// Whom one explosion hits: every matching object in the explosion radius, the first only with bit
// 15, those matching the allegiance the source's (2) gives with bit 6 (200) and with bits 6 and 7
// (30). Type-9 effects go to the source once per explosion however many are hit; the others reach
// each object hit, marked as coming from an area explosion.
TEST_F(CProjectileAreaTest, WhomAnExplosionHits)
{
    CGameSprite* pEnemy = Creature(CPoint(200, 210), 255);
    CGameSprite* pNeutral = Creature(CPoint(220, 200), 128);
    CGameSprite* pFriend = Creature(CPoint(190, 190), 5);
    const struct {
        const char* szCase;
        DWORD dwFlags;
        BYTE nFilter;
        size_t nHits;
        std::vector<LONG> aHit;
    } aCases[] = {
        { "all", FLAG_PROXIMITY, 0, 3, {} },
        { "one object", FLAG_PROXIMITY | CProjectileArea::FLAG_ONE_HIT, 0, 1, {} },
        { "enemies of the source", FLAG_PROXIMITY | CProjectileArea::FLAG_ALLEGIANCE, 200, 1,
            { pEnemy->m_id } },
        { "friends of the source",
            FLAG_PROXIMITY | CProjectileArea::FLAG_ALLEGIANCE | CProjectileArea::FLAG_ALLEGIANCE_INVERT, 30,
            1, { pFriend->m_id } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        SAreaPart part;
        part.dwFlags = c.dwFlags;
        CProjectileArea* p = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(200, 200), m_pSource);
        EXPECT_EQ(p->m_targetFilter.GetEA(), c.nFilter);
        p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE, 1));
        p->AddEffect(Effect(2, 2));
        p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE, 3));
        const LONG id = p->m_id;
        p->AIUpdate();
        EXPECT_EQ(Find(id), nullptr) << "its one explosion used";
        size_t nToSource = 0;
        std::vector<LONG> aHit;
        for (auto& pMessage : Messages()) {
            if (pMessage->GetMsgSubType() != CMessageAddEffect::SUBTYPE) {
                continue;
            }
            auto* m = static_cast<CMessageAddEffect*>(pMessage.get());
            if (m->m_targetId == m_pSource->m_id) {
                EXPECT_EQ(m->m_callerId, m_pSource->m_id);
                EXPECT_EQ(m->m_pEffect->m_targetType, CProjectile::TARGET_TYPE_SOURCE);
                nToSource++;
            } else {
                EXPECT_EQ(m->m_callerId, id) << "the sub-projectile's source is the trap";
                EXPECT_EQ(m->m_pEffect->m_param1, 2);
                EXPECT_NE(m->m_pEffect->m_effectFlags & 0x4, 0u);
                aHit.push_back(m->m_targetId);
            }
        }
        EXPECT_EQ(nToSource, 2u) << "both type-9 effects, once";
        EXPECT_EQ(aHit.size(), c.nHits);
        if (!c.aHit.empty()) {
            EXPECT_EQ(aHit, c.aHit);
        }
        Messages().clear();
    }
    EXPECT_NE(pNeutral, nullptr);
}

// The cone of bit 11: the width from the record (0 counts as 1, above 359 as 359), centred on the
// direction to the target point; a width above 180 keeps all but the opposite cone. The source is
// never hit.
TEST_F(CProjectileAreaTest, ConeLimitsTheHits)
{
    const struct {
        WORD nRecord;
        WORD nWidth;
    } aWidths[] = { { 0, 1 }, { 90, 90 }, { 359, 359 }, { 400, 359 } };
    for (const auto& c : aWidths) {
        SAreaPart part;
        part.nCone = c.nRecord;
        CProjectileArea area(ProjectileTestRecords::Kind3(20, part).data(), nullptr, CResRef("ZZTRAP"));
        EXPECT_EQ(area.m_nConeAngle, c.nWidth) << c.nRecord;
    }
    // From (300, 300) toward (400, 300): 30 degrees off lies in a 90-degree cone, 60 degrees off
    // and straight behind do not; a 270-degree cone takes 60 degrees off but not behind.
    CGameSprite* p30 = Creature(CPoint(340, 323));
    CGameSprite* p60 = Creature(CPoint(320, 335));
    CGameSprite* pBehind = Creature(CPoint(250, 300));
    CGameSprite* pCaster = Creature(CPoint(350, 300), 2);
    const struct {
        WORD nCone;
        std::vector<LONG> aHit;
    } aCases[] = {
        { 90, { p30->m_id } },
        { 270, { p30->m_id, p60->m_id } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nCone);
        SAreaPart part;
        part.dwFlags = CProjectileArea::FLAG_CONE;
        part.nCone = c.nCone;
        CProjectileArea* p
            = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(300, 300), pCaster, CPoint(400, 300));
        p->AddEffect(Effect(2, 1));
        p->AIUpdate();
        std::vector<LONG> aHit;
        for (const auto& s : Sent()) {
            aHit.push_back(s.second);
        }
        std::sort(aHit.begin(), aHit.end());
        std::vector<LONG> aExpected = c.aHit;
        std::sort(aExpected.begin(), aExpected.end());
        EXPECT_EQ(aHit, aExpected);
        Messages().clear();
    }
    EXPECT_NE(pBehind, nullptr);
}

// The explosion's presentation: the 3D fireball once, with the record's colour seven times, the
// check period times the explosions left as its flame duration and the cone settings.
TEST_F(CProjectileAreaTest, FireballAtTheFirstExplosionOnly)
{
    SAreaPart part;
    part.dwFlags = 0;
    part.nExplosions = 2;
    part.nPeriod = 10;
    part.nFireball = 3;
    part.nFireballColor = 44;
    CProjectileArea* p = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(200, 200));
    auto fireballs = [this] {
        std::vector<CGameFireball3d*> a;
        for (POSITION pos = m_bed.Area().m_lVertSortAdd.GetHeadPosition(); pos != nullptr;) {
            const LONG id
                = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSortAdd.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
                m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                if (auto* f = dynamic_cast<CGameFireball3d*>(pObject)) {
                    a.push_back(f);
                }
            }
        }
        return a;
    };
    p->AIUpdate();
    std::vector<CGameFireball3d*> a = fireballs();
    ASSERT_EQ(a.size(), 1u);
    for (BYTE n : a[0]->m_colorRanges) {
        EXPECT_EQ(n, 44);
    }
    EXPECT_EQ(a[0]->m_nFlameDuration, 20);
    EXPECT_EQ(a[0]->m_bStopAtWalls, 1);
    EXPECT_EQ(a[0]->m_bConeOnly, FALSE);
    EXPECT_EQ(p->m_nFireballType, CProjectileArea::NO_FIREBALL);
    m_bed.Area().UpdateVertLists();
    for (int t = 0; t < 11; t++) {
        p->AIUpdate();
    }
    EXPECT_TRUE(fireballs().empty()) << "no second fireball";
}

// A trap in flight arms where it lands and hides there; it carries nothing to the point.
TEST_F(CProjectileAreaTest, FlightEndsArmed)
{
    CProjectile* p = CProjectile::CreateProjectile(10, m_pSource);
    auto* pTrap = dynamic_cast<CProjectileArea*>(p);
    ASSERT_NE(pTrap, nullptr);
    pTrap->AddEffect(Effect(2, 1));
    pTrap->Fire(&m_bed.Area(), m_pSource->m_id, CGameObjectArray::INVALID_INDEX, 500, 400, 30, 0);
    const LONG id = pTrap->m_id;
    m_bed.Area().UpdateVertLists();
    for (int t = 0; t < 20 && !pTrap->m_bArmed; t++) {
        pTrap->AIUpdate();
        ASSERT_EQ(Find(id), pTrap);
    }
    EXPECT_TRUE(pTrap->m_bArmed);
    EXPECT_FALSE(pTrap->m_bVisible);
    EXPECT_EQ(pTrap->m_effectList.GetCount(), 1);
    EXPECT_TRUE(Sent().empty());
    STRREF nError = 0;
    EXPECT_TRUE(pTrap->CanSaveGame(&nError, FALSE));
    pTrap->RemoveSelf();
}

// A trap written with its area and read back: the same record and effects; after 1000 ticks away
// a trap is rebuilt and a cloud is dropped (more than 900 ticks).
TEST_F(CProjectileAreaTest, RecordReadBackAndTheLongAbsence)
{
    SAreaPart part;
    part.nExplosions = 3;
    CProjectileArea* p = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(321, 234));
    p->m_proResRef = CResRef("ZZTRAP");
    p->m_nProjectileType = 8;
    p->m_nCheckCountdown = 17;
    p->m_targetFilter.SetEA(200);
    p->AddEffect(Effect(2, 7));
    p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE, 8));
    CProjectileAreaRecord* pRecord = nullptr;
    p->Marshal(&pRecord);
    ASSERT_NE(pRecord, nullptr);
    std::unique_ptr<CProjectileAreaRecord> record(pRecord);
    std::unique_ptr<BYTE[]> effects(pRecord->m_pEffects);
    EXPECT_EQ(pRecord->m_nEffectsSize, 2 * CGameEffectBase::SIZE);
    BYTE aBytes[CProjectileAreaRecord::SIZE];
    pRecord->Write(aBytes);
    const BYTE aExpected[CProjectileAreaRecord::SIZE] = { 'Z', 'Z', 'T', 'R', 'A', 'P', 0, 0, 0, 0, 0, 0,
        static_cast<BYTE>(2 * CGameEffectBase::SIZE), static_cast<BYTE>((2 * CGameEffectBase::SIZE) >> 8), 9,
        0, 17, 0, 3, 0, 0x41, 1, 234, 0, 0, 0, 200, 0xFF };
    EXPECT_EQ(std::vector<BYTE>(aBytes, aBytes + 28), std::vector<BYTE>(aExpected, aExpected + 28));

    CProjectileAreaRecord read;
    read.Read(aBytes);
    CProjectile* q
        = CProjectileArea::Unmarshal(&m_bed.Area(), &read, effects.get(), pRecord->m_nEffectsSize, 1000);
    auto* pBack = dynamic_cast<CProjectileArea*>(q);
    ASSERT_NE(pBack, nullptr);
    EXPECT_TRUE(pBack->m_bArmed);
    EXPECT_EQ(pBack->m_pos, CPoint(321, 234));
    EXPECT_EQ(pBack->m_nTriggerCount, 3);
    EXPECT_EQ(pBack->m_nCheckCountdown, 17);
    EXPECT_EQ(pBack->m_nProjectileType, 8);
    EXPECT_EQ(pBack->m_targetFilter.GetEA(), 200);
    ASSERT_EQ(pBack->m_effectList.GetCount(), 2);
    EXPECT_EQ(static_cast<CGameEffect*>(pBack->m_effectList.GetHead())->m_param1, 7);
    EXPECT_EQ(static_cast<CGameEffect*>(pBack->m_effectList.GetTail())->m_targetType,
        CProjectile::TARGET_TYPE_SOURCE);
    CProjectileAreaRecord* pAgain = nullptr;
    pBack->Marshal(&pAgain);
    std::unique_ptr<CProjectileAreaRecord> again(pAgain);
    std::unique_ptr<BYTE[]> againEffects(pAgain->m_pEffects);
    BYTE aAgain[CProjectileAreaRecord::SIZE];
    pAgain->Write(aAgain);
    EXPECT_EQ(std::vector<BYTE>(aAgain, aAgain + 28), std::vector<BYTE>(aBytes, aBytes + 28));
    EXPECT_EQ(std::vector<BYTE>(againEffects.get(), againEffects.get() + pAgain->m_nEffectsSize),
        std::vector<BYTE>(effects.get(), effects.get() + pRecord->m_nEffectsSize));
    pBack->RemoveSelf();
    p->RemoveSelf();

    CProjectileAreaRecord cloud = read;
    cloud.m_proResRef = CResRef("ZZCLOUD");
    EXPECT_EQ(CProjectileArea::Unmarshal(&m_bed.Area(), &cloud, nullptr, 0, 1000), nullptr);
    CProjectile* pShort = CProjectileArea::Unmarshal(&m_bed.Area(), &cloud, nullptr, 0, 900);
    ASSERT_NE(pShort, nullptr) << "900 ticks are not too long";
    pShort->RemoveSelf();
}

// Records refused with one log line and nothing built: a missing PRO, one of the wrong size, one of
// another kind.
TEST_F(CProjectileAreaTest, RefusedRecords)
{
    for (const char* szName : { "ZZNONE", "ZZSHORT3", "ZZKIND2" }) {
        SCOPED_TRACE(szName);
        CProjectileAreaRecord record;
        record.m_proResRef = CResRef(szName);
        record.m_x = 100;
        record.m_y = 100;
        ErrLogCapture log;
        EXPECT_EQ(CProjectileArea::Unmarshal(&m_bed.Area(), &record, nullptr, 0, 0), nullptr);
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_NE(log.NewText().find(szName), std::string::npos);
    }
    m_bed.Area().UpdateVertLists();
    EXPECT_EQ(AreaProjectiles(), 0);
}

// A trap whose sub-projectile is itself, with two creatures inside: every explosion fires a trap
// at each creature, each of which explodes in turn. The fifth generation is not built (one line
// each: 32), the chain ends and nothing is left.
TEST_F(CProjectileAreaTest, ChainOfTrapsEnds)
{
    Creature(CPoint(300, 300));
    Creature(CPoint(312, 300));
    CProjectile* p = CProjectile::CreateProjectile(8, nullptr);
    ASSERT_NE(dynamic_cast<CProjectileArea*>(p), nullptr);
    ErrLogCapture log;
    auto* pTrap = static_cast<CProjectileArea*>(p);
    pTrap->m_sourceId = CGameObjectArray::INVALID_INDEX;
    pTrap->m_targetId = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&pTrap->m_id, pTrap, -1), CGameObjectArray::SUCCESS);
    pTrap->AddToArea(&m_bed.Area(), CPoint(306, 306), 0, CGameObject::LIST_FRONT);
    pTrap->OnArrival();
    int nMost = 0;
    for (int t = 0; t < 300; t++) {
        m_bed.Tick(1);
        nMost = std::max(nMost, AreaProjectiles());
    }
    EXPECT_EQ(AreaProjectiles(), 0);
    EXPECT_LE(nMost, 16);
    size_t nRefused = 0;
    const std::string s = log.NewText();
    for (size_t at = s.find("generation 5"); at != std::string::npos; at = s.find("generation 5", at + 1)) {
        nRefused++;
    }
    EXPECT_EQ(nRefused, 32u);
}

// An armed trap written by the area writer and read back by the area reader into another area: the
// same record and the same effects; a cloud (not a proximity trap) is not written.
TEST_F(CProjectileAreaTest, AreaWriterAndReaderKeepTheTrap)
{
    SAreaPart part;
    part.nExplosions = 2;
    CProjectileArea* pTrap = Lay(ProjectileTestRecords::Kind3(20, part), CPoint(333, 222));
    pTrap->m_nProjectileType = 8;
    pTrap->m_nCheckCountdown = 40;
    pTrap->m_targetFilter.SetEA(30);
    pTrap->AddEffect(Effect(2, 11));
    pTrap->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE, 12));
    SAreaPart cloud;
    cloud.dwFlags = 0;
    Lay(ProjectileTestRecords::Kind3(20, cloud), CPoint(100, 100));
    CProjectileAreaRecord* pBefore = nullptr;
    pTrap->Marshal(&pBefore);
    std::unique_ptr<CProjectileAreaRecord> before(pBefore);
    std::unique_ptr<BYTE[]> beforeEffects(pBefore->m_pEffects);

    BYTE* pFile = nullptr;
    DWORD nFile = 0;
    ASSERT_TRUE(m_bed.Area().Marshal(&pFile, &nFile, FALSE));
    std::vector<BYTE> aFile(pFile, pFile + nFile);
    delete[] pFile;
    EXPECT_EQ(ReadUint32LE(aFile.data() + 0xD0), 1u) << "the trap alone is written";

    CGameArea second(1);
    second.m_resRef = m_bed.Area().m_resRef;
    ASSERT_TRUE(second.Unmarshal(aFile.data(), static_cast<LONG>(aFile.size()), FALSE));
    second.UpdateVertLists();
    std::vector<CProjectileArea*> aRead;
    for (POSITION pos = second.m_lVertSort.GetHeadPosition(); pos != nullptr;) {
        if (CProjectileArea* p
            = Find(static_cast<LONG>(reinterpret_cast<intptr_t>(second.m_lVertSort.GetNext(pos))))) {
            aRead.push_back(p);
        }
    }
    ASSERT_EQ(aRead.size(), 1u);
    CProjectileAreaRecord* pAfter = nullptr;
    aRead[0]->Marshal(&pAfter);
    std::unique_ptr<CProjectileAreaRecord> after(pAfter);
    std::unique_ptr<BYTE[]> afterEffects(pAfter->m_pEffects);
    BYTE aBefore[CProjectileAreaRecord::SIZE];
    BYTE aAfter[CProjectileAreaRecord::SIZE];
    pBefore->Write(aBefore);
    pAfter->Write(aAfter);
    EXPECT_EQ(std::vector<BYTE>(aAfter, aAfter + 28), std::vector<BYTE>(aBefore, aBefore + 28));
    ASSERT_EQ(pAfter->m_nEffectsBlockSize, pBefore->m_nEffectsBlockSize);
    EXPECT_EQ(std::vector<BYTE>(afterEffects.get(), afterEffects.get() + pAfter->m_nEffectsBlockSize),
        std::vector<BYTE>(beforeEffects.get(), beforeEffects.get() + pBefore->m_nEffectsBlockSize));
    aRead[0]->RemoveSelf();
    second.UpdateVertLists();
}
