// Drawing the sprite effect: the impact's frame half the creature's height above its feet, and the
// cloud of pieces over the area the effect started on, each piece kept inside it, compared byte for
// byte with a naive reference that places every frame straight from the drawing rules and writes
// it pixel by pixel through the reference's FX steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"
#include "PaperDollRef.h"
#include "VidRef.h"
#include "afx/CSingleLock.h"

namespace {

// The creature's figure: a 40 x 60 frame standing on (20, 55), mirrored when asked.
class EffectTestAnimation : public CAnimationBase {
public:
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/) override
    {
        frameRect = { 0, 0, 40, 60 };
        center = { 20, 55 };
    }
    int IsMirroring() override { return m_bMirror; }
    int m_bMirror = FALSE;
};

// A frame of seeded pixels: transparent (index 0) or, with bRange, entries of the palette's first
// two colour ranges (4 to 27) only; otherwise any entry but the transparent one.
BamFrameSpec EffectFrame(WORD w, WORD h, SHORT cx, SHORT cy, uint32_t nSeed, bool bRange)
{
    BamFrameSpec f;
    f.nWidth = w;
    f.nHeight = h;
    f.nCentreX = cx;
    f.nCentreY = cy;
    f.aPixels = BamBuilder::RandomPixels(w, h, 0, nSeed);
    if (bRange) {
        for (BYTE& v : f.aPixels) {
            v = v == 0 ? 0 : static_cast<BYTE>(4 + v % 24);
        }
    }
    return f;
}

// An impact of three frames, and pieces of two sequences of six frames of different sizes.
BamBuilder ImpactBam(uint32_t nSeed, bool bRange)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, nSeed));
    std::vector<WORD> a;
    for (int k = 0; k < 3; k++) {
        a.push_back(bam.AddFrame(EffectFrame(30 + k, 24, 15, 12 + k, nSeed + k, bRange)));
    }
    bam.AddSequence(a);
    return bam;
}

BamBuilder PiecesBam(uint32_t nSeed, bool bRange)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, nSeed));
    for (int s = 0; s < 2; s++) {
        std::vector<WORD> a;
        for (int k = 0; k < 6; k++) {
            a.push_back(
                bam.AddFrame(EffectFrame(static_cast<WORD>(6 + 2 * s + k % 2), static_cast<WORD>(8 + k),
                    static_cast<SHORT>(3 + s), static_cast<SHORT>(4 + k / 2), nSeed + 10 * s + k, bRange)));
        }
        bam.AddSequence(a);
    }
    return bam;
}

const uint32_t SEED_SHOCK_IMPACT = 31;
const uint32_t SEED_SPARKS = 41;
const uint32_t SEED_FIRE_IMPACT = 51;
const uint32_t SEED_FLAMES = 61;

// A piece slot as the case sets it: the entry (sequence << 8 | frame, 0xFFFF empty) and offset.
struct SPiece {
    WORD wEntry;
    LONG x;
    LONG y;
};

struct SCase {
    const char* szName;
    BYTE nKind; // 1 fire, 2 shock
    BOOL bImpact; // the impact still runs (its frame 0 or 1), else the pieces
    SHORT nImpactFrame;
    BOOL bMirror;
    LONG nHeight; // the creature's posZ
    CPoint pos;
    std::vector<SPiece> aPieces; // rows in order (one slot a row)
    BOOL bDrawsSomething;
};

class CGameSpriteEffectRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPSHKIMP", "BAM", ImpactBam(SEED_SHOCK_IMPACT, false).Bam());
        m_bed.Set().Record("SPSPARKS", "BAM", PiecesBam(SEED_SPARKS, false).Bam());
        m_bed.Set().Record("SPFIRIMP", "BAM", ImpactBam(SEED_FIRE_IMPACT, true).Bam());
        m_bed.Set().Record("SPBURN", "BAM", PiecesBam(SEED_FLAMES, true).Bam());
        m_bed.Build();
    }

    // The reference cell of a frame of a BAM: the BAM's own colours for the sparks, the fire's
    // range palette (range 0 from gradient row 67, range 1 from row 65) for the flames.
    static VidRef::Cell RefCell(const BamBuilder& bam, int nSequence, int nFrame, bool bFire)
    {
        VidRef::Cell cell;
        const WORD nBamFrame = bam.Sequences()[size_t(nSequence)][size_t(nFrame)];
        cell.frame = VidRef::MakeFrame(bam.Frames()[nBamFrame], bam.GetRleIndex());
        cell.nCurrentFrame = nFrame;
        if (!bFire) {
            for (const RGBQUAD& q : bam.GetPalette()) {
                cell.palette.push_back(VidRef::Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
            }
            return cell;
        }
        PaperDollRef::Gradients g;
        g.nWidth = CreatureTestBed::PALETTE_COLUMNS;
        g.nHeight = CreatureTestBed::PALETTE_ROWS;
        for (int y = 0; y < g.nHeight; y++) {
            for (int x = 0; x < g.nWidth; x++) {
                const RGBQUAD q = CreatureTestBed::PaletteColour(y, x);
                g.aColours.push_back(
                    uint32_t(q.rgbRed) | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbBlue) << 16));
            }
        }
        const uint8_t aRows[7] = { 67, 65, 0, 0, 0, 0, 0 };
        cell.palette = PaperDollRef::RangePalette(g, aRows);
        cell.ePaletteType = VidRef::PALETTE_RANGE;
        return cell;
    }

    VidRef::Point Screen(const CPoint& pt)
    {
        const COmnara& view = m_bed.Area().m_cOmnara;
        return VidRef::Point { static_cast<int32_t>(pt.x - view.nCurrentX + view.rViewPort.left),
            static_cast<int32_t>(pt.y - view.nCurrentY + view.rViewPort.top) };
    }

    // The drawing as the rules give it, over the surface before it.
    VidRef::Image Reference(const VidRef::Image& before, const SCase& c, CGameSprite* p)
    {
        const VidRef::Display d(EVidFormat::RGB565);
        const COmnara& view = m_bed.Area().m_cOmnara;
        const VidRef::Rect rClip { static_cast<int32_t>(view.rViewPort.left),
            static_cast<int32_t>(view.rViewPort.top), static_cast<int32_t>(view.rViewPort.right),
            static_cast<int32_t>(view.rViewPort.bottom) };
        const bool bFire = c.nKind == 1;
        const uint32_t dwEffect = bFire ? 0 : 0x8; // shock is drawn brightest
        const uint32_t dwFlags = (c.bMirror ? 0x10 : 0) | dwEffect | (bFire ? 0x101u : 0x80u);
        const uint32_t dwCellFlags = dwFlags | 0x20000; // the viewport tints what it draws
        const CPoint pos = p->m_pos;
        const LONG nLift = m_bed.Area().GetHeightOffset(pos, p->m_listType);
        VidRef::Image back = before;
        VidRef::Image fx(256, 256, 2);
        const int nRefX = 20;
        const int nRefY = 55;
        if (c.bImpact) {
            const BamBuilder bam
                = bFire ? ImpactBam(SEED_FIRE_IMPACT, true) : ImpactBam(SEED_SHOCK_IMPACT, false);
            const VidRef::Cell cell = RefCell(bam, 0, c.nImpactFrame, bFire);
            const VidRef::Frame& f = cell.frame;
            // The frame's centre half the reference height above the feet.
            const VidRef::Point pt = Screen(CPoint(pos.x, pos.y + nLift - nRefY / 2 + c.nHeight));
            const VidRef::Rect rFx { 0, 0, f.nWidth, f.nHeight };
            const VidRef::Point hot { f.nCentreX, f.nCentreY };
            VidRef::FxPrep(fx, back, rFx, dwFlags, pt, hot, rClip, d);
            VidRef::FxRender(fx, hot.x, hot.y, cell, d, dwCellFlags, 0);
            VidRef::FxBltToBack(back, fx, rFx, pt.x, pt.y, hot.x, hot.y, rClip, dwFlags, d);
            return back;
        }
        // The pieces' area: the frame's width, and by placement the frame's height (shock) or
        // the FX surface's height less 2 with its bottom on the frame's (fire).
        const int w = 40;
        const int h = bFire ? 254 : 60;
        const int nShift = bFire ? 60 - 254 : 0;
        const VidRef::Point pt = Screen(CPoint(pos.x, pos.y + nLift + c.nHeight + nShift));
        const VidRef::Rect rFx { 0, 0, w, h };
        const VidRef::Point hot { nRefX, nRefY };
        VidRef::FxPrep(fx, back, rFx, dwFlags, pt, hot, rClip, d);
        const BamBuilder bam = bFire ? PiecesBam(SEED_FLAMES, true) : PiecesBam(SEED_SPARKS, false);
        bool bDrawn = false;
        for (const SPiece& piece : c.aPieces) {
            if (piece.wEntry == 0xFFFF) {
                continue; // an empty row
            }
            const VidRef::Cell cell = RefCell(bam, piece.wEntry >> 8, piece.wEntry & 0xFF, bFire);
            const VidRef::Frame& f = cell.frame;
            int px = nRefX - f.nCentreX + static_cast<int>(piece.x);
            if (c.bMirror) {
                px = w - px;
            }
            const int py = nRefY - f.nCentreY + static_cast<int>(piece.y) - nShift;
            const bool bInside = px >= f.nWidth / 4 && px <= w - f.nWidth / 4 && py >= f.nHeight / 4
                && py <= h - f.nHeight / 4 && px - f.nCentreX >= 0 && px - f.nCentreX + f.nWidth < w
                && py - f.nCentreY >= 0 && py - f.nCentreY + f.nHeight < h;
            if (bInside) {
                VidRef::FxRender(fx, px, py, cell, d, dwCellFlags, 0);
                bDrawn = true;
            }
        }
        if (bDrawn) {
            VidRef::FxBltToBack(back, fx, rFx, pt.x, pt.y, hot.x, hot.y, rClip, dwFlags, d);
        }
        return back;
    }

    CreatureTestBed m_bed;
};

TEST_F(CGameSpriteEffectRenderTest, ImpactAndPiecesDrawnAsTheReferenceDraws)
{
    const std::vector<SPiece> aSparks = {
        { 0x0000, 0, -20 }, // the middle of the body
        { 0x0103, 8, -5 }, { 0xFFFF, 0, 0 }, // an empty row: the next rows are drawn still
        { 0x0005, -10, -40 }, { 0x0102, -17, 0 }, // its left edge would leave the area
        { 0x0001, 0, 4 }, // its bottom would leave the area
    };
    const std::vector<SPiece> aFlames = {
        { 0x0000, 0, -30 },
        { 0x0004, 6, -10 },
        { 0x0002, -8, -48 },
        { 0x0001, 12, 6 }, // its bottom would leave the area
        { 0x0005, -4, -20 },
        { 0x0003, 2, -2 },
    };
    const std::vector<SPiece> aOutside = {
        { 0x0000, -30, 0 },
        { 0x0001, 30, -20 },
        { 0x0002, 0, 10 },
        { 0x0003, 0, -60 },
        { 0xFFFF, 0, 0 },
        { 0xFFFF, 0, 0 },
    };
    const SCase aCases[] = {
        { "shock impact", 2, TRUE, 0, FALSE, 0, CPoint(200, 200), {}, TRUE },
        { "shock impact, mirrored and lifted", 2, TRUE, 1, TRUE, 12, CPoint(260, 220), {}, TRUE },
        { "fire impact", 1, TRUE, 1, FALSE, 0, CPoint(300, 300), {}, TRUE },
        { "sparks", 2, FALSE, 0, FALSE, 0, CPoint(200, 200), aSparks, TRUE },
        { "sparks, mirrored", 2, FALSE, 0, TRUE, 0, CPoint(200, 200), aSparks, TRUE },
        { "sparks, lifted", 2, FALSE, 0, FALSE, 20, CPoint(330, 240), aSparks, TRUE },
        { "flames above the body", 1, FALSE, 0, FALSE, 0, CPoint(300, 330), aFlames, TRUE },
        { "flames reaching above the view", 1, FALSE, 0, FALSE, 0, CPoint(300, 150), aFlames, TRUE },
        { "flames, mirrored", 1, FALSE, 0, TRUE, 0, CPoint(300, 330), aFlames, TRUE },
        { "no piece inside the area", 2, FALSE, 0, FALSE, 0, CPoint(200, 200), aOutside, FALSE },
    };
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame(); // the view at the area's corner
    const VidRef::Display d(EVidFormat::RGB565);
    uint32_t nSeed = 3;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), c.pos);
        ASSERT_NE(p, nullptr);
        auto* pAnimation = new EffectTestAnimation();
        pAnimation->m_bMirror = c.bMirror;
        p->SetAnimation(pAnimation);
        p->m_posZ = c.nHeight;
        p->StartSpriteEffect(c.nKind, 0, 6);
        ASSERT_NE(p->m_nEffectTicks, 0);
        ASSERT_EQ(p->m_rEffectFrame, CRect(0, 0, 40, 60));
        ASSERT_EQ(p->m_ptEffectReference, CPoint(20, 55));
        ASSERT_EQ(p->m_nEffectPieceRows, 6) << "one row a frame of the pieces' first sequence";
        ASSERT_EQ(p->m_nEffectPieceSpreadLow - 1 + p->m_nEffectPieceSpreadHigh, 1) << "one slot a row";
        ASSERT_NE(p->m_pEffectPieceFrames, nullptr);
        if (c.bImpact) {
            p->m_cellEffect.SetFrame(c.nImpactFrame);
        } else {
            p->m_cellEffect.SetFrame(2); // the impact has ended
            auto* pFrames = reinterpret_cast<WORD*>(p->m_pEffectPieceFrames);
            auto* pOffsets = reinterpret_cast<LONG*>(p->m_pEffectPieceOffsets);
            for (size_t k = 0; k < c.aPieces.size(); k++) {
                pFrames[k] = c.aPieces[k].wEntry;
                pOffsets[2 * k] = c.aPieces[k].x;
                pOffsets[2 * k + 1] = c.aPieces[k].y;
            }
        }
        m_bed.World().FillBackSurface(nSeed++);
        const VidRef::Image before = m_bed.BackSurface();
        {
            CSingleLock lock(&m_bed.Area().m_critSect, TRUE);
            p->RenderSpriteEffect(m_bed.Mode(), CVIDOMN_SURFACE_BACK, 0, 0);
        }
        const VidRef::Image after = m_bed.BackSurface();
        EXPECT_EQ(VidRef::CompareImages(Reference(before, c, p), after, d, "sprite-effect"), "");
        EXPECT_EQ(before.aBytes != after.aBytes, c.bDrawsSomething != 0);

        // Without ticks left the effect draws nothing.
        p->m_nEffectTicks = 0;
        {
            CSingleLock lock(&m_bed.Area().m_critSect, TRUE);
            p->RenderSpriteEffect(m_bed.Mode(), CVIDOMN_SURFACE_BACK, 0, 0);
        }
        EXPECT_EQ(m_bed.BackSurface().aBytes, after.aBytes) << "no ticks left";
    }
    m_bed.StopDisplay();
}

} // namespace
