// CVisualEffect: creation by name (VEF, else VVC, else BAM), the VEF reader and its refusals, the
// timed components (cells, nested effects, sounds, repeats), the movement, the ends of an effect
// (duration, persistence, skipped time, its target lost), and a creature's attached effect (one
// per creature, revived, ended with its message, removed by kind).
#include <gtest/gtest.h>

#include <array>
#include <list>
#include <string>
#include <vector>

#include "../projectiles/VVCTestRecords.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAttachVisualEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "CMessageUpdateVisualEffect.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "VEFTestRecords.h"
#include "VisualEffectProbe.h"

namespace {

using VEFTestRecords::Component;
using VEFTestRecords::Put32;

std::vector<BYTE> Vef(const std::vector<VEFTestRecords::SComponent>& aFirst,
    const std::vector<VEFTestRecords::SComponent>& aSecond = {}, const std::array<DWORD, 8>& settings = {})
{
    std::vector<BYTE> a = VEFTestRecords::File(aFirst, aSecond, settings);
    EXPECT_FALSE(a.empty());
    return a;
}

struct SBadVef {
    const char* szCase;
    const char* szName;
    size_t nAt;
    DWORD nValue;
    int nCut; // bytes cut from the end, or -1: the file is 0x17 bytes
    BOOL bMade;
    size_t nPending;
};

const std::vector<SBadVef>& BadVefs()
{
    static const std::vector<SBadVef> a = {
        { "whole", "ZZBAD0", 0, 0, 0, TRUE, 3 },
        { "first list one byte short", "ZZBAD1", 0, 0, 1, TRUE, 0 },
        { "first offset past the end", "ZZBAD2", 0x08, 0xFFFFFF00, 0, TRUE, 0 },
        { "second count wrapping 32 bits", "ZZBAD3", 0x14, 0x01249250, 0, TRUE, 0 },
        { "second count the highest", "ZZBAD4", 0x14, 0xFFFFFFFF, 0, TRUE, 0 },
        { "shorter than the descriptors", "ZZBAD5", 0, 0, -1, FALSE, 0 },
    };
    return a;
}

std::vector<BYTE> BadVefBytes(const SBadVef& c)
{
    std::vector<BYTE> a
        = Vef({ Component(0, 1, "ZZVEBAM"), Component(3, 1, "ZZVEBAM") }, { Component(0, 1, "ZZVEBAM") });
    // The second list follows the first: the last record ends the file.
    if (c.nAt != 0) {
        Put32(a, c.nAt, c.nValue);
    }
    a.resize(c.nCut < 0 ? 0x17 : a.size() - static_cast<size_t>(c.nCut));
    return a;
}

const CPoint PT(220, 160);

class CVisualEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZVEBAM", "BAM", VisualEffectProbe::Bam(4));
        VVCTestRecords::SVVC v;
        v.animation = "ZZVEBAM";
        v.xOffset = 5;
        v.yOffset = -3;
        m_bed.Set().Record("ZZVEVVC", "VVC", VVCTestRecords::File(v));
        m_bed.Set().Record("ZZVETONE", "WAV", CreatureTestBed::SilentWave());
        // One name as VEF, VVC and BAM at once.
        m_bed.Set().Record("ZZVEALL", "VEF", Vef({ Component(2, 1, "ZZVEBAM") }));
        m_bed.Set().Record("ZZVEALL", "VVC", VVCTestRecords::File(v));
        m_bed.Set().Record("ZZVEALL", "BAM", VisualEffectProbe::Bam(1));
        // A cell at 0, a tone at 10, a nested effect at 30 repeating every 15; a second list.
        m_bed.Set().Record("ZZVEMIX", "VEF",
            Vef({ Component(0, 1, "zzvevvc"), Component(10, 3, "ZZVETONE"), Component(30, 2, "ZZVEBAM", 15) },
                { Component(5, 1, "ZZVEBAM") }, { 1, 5, 100, 7, 7, 1, 9, 5 }));
        m_bed.Set().Record("ZZVESELF", "VEF", Vef({ Component(0, 2, "ZZVESELF") }));
        m_bed.Set().Record("ZZVEREP", "VEF", Vef({ Component(0, 2, "ZZVEREP", 1) }));
        for (const SBadVef& c : BadVefs()) {
            m_bed.Set().Record(c.szName, "VEF", BadVefBytes(c));
        }
        m_bed.Build();
        Handler().m_lMessages.clear();
    }
    void TearDown() override
    {
        VisualEffectProbe::DestroyAll(Game());
        Handler().m_lMessages.clear();
    }

    COmnGame& Game() { return m_bed.Game(); }
    CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> out;
        for (auto& p : Handler().m_lMessages) {
            if (T* pMessage = dynamic_cast<T*>(p.get())) {
                out.push_back(pMessage);
            }
        }
        return out;
    }

    CGameObject* Find(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& table = Game().m_cObjectArray;
        if (table.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        table.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
        return p;
    }
    CVisualEffect* Effect(LONG id) { return dynamic_cast<CVisualEffect*>(Find(id)); }
    // The creature leaves its area and the table and is deleted.
    void Remove(CGameSprite* pSprite)
    {
        pSprite->m_bDeleteOnRemove = TRUE;
        pSprite->RemoveFromArea();
    }
    CVEFVidCell* Cell(LONG id) { return dynamic_cast<CVEFVidCell*>(Find(id)); }

    CVisualEffect* Create(const char* szName, const CPoint& ptTarget = CPoint(-1, -1), LONG nSpeed = -1)
    {
        const LONG id = CVisualEffect::CreateVisualEffect(
            CString(szName), &m_bed.Area(), PT, CGameObjectArray::INVALID_INDEX, ptTarget, 0, FALSE, nSpeed);
        return id != CGameObjectArray::INVALID_INDEX ? Effect(id) : nullptr;
    }

    // Updates the effect n times (fewer when it ends); FALSE when it has ended.
    BOOL Update(LONG id, int n = 1)
    {
        for (int i = 0; i < n; i++) {
            CVisualEffect* p = Effect(id);
            if (p == nullptr) {
                return FALSE;
            }
            p->AIUpdate();
        }
        return Effect(id) != nullptr;
    }

    CreatureTestBed m_bed;
};

// The name decides what is made: a VEF first (no cell yet; its components wait), else a VVC cell
// at the point plus its offset, else a bare BAM; nothing for an unknown name.
TEST_F(CVisualEffectTest, CreationTakesVefThenVvcThenBam)
{
    const struct {
        const char* szName;
        BOOL bMade;
        size_t nCells;
        size_t nPending;
        BYTE nSourceKind;
        CPoint ptCell;
    } aCases[] = {
        { "ZZVEALL", TRUE, 0, 1, 0, CPoint() },
        { "zzvevvc", TRUE, 1, 0, CVEFVidCell::SOURCE_VVC, CPoint(225, 157) },
        { "ZZVEBAM", TRUE, 1, 0, CVEFVidCell::SOURCE_BAM, PT },
        { "ZZNONE", FALSE, 0, 0, 0, CPoint() },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        CVisualEffect* p = Create(c.szName);
        ASSERT_EQ(p != nullptr, c.bMade);
        if (p == nullptr) {
            continue;
        }
        EXPECT_EQ(p->GetArea(), &m_bed.Area());
        EXPECT_EQ(p->m_pos, PT);
        EXPECT_EQ(p->m_ptTarget, PT) << "a target point of (-1, -1) is the position";
        EXPECT_EQ(p->m_dwFlags, CVisualEffect::INITIAL_FLAGS);
        ASSERT_EQ(p->GetCells().size(), c.nCells);
        EXPECT_EQ(p->GetPendingComponents().size(), c.nPending);
        if (c.nCells == 1) {
            CVEFVidCell* pCell = Cell(p->GetCells().front());
            ASSERT_NE(pCell, nullptr);
            EXPECT_EQ(pCell->m_nSourceKind, c.nSourceKind);
            EXPECT_EQ(pCell->GetPos(), c.ptCell);
        }
    }
    // A bare BAM's one sequence plays once; the effect goes in the update its cell is done.
    CVisualEffect* p = Create("ZZVEBAM");
    const LONG id = p->m_id;
    const LONG cellId = p->GetCells().front();
    int n = 0;
    while (Update(id) && n < 100) {
        n++;
        EXPECT_NE(Cell(cellId), nullptr);
    }
    EXPECT_LT(n, 100);
    EXPECT_EQ(Cell(cellId), nullptr);
}

// The components run at their counts: the cell at 0, the second list's cell at 5, the tone at 10
// (once), the nested effect at 30, 45 and 60, each queuing its message for the other machines.
// The eight settings words of the file are not taken over.
TEST_F(CVisualEffectTest, ComponentsRunAtTheirCounts)
{
    CVisualEffect* p = Create("ZZVEMIX");
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    ASSERT_EQ(p->GetPendingComponents().size(), 4u);
    EXPECT_EQ(p->GetPendingComponents().back()->m_name, CResRef("ZZVEBAM")) << "the second list last";
    EXPECT_EQ(p->GetPendingComponents().front()->m_name, CResRef("ZZVEVVC")) << "upper-cased";
    EXPECT_EQ(p->m_bFollow, FALSE);
    EXPECT_EQ(p->m_nSpeed, -1);
    EXPECT_EQ(p->m_nDuration, -1);
    EXPECT_EQ(p->m_nCurveX, 0);
    EXPECT_EQ(p->m_dwFlags, CVisualEffect::INITIAL_FLAGS);

    std::vector<int> aNested;
    for (int nCount = 0; nCount <= 60; nCount++) {
        const size_t nBefore = VisualEffectProbe::Living(Game(), "ZZVEBAM").size();
        ASSERT_TRUE(Update(id)) << nCount;
        p = Effect(id);
        if (VisualEffectProbe::Living(Game(), "ZZVEBAM").size() > nBefore) {
            aNested.push_back(nCount);
        }
        if (nCount == 0) {
            EXPECT_EQ(p->GetCells().size(), 1u);
        }
        if (nCount == 5) {
            EXPECT_EQ(p->GetCells().size(), 2u);
        }
        if (nCount == 11) {
            EXPECT_EQ(p->GetPendingComponents().size(), 1u) << "the cells and the tone ran once";
        }
    }
    EXPECT_EQ(aNested, (std::vector<int> { 30, 45, 60 }));
    const auto sent = Sent<CMessageCreateVisualEffect>();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]->m_visual, CResRef("ZZVEBAM"));
    EXPECT_EQ(sent[0]->m_area, m_bed.Area().m_resRef);
    EXPECT_EQ(sent[0]->m_callerId, id);
}

// Each list must lie within the resource (whole records, in 64 bits), else the effect gets no
// components and goes at its first update; a file shorter than the descriptors makes nothing.
TEST_F(CVisualEffectTest, BadListsAreRefused)
{
    for (const SBadVef& c : BadVefs()) {
        SCOPED_TRACE(c.szCase);
        ErrLogCapture log;
        const LONG id = CVisualEffect::CreateVisualEffect(CString(c.szName), &m_bed.Area(), PT,
            CGameObjectArray::INVALID_INDEX, CPoint(-1, -1), 0, FALSE, -1);
        ASSERT_EQ(id != CGameObjectArray::INVALID_INDEX, c.bMade);
        // One line for each refusal, naming the resource.
        EXPECT_EQ(log.NewLines(), c.nPending == 0 ? 1 : 0) << log.NewText();
        if (c.nPending == 0) {
            EXPECT_NE(log.NewText().find(c.szName), std::string::npos) << log.NewText();
        }
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CVisualEffect* p = Effect(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetPendingComponents().size(), c.nPending);
        if (c.nPending == 0) {
            EXPECT_FALSE(Update(id));
        }
        VisualEffectProbe::DestroyAll(Game());
    }
}

// A VEF that names itself nests four deep and no deeper: five effects in all, each nested one
// announced to the other machines.
TEST_F(CVisualEffectTest, NestingStopsAtDepthFour)
{
    ErrLogCapture log;
    CVisualEffect* p = Create("ZZVESELF");
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; i++) {
        for (CVisualEffect* pEffect : VisualEffectProbe::Living(Game(), "ZZVESELF")) {
            pEffect->AIUpdate();
        }
    }
    EXPECT_TRUE(VisualEffectProbe::Living(Game(), "ZZVESELF").empty()) << "each ends with nothing left";
    EXPECT_EQ(Sent<CMessageCreateVisualEffect>().size(), 4u);
    // The effect at depth four says once that it made nothing.
    const std::string sLog = log.LogText();
    const size_t nAt = sLog.find("nested effect ZZVESELF not made");
    EXPECT_NE(nAt, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("nested effect", nAt + 1), std::string::npos) << sLog;
    // Repeating every update: the top-level effect makes one chain of at most four a period; the
    // nested ones do not repeat.
    Handler().m_lMessages.clear();
    ASSERT_NE(Create("ZZVEREP"), nullptr);
    for (int i = 0; i < 20; i++) {
        for (CVisualEffect* pEffect : VisualEffectProbe::Living(Game(), "ZZVEREP")) {
            pEffect->AIUpdate();
        }
    }
    const size_t nLiving = VisualEffectProbe::Living(Game(), "ZZVEREP").size();
    // The top-level effect and the chain made in the last update, which has not run yet.
    EXPECT_LE(nLiving, 5u);
    EXPECT_LE(Sent<CMessageCreateVisualEffect>().size(), 20u * 4u);
    EXPECT_GE(Sent<CMessageCreateVisualEffect>().size(), 20u);
}

// Movement: speed 10 over 100 units reaches within 11 in 9 updates and stops; speed -1 jumps at
// once; a target point of (-1, -1) never moves; a curve pushes sideways and decays to 0; far
// points and the highest speed compute without wrapping.
TEST_F(CVisualEffectTest, MovementTable)
{
    const struct {
        const char* szCase;
        CPoint ptTarget;
        LONG nSpeed;
        LONG nCurveY;
        LONG nDecay;
        int nUpdates;
        CPoint ptAfter;
    } aCases[] = {
        { "speed 10", CPoint(PT.x + 100, PT.y), 10, 0, 0, 9, CPoint(PT.x + 90, PT.y) },
        { "speed 10, then no nearer", CPoint(PT.x + 100, PT.y), 10, 0, 0, 20, CPoint(PT.x + 90, PT.y) },
        { "speed -1 jumps", CPoint(400, 300), -1, 0, 0, 1, CPoint(400, 300) },
        { "no target point", CPoint(-1, -1), 10, 0, 0, 5, PT },
        { "the highest speed", CPoint(0x7FFFFFFF, -0x7FFFFFFF), 0x7FFFFFFF, 0, 0, 1, CPoint(0x7FFFFFFF, 0) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        auto* p = new CVisualEffect();
        p->m_nSpeed = c.nSpeed;
        p->m_ptTarget = c.ptTarget == CPoint(-1, -1) ? PT : c.ptTarget;
        p->m_dwFlags |= CVisualEffect::FLAG_PERSISTENT;
        ASSERT_NE(CVisualEffect::Place(p, &m_bed.Area(), PT, 0), CGameObjectArray::INVALID_INDEX);
        for (int i = 0; i < c.nUpdates; i++) {
            p->Move(p->m_ptTarget);
        }
        if (c.ptAfter.y == 0) {
            EXPECT_GT(p->m_pos.x, PT.x); // clamped, not wrapped
        } else {
            EXPECT_EQ(p->m_pos, c.ptAfter);
        }
        p->Destroy();
    }
    // The curve: turned by the facing, shrinking by the decay to 0.
    auto* p = new CVisualEffect();
    p->m_nSpeed = 5;
    p->m_nCurveY = 3000;
    p->m_nCurveDecay = 1000;
    ASSERT_NE(CVisualEffect::Place(p, &m_bed.Area(), PT, 0), CGameObjectArray::INVALID_INDEX);
    const CPoint far(PT.x + 500, PT.y);
    std::vector<LONG> aCurve;
    for (int i = 0; i < 4; i++) {
        p->Move(far);
        aCurve.push_back(p->m_nCurveY);
    }
    EXPECT_EQ(aCurve, (std::vector<LONG> { 2000, 1000, 0, 0 }));
    EXPECT_NE(p->m_pos.y, PT.y) << "the push moved it sideways";
    p->Destroy();
}

// How an effect ends: by its duration with its cells; not without cells while persistent; by
// skipped time unless persistent; with its target when flag bit 2 is set.
TEST_F(CVisualEffectTest, EndsTable)
{
    CVisualEffect* p = Create("ZZVEMIX");
    p->m_nDuration = 100;
    const LONG id = p->m_id;
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(Update(id)) << i;
    }
    const std::list<LONG> aCells = Effect(id)->GetCells();
    EXPECT_FALSE(Update(id)) << "the count passed 100";
    for (LONG cellId : aCells) {
        EXPECT_EQ(Cell(cellId), nullptr);
    }

    auto* pStays = new CVisualEffect();
    pStays->m_dwFlags |= CVisualEffect::FLAG_PERSISTENT;
    const LONG idStays = CVisualEffect::Place(pStays, &m_bed.Area(), PT, 0);
    EXPECT_TRUE(Update(idStays, 3));
    EXPECT_FALSE(pStays->CompressTime(100));
    EXPECT_NE(Effect(idStays), nullptr);
    pStays->m_dwFlags &= ~CVisualEffect::FLAG_PERSISTENT;
    EXPECT_FALSE(pStays->CompressTime(100));
    EXPECT_EQ(Effect(idStays), nullptr);
    STRREF nError = 0;
    CVisualEffect probe;
    EXPECT_TRUE(probe.CanSaveGame(&nError, FALSE));
    EXPECT_EQ(nError, CVisualEffect::STRREF_SAVE);

    // Following a creature that goes.
    CGameSprite* pTarget = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(300, 200));
    const LONG idFollow = CVisualEffect::CreateVisualEffect(
        "ZZVEVVC", &m_bed.Area(), PT, pTarget->m_id, pTarget->m_pos, 0, TRUE, 4);
    CVisualEffect* pFollow = Effect(idFollow);
    ASSERT_NE(pFollow, nullptr);
    EXPECT_EQ(
        pFollow->m_dwFlags & CVisualEffect::FLAG_DIES_WITH_TARGET, CVisualEffect::FLAG_DIES_WITH_TARGET);
    EXPECT_TRUE(Update(idFollow));
    EXPECT_EQ(pTarget->m_nVisualEffectId, idFollow) << "it became the creature's attached effect";
    Remove(pTarget);
    EXPECT_FALSE(Update(idFollow));
}

// A creature's attached effect: the same name twice leaves one cell and one message; an ending
// cell is revived by AddVidCell; EndVidCells ends them at the next update with their messages;
// RemoveVidCell by kind; a second attaching effect on the creature removes itself.
TEST_F(CVisualEffectTest, AttachedEffect)
{
    CGameSprite* pSprite = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(300, 200));
    Handler().m_lMessages.clear();
    pSprite->AttachVisualEffect(CResRef("ZZVEVVC"));
    pSprite->AttachVisualEffect(CResRef("ZZVEVVC"));
    const LONG id = pSprite->m_nVisualEffectId;
    CVisualEffect* p = Effect(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetCells().size(), 1u);
    EXPECT_EQ(Sent<CMessageAttachVisualEffect>().size(), 1u);
    EXPECT_EQ(p->m_dwFlags & (CVisualEffect::FLAG_PERSISTENT | CVisualEffect::FLAG_DIES_WITH_TARGET),
        CVisualEffect::FLAG_PERSISTENT | CVisualEffect::FLAG_DIES_WITH_TARGET);
    pSprite->AttachVisualEffect(CResRef("ZZVEBAM"));
    EXPECT_EQ(p->GetCells().size(), 2u);
    EXPECT_EQ(Sent<CMessageAttachVisualEffect>().size(), 2u);

    // Ending, then revived before the update: it stays.
    p->EndVidCells();
    EXPECT_EQ(p->m_dwFlagMask, 0u);
    EXPECT_TRUE(p->AddVidCell(CResRef("ZZVEVVC")));
    Handler().m_lMessages.clear();
    EXPECT_TRUE(Update(id));
    ASSERT_EQ(p->GetCells().size(), 1u);
    const auto ended = Sent<CMessageUpdateVisualEffect>();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]->m_animation, CResRef("ZZVEBAM"));
    EXPECT_EQ(ended[0]->m_nMatch, CVisualEffect::MATCH_BAM);
    EXPECT_EQ(ended[0]->m_targetId, pSprite->m_id);

    // RemoveVidCell: kind 3 removes nothing, kind 2 by BAM name, kind 1 by the VVC's own name.
    pSprite->AttachVisualEffect(CResRef("ZZVEBAM"));
    ASSERT_EQ(p->GetCells().size(), 2u);
    p->RemoveVidCell(CResRef("ZZVEBAM"), 3);
    EXPECT_EQ(p->GetCells().size(), 2u);
    p->RemoveVidCell(CResRef("ZZVEVVC"), CVisualEffect::MATCH_BAM);
    EXPECT_EQ(p->GetCells().size(), 2u);
    // Kind 1 takes the VVC cell by its own name; kind 2 then the bare BAM by its BAM name.
    p->RemoveVidCell(CResRef("ZZVEVVC"), CVisualEffect::MATCH_VVC);
    ASSERT_EQ(p->GetCells().size(), 1u);
    EXPECT_EQ(Cell(p->GetCells().front())->m_nSourceKind, CVEFVidCell::SOURCE_BAM);
    p->RemoveVidCell(CResRef("ZZVEBAM"), CVisualEffect::MATCH_BAM);
    EXPECT_TRUE(p->GetCells().empty());
    EXPECT_TRUE(Update(id)) << "persistent: it stays without cells";

    // Another effect attaching itself to the same creature goes at its first update.
    const LONG idSecond = CVisualEffect::CreateVisualEffect(
        "ZZVEVVC", &m_bed.Area(), PT, pSprite->m_id, CPoint(-1, -1), 0, TRUE, -1);
    EXPECT_FALSE(Update(idSecond));
    EXPECT_EQ(pSprite->m_nVisualEffectId, id);

    // The creature leaving its area takes its attached effect with it.
    Remove(pSprite);
    EXPECT_EQ(Effect(id), nullptr);
}

} // namespace
