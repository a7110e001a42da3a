// The effect animations: the strike column's duration and its leaving with the target, the
// portal's phases, the glyph whose last sequence is long, the shape at a point, and explosions
// that never hand their effects over; an animation whose sprite is missing ends at once.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileAnimations.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CVisibilityMap.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ProjectileDrawingReference.h"
#include "VidRef.h"

namespace {

constexpr WORD ANIMATIONS_TEST_ANIMATION = 0x7F01;

// A BAM of nSequences sequences of one frame, 8 x 40 pixels standing on its bottom edge.
std::vector<BYTE> ColumnBam(WORD nSequences)
{
    BamBuilder b;
    for (WORD n = 0; n < nSequences; n++) {
        BamFrameSpec f;
        f.nWidth = 8;
        f.nHeight = 40;
        f.nCentreX = 4;
        f.nCentreY = 40;
        f.aPixels.assign(8 * 40, static_cast<BYTE>(20 + n));
        b.AddSequence({ b.AddFrame(f) });
    }
    return b.Bam();
}

// A BAM whose sequence i has aLengths[i] frames of 4 x 4 pixels.
std::vector<BYTE> SequencesBam(const std::vector<WORD>& aLengths)
{
    BamBuilder b;
    WORD nFrame = 0;
    for (WORD nLength : aLengths) {
        std::vector<WORD> aFrames;
        for (WORD n = 0; n < nLength; n++) {
            BamFrameSpec f;
            f.nWidth = 4;
            f.nHeight = 4;
            f.nCentreX = 2;
            f.nCentreY = 4;
            f.aPixels.assign(16, static_cast<BYTE>(1 + (nFrame++ % 200)));
            aFrames.push_back(b.AddFrame(f));
        }
        b.AddSequence(aFrames);
    }
    return b.Bam();
}

class CProjectileAnimationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZPORT2", "BAM", SequencesBam({ 3 }));
        m_bed.Set().Record("ZZPORT1", "BAM", SequencesBam({ 2 }));
        m_bed.Set().Record("ZZGLYLNG", "BAM", SequencesBam({ 2, 2, 50 }));
        m_bed.Set().Record("ZZGLYSHT", "BAM", SequencesBam({ 2, 2, 3 }));
        m_bed.Set().Record("ZZSHAPE", "BAM", SequencesBam({ 4 }));
        m_bed.Set().Record("ZZCOLUMN", "BAM", ColumnBam(3));
        m_bed.Set().Record("ZZANIBAM", "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATIONS_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATIONS_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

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

    // Updates the object until it is gone; the number of updates (the last one ends it).
    int RunOut(CProjectile* p)
    {
        const LONG id = p->m_id;
        int n = 0;
        while (Alive(id) && n < 1000) {
            p->AIUpdate();
            n++;
        }
        return n;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// The column hands its effect over when fired, stands 13 pixels below the target and follows it;
// with duration 30 it goes at its 30th update; a target that is gone ends it at the next update.
TEST_F(CProjectileAnimationsTest, StrikeColumnDuration)
{
    CProjectile* p = CProjectile::CreateProjectile(23, m_pSource);
    p->AddEffect(new CGameEffect());
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(p->GetPos(), CPoint(400, 96 + 13));
    m_pTarget->m_pos = CPoint(410, 100);
    p->AIUpdate();
    EXPECT_EQ(p->GetPos(), CPoint(410, 113));
    EXPECT_EQ(RunOut(p), 29);

    p = CProjectile::CreateProjectile(23, m_pSource);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    p->m_targetId = 4242;
    EXPECT_EQ(RunOut(p), 1);
}

// The column's sequences stand on each other from 13 pixels below the target's feet upward, each
// 40 pixels tall, as long as the tile under the next one is seen: a fogged tile above the lowest
// sequence leaves only that one, even where the tile above the fog is seen again.
TEST_F(CProjectileAnimationsTest, StrikeColumnStopsAtTheFog)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_pTarget->m_pos = CPoint(200, 250);
    auto* p = new CProjectileStrikeColumn(CResRef("ZZCOLUMN"), CResRef(), CProjectileStrikeColumn::NO_COLOUR, FALSE,
        FALSE, 30);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    ASSERT_EQ(p->GetPos(), CPoint(200, 263));
    m_bed.Frame();
    const COmnara& view = m_bed.Area().m_cOmnara;
    // The rows (area y) the drawing changed, in the column's x range.
    auto changedRows = [&](int nFill) {
        m_bed.World().FillBackSurface(static_cast<uint32_t>(nFill));
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image after = m_bed.BackSurface();
        std::pair<int, int> rows(100000, -1);
        for (int y = 0; y < after.nHeight; y++) {
            for (int x = 0; x < after.nWidth; x++) {
                const size_t i = (static_cast<size_t>(y) * after.nWidth + x) * after.nBpp;
                if (std::memcmp(&before.aBytes[i], &after.aBytes[i], after.nBpp) != 0) {
                    const int nAreaY = y - view.rViewPort.top + view.nCurrentY;
                    rows.first = std::min(rows.first, nAreaY);
                    rows.second = std::max(rows.second, nAreaY);
                }
            }
        }
        return rows;
    };
    // The column stands where the area's height offset at its foot puts it (the fixture's height
    // map gives one there).
    const LONG nLift = m_bed.Area().GetHeightOffset(p->GetPos(), p->m_listType);
    ASSERT_NE(nLift, 0) << "the fixture's height map gives no offset to test with";
    EXPECT_EQ(changedRows(3), std::make_pair(263 - 120 + nLift, 262 + nLift));
    // The tile under the second sequence's foot (y 223) unseen.
    CVisibilityMap& vis = m_bed.Area().m_visibility;
    std::atomic<WORD>& tile = vis.m_pMap[(223 / CVisibilityMap::TILE_SIZE) * vis.m_nWidth + 200 / CVisibilityMap::TILE_SIZE];
    const WORD nSeen = tile.load();
    tile.store(0x8000);
    EXPECT_EQ(changedRows(4), std::make_pair(263 - 40 + nLift, 262 + nLift));
    tile.store(nSeen);
    p->RemoveSelf();
    m_bed.StopDisplay();
}

// The shape (stored draw flags 0x20008: drawn with 0x20088) and a one-sequence strike column (flag A
// clear: 0x20101) each draw their frame centred on their point as a naive drawing of the frame
// over a copy of the screen does, inside the viewport.
TEST_F(CProjectileAnimationsTest, DrawnAsTheReferenceDraws)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_pTarget->m_pos = CPoint(220, 160);
    auto* pShape = new CProjectileShape(CResRef("ZZANIBAM"), CResRef(), CResRef(), 0x20008, 0);
    pShape->Fire(&m_bed.Area(), m_pSource->m_id, CGameObjectArray::INVALID_INDEX, 200, 150, 0, 0);
    auto* pColumn = new CProjectileStrikeColumn(
        CResRef("ZZANIBAM"), CResRef(), CProjectileStrikeColumn::NO_COLOUR, FALSE, FALSE, 30);
    pColumn->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    m_bed.Frame();
    const VidRef::Display d(EVidFormat::RGB565);
    const COmnara& view = m_bed.Area().m_cOmnara;
    const struct {
        CProjectile* p;
        CPoint pt;
        DWORD dwFlags;
    } aCases[] = { { pShape, CPoint(200, 151), 0x20088 }, { pColumn, CPoint(220, 173), 0x20101 } };
    // Each drawing point is moved by the area's height offset where the animation stands.
    const LONG aLift[] = { m_bed.Area().GetHeightOffset(pShape->GetPos(), pShape->m_listType),
        m_bed.Area().GetHeightOffset(pColumn->GetPos(), pColumn->m_listType) };
    int nFill = 7;
    size_t nCase = 0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dwFlags);
        const CPoint pt(c.pt.x, c.pt.y + aLift[nCase++]);
        m_bed.World().FillBackSurface(static_cast<uint32_t>(nFill++));
        const VidRef::Image before = m_bed.BackSurface();
        c.p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image want = ProjectileDrawingReference::Draw(
            before, view, pt, CWorldFixture::SpriteReference(0xFFFFFF), d, c.dwFlags, 0);
        EXPECT_EQ(VidRef::CompareImages(want, m_bed.BackSurface(), d, "effect-animation"), "");
        EXPECT_NE(before.aBytes, m_bed.BackSurface().aBytes);
    }
    pShape->RemoveSelf();
    pColumn->RemoveSelf();
    m_bed.StopDisplay();
}

// "ZZPORT2" forward (3 frames), "ZZPORT1" (2 frames) once whole and from its second frame in each
// of the next three phases, then "ZZPORT2" backward; it arrives when the frame reaches 0.
TEST_F(CProjectileAnimationsTest, PortalPhases)
{
    auto* p = new CProjectilePortal(CResRef("ZZPORT"), CResRef(), CResRef(), 0, 0);
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    const LONG id = p->m_id;
    using Shown = std::pair<std::string, SHORT>;
    const std::vector<std::pair<BYTE, Shown>> want = {
        { 0, { "ZZPORT2", 1 } }, { 0, { "ZZPORT2", 2 } }, { 1, { "ZZPORT1", 0 } }, { 1, { "ZZPORT1", 1 } },
        { 2, { "ZZPORT1", 1 } }, { 3, { "ZZPORT1", 1 } }, { 4, { "ZZPORT1", 1 } }, { 5, { "ZZPORT2", 2 } },
        { 5, { "ZZPORT2", 1 } }, { 5, { "ZZPORT2", 0 } },
    };
    std::vector<std::pair<BYTE, Shown>> got;
    while (Alive(id) && got.size() < 40) {
        p->AIUpdate();
        if (!Alive(id)) {
            break;
        }
        got.push_back({ p->m_nPhase,
            { std::string(p->m_look.m_cell.m_cResCell.GetResRef().GetResRefStr()), p->m_look.m_cell.m_nCurrentFrame } });
    }
    EXPECT_EQ(got, want);
}

// A glyph whose sequence 2 is 50 frames long starts in it with no loop and vanishes after it; one
// of 3 frames starts in sequence 0 with a loop counter of 47, loops sequence 1 and ends with
// sequence 2. A start delay holds it (and its drawing) that many updates.
TEST_F(CProjectileAnimationsTest, GlyphLoops)
{
    const struct {
        const char* szSprite;
        BYTE nDelay;
        WORD nFirstSequence;
        BYTE nLoopCounter;
        int nUpdates;
    } aCases[] = {
        { "ZZGLYLNG", 0, 2, 0, 50 },
        { "ZZGLYSHT", 0, 0, 47, 47 + 1 + 3 },
        { "ZZGLYLNG", 5, 2, 0, 55 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szSprite);
        auto* p = new CProjectileCastGlyph(CResRef(c.szSprite), CResRef(), CResRef(), 8, 50, 0, c.nDelay);
        EXPECT_EQ(p->m_look.m_cell.m_nCurrentSequence, c.nFirstSequence);
        EXPECT_EQ(p->m_nLoopCounter, c.nLoopCounter);
        p->AddEffect(new CGameEffect());
        p->Fire(&m_bed.Area(), m_pSource->m_id, m_pSource->m_id, 0, 0, 0, 0);
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(RunOut(p), c.nUpdates);
        Messages().clear();
    }
}

// A shape at a point stands one pixel below it and plays its 4 frames once; explosions of types
// 143-145, placed or fired, vanish after their sequence and hand nothing to anybody (their
// sprite is missing here: they end at their first update).
TEST_F(CProjectileAnimationsTest, ShapesAndExplosions)
{
    auto* pShape = new CProjectileShape(CResRef("ZZSHAPE"), CResRef(), CResRef(), 8, 0);
    pShape->Fire(&m_bed.Area(), m_pSource->m_id, CGameObjectArray::INVALID_INDEX, 300, 200, 0, 0);
    EXPECT_EQ(pShape->GetPos(), CPoint(300, 201));
    EXPECT_EQ(RunOut(pShape), 4);

    for (WORD nType = 143; nType <= 145; nType++) {
        SCOPED_TRACE(nType);
        auto* p = static_cast<CProjectileExplosion*>(CProjectile::CreateProjectile(nType, m_pSource));
        p->AddEffect(new CGameEffect());
        p->PlaceAt(&m_bed.Area(), 300, 200);
        EXPECT_EQ(p->GetPos(), CPoint(300, 200));
        EXPECT_EQ(RunOut(p), 1);
        CProjectile* q = CProjectile::CreateProjectile(nType, m_pSource);
        q->AddEffect(new CGameEffect());
        q->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
        RunOut(q);
        EXPECT_TRUE(Messages().empty());
    }
}

} // namespace
