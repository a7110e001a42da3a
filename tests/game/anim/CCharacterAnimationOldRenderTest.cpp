// CCharacterAnimationOld: the picture's box and bounds with the shadow in them, drawing through the
// viewport's FX surface with the shadow first and the layer order of the drawn facing, colour
// ranges and colour effects routed by the range byte, and the part queries.
#include "CCharacterAnimationOld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "ErrLogCapture.h"
#include "OldDollTestSuite.h"
#include "afx/CSingleLock.h"

namespace OldDollTest {

namespace {

// Box test shapes: the shadow 12 x 4 with centre (4, 2), the weapon 6 x 20 with centre (1, 18).
PaperDollShape Shape(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY)
{
    PaperDollShape shape;
    shape.nWidth = nWidth;
    shape.nHeight = nHeight;
    shape.nCentreX = nCentreX;
    shape.nCentreY = nCentreY;
    shape.nFrames = 2;
    return shape;
}


} // namespace

class CCharacterAnimationOldRenderTest : public OldDollTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            for (const char* szBody : { "UDRZ1", "UELM1", "CMNK1", "USAR1" }) {
                AddSet(dolls, szBody); // 4 x 8, centre (2, 7)
            }
            AddSet(dolls, "CSHD", TRUE, Shape(12, 4, 4, 2));
            AddSet(dolls, "SSHD", TRUE, Shape(12, 4, 4, 2));
            for (const char* szPrefix : { "WPM", "WPL" }) {
                AddSet(dolls, std::string(szPrefix) + "SW", FALSE, Shape(6, 20, 1, 18));
                for (const char* szCode : { "S1", "H1" }) {
                    AddSet(dolls, std::string(szPrefix) + szCode);
                }
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The box holds the body, the shadow always and the shown parts, aligned on their centres; the
// bounds place it by the centre, from the right edge when mirrored.
TEST_F(CCharacterAnimationOldRenderTest, TheBoxHoldsTheShadowAndTheShownLayers)
{
    struct Row {
        const char* szCase;
        BOOL bMirror;
        WORD nFacing;
        BOOL bWeapon;
        WORD nSequence;
        RECT rBox;
        POINT centre;
        LONG nBoundsLeft; // at (100, 200)
    };
    const Row aRows[] = {
        { "body and shadow", FALSE, 4, FALSE, CCharacterAnimationOld::SEQ_READY, { 0, 0, 12, 9 }, { 4, 7 }, 96 },
        { "with the weapon", FALSE, 4, TRUE, CCharacterAnimationOld::SEQ_READY, { 0, 0, 12, 20 }, { 4, 18 }, 96 },
        { "casting hides the weapon", FALSE, 4, TRUE, CCharacterAnimationOld::SEQ_CAST, { 0, 0, 12, 9 }, { 4, 7 },
            96 },
        { "dying keeps the shadow", FALSE, 4, TRUE, CCharacterAnimationOld::SEQ_DIE, { 0, 0, 12, 9 }, { 4, 7 }, 96 },
        { "extend image, not mirrored", FALSE, 12, TRUE, CCharacterAnimationOld::SEQ_READY, { 0, 0, 12, 20 },
            { 4, 18 }, 96 },
        { "mirrored", TRUE, 12, TRUE, CCharacterAnimationOld::SEQ_READY, { 0, 0, 12, 20 }, { 4, 18 }, 92 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, r.bMirror, r.nFacing);
        if (r.bWeapon) {
            p->EquipWeapon("SW", kColours, 0, kOneHanded);
        }
        p->SetSequence(r.nSequence);
        RECT rBox = { -1, -1, -1, -1 };
        POINT centre = { -1, -1 };
        p->GetCurrentCenter(rBox, centre, 17);
        EXPECT_EQ(rBox.left, r.rBox.left);
        EXPECT_EQ(rBox.top, r.rBox.top);
        EXPECT_EQ(rBox.right, r.rBox.right);
        EXPECT_EQ(rBox.bottom, r.rBox.bottom);
        EXPECT_EQ(centre.x, r.centre.x);
        EXPECT_EQ(centre.y, r.centre.y);
        RECT rBounds = {};
        p->CalculateBoundsRect(rBounds, POINT { 100, 200 }, centre, -5, rBox.right, rBox.bottom);
        EXPECT_EQ(rBounds.left, r.nBoundsLeft);
        EXPECT_EQ(rBounds.top, 200 - centre.y - 5);
        EXPECT_EQ(rBounds.right, r.nBoundsLeft + rBox.right);
        EXPECT_EQ(rBounds.bottom, 200 - centre.y - 5 + rBox.bottom);
    }
}

// Ranges reach the body palette only with false colour, a part's palette only while the part is
// there (the helmet only on a body that wears one); range and part bytes outside the four layers
// change nothing and log one line.
TEST_F(CCharacterAnimationOldRenderTest, RangesAndPartQueries)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bParts;
        BYTE nRangeByte; // 0xFF: SetColorRangeAll
        const char* szPalettes; // body / weapon / shield / helmet ranges afterwards
        int nLogLines;
    };
    const Row aRows[] = {
        { "body range 3", 0x5400, FALSE, 0x03, "1 2 3 40 5 6 7 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0", 0 },
        { "body without false colour", 0x5401, FALSE, 0x03,
            "0 0 0 0 0 0 0 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0", 0 },
        { "weapon before a weapon", 0x5400, FALSE, 0x13,
            "1 2 3 4 5 6 7 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0 / 0 0 0 0 0 0 0", 0 },
        { "weapon", 0x5400, TRUE, 0x13, "1 2 3 4 5 6 7 / 1 2 3 40 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7", 0 },
        { "shield", 0x5400, TRUE, 0x26, "1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 40 / 1 2 3 4 5 6 7", 0 },
        { "helmet", 0x5400, TRUE, 0x30, "1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 40 2 3 4 5 6 7", 0 },
        { "helmet of a body without one", 0x5402, TRUE, 0x30,
            "1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 0 0 0 0 0 0 0", 0 },
        { "all ranges", 0x5400, TRUE, 0xFF,
            "40 40 40 40 40 40 40 / 40 40 40 40 40 40 40 / 40 40 40 40 40 40 40 / 40 40 40 40 40 40 40", 0 },
        { "all ranges without false colour", 0x5404, TRUE, 0xFF,
            "0 0 0 0 0 0 0 / 40 40 40 40 40 40 40 / 40 40 40 40 40 40 40 / 0 0 0 0 0 0 0", 0 },
        { "layer above the helmet", 0x5400, TRUE, 0x43,
            "1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7", 1 },
        { "range 7", 0x5400, TRUE, 0x07, "1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7 / 1 2 3 4 5 6 7", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId);
        if (r.bParts) {
            p->EquipShield("S1", kColours);
            p->EquipHelmet("H1", kColours);
            p->EquipWeapon("SW", kColours, 0, kOneHanded);
        }
        ErrLogCapture log;
        if (r.nRangeByte == 0xFF) {
            p->SetColorRangeAll(40);
        } else {
            p->SetColorRange(r.nRangeByte, 40);
        }
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        EXPECT_EQ(Ranges(p->m_charPalette) + " / " + Ranges(p->m_weaponPalette) + " / " + Ranges(p->m_shieldPalette)
                + " / " + Ranges(p->m_helmetPalette),
            r.szPalettes);
    }

    // Palettes and paper-doll names of the parts: only the race-2 body has names, and it wears no
    // helmet; a part byte outside the layers answers NULL and "" with one line.
    struct Query {
        WORD nId;
        const char* szPalettes; // body, weapon, shield, helmet: 1 a palette, 0 NULL
        const char* szNames;
    };
    const Query aQueries[] = {
        { 0x5400, "1111", "///" },
        { 0x5401, "0110", "///" },
        { 0x5402, "1110", "CMNK1/WPMSW/WPMS1/" },
    };
    for (const Query& q : aQueries) {
        SCOPED_TRACE(q.nId);
        std::unique_ptr<CCharacterAnimationOld> p = Make(q.nId);
        p->EquipShield("S1", kColours);
        p->EquipHelmet("H1", kColours);
        p->EquipWeapon("SW", kColours, 0, kOneHanded);
        std::string sPalettes, sNames;
        for (BYTE part : { BYTE(0x00), BYTE(0x10), BYTE(0x20), BYTE(0x30) }) {
            sPalettes += p->GetPartPalette(part) != NULL ? "1" : "0";
            sNames += Str(p->GetPartResRef(part)) + (part == 0x30 ? "" : "/");
        }
        EXPECT_EQ(sPalettes, q.szPalettes);
        EXPECT_EQ(sNames, q.szNames);
        EXPECT_EQ(p->GetPartPalette(0x10), &p->m_weaponPalette);
        ErrLogCapture log;
        EXPECT_EQ(p->GetPartPalette(0x40), nullptr);
        EXPECT_EQ(Str(p->GetPartResRef(0x11)), "");
        EXPECT_EQ(log.NewLines(), 2) << log.NewText();
    }
    // Without parts every part query but the body's is empty.
    std::unique_ptr<CCharacterAnimationOld> pBare = Make(0x5402);
    EXPECT_EQ(Str(pBare->GetPartResRef(0x00)), "CMNK1");
    EXPECT_EQ(Str(pBare->GetPartResRef(0x10)), "");
    EXPECT_EQ(pBare->GetPartPalette(0x20), nullptr);
    CString body("x"), weapon("x"), shield("x"), helmet("x");
    EXPECT_TRUE(pBare->GetCurrentResRefs(body, weapon, shield, helmet));
    EXPECT_EQ(Str(body) + "/" + Str(weapon) + "/" + Str(shield) + "/" + Str(helmet), "CMNK1G1///");
}

// Effects go to every colour image of the layer (base, and extend without mirroring); with false
// colour per range, also taking the range out of the area's tint; without it on the whole body
// (type 0 as the body's tint colour). Resetting clears them again.
TEST_F(CCharacterAnimationOldRenderTest, EffectsGoToEveryImageOfTheLayer)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BOOL bMirror;
        BYTE nType;
        BYTE nRangeByte;
        int nLayer; // -1: nothing set
        int nLogLines;
    };
    const Row aRows[] = {
        { "tint on body range 2", 0x5400, FALSE, 0, 0x02, CCharacterAnimationOld::LAYER_BODY, 0 },
        { "lighten on body range 2 mirrored", 0x5400, TRUE, 1, 0x02, CCharacterAnimationOld::LAYER_BODY, 0 },
        { "add on the weapon", 0x5400, FALSE, 2, 0x13, CCharacterAnimationOld::LAYER_WEAPON, 0 },
        { "shield", 0x5400, FALSE, 1, 0x24, CCharacterAnimationOld::LAYER_SHIELD, 0 },
        { "helmet", 0x5400, FALSE, 1, 0x36, CCharacterAnimationOld::LAYER_HELMET, 0 },
        { "helmet of a body without one", 0x5401, FALSE, 1, 0x36, -1, 0 },
        { "layer above the helmet", 0x5400, FALSE, 1, 0x42, -1, 1 },
        { "type 3", 0x5400, FALSE, 3, 0x02, -1, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId, r.bMirror);
        p->EquipShield("S1", kColours);
        p->EquipHelmet("H1", kColours);
        p->EquipWeapon("SW", kColours, 0, kOneHanded);
        ErrLogCapture log;
        p->SetColorEffect(r.nType, r.nRangeByte, RGB(10, 20, 30), 5);
        EXPECT_EQ(log.NewLines(), r.nLogLines) << log.NewText();
        const int nRange = r.nRangeByte & 0xF;
        for (int l = CCharacterAnimationOld::LAYER_BODY; l <= CCharacterAnimationOld::LAYER_SHADOW; l++) {
            for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
                for (int e = 0; e < 2; e++) {
                    CVidCell* pCell = p->Cell(l, g, e);
                    if (pCell == NULL) {
                        continue;
                    }
                    SCOPED_TRACE(std::to_string(l) + " " + std::to_string(g) + " " + std::to_string(e));
                    COLORREF* const apKinds[] = { nRange < 7 ? pCell->m_pRangeTint[nRange] : nullptr,
                        nRange < 7 ? pCell->m_pRangeLighten[nRange] : nullptr,
                        nRange < 7 ? pCell->m_pRangeAdd[nRange] : nullptr };
                    const BOOL bSet = l == r.nLayer && !(e == 1 && r.bMirror);
                    EXPECT_EQ(bSet && r.nType < 3 && apKinds[r.nType] != nullptr, bSet);
                    EXPECT_EQ(pCell->m_nLuminousRanges, bSet ? (1 << nRange) : 0);
                }
            }
        }
        if (r.nLayer < 0) {
            continue;
        }
        p->ClearColorEffects(r.nRangeByte);
        for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
            CVidCell* pCell = p->Cell(r.nLayer, g, FALSE);
            if (pCell != NULL) {
                EXPECT_EQ(pCell->m_pRangeTint[nRange], nullptr);
                EXPECT_EQ(pCell->m_pRangeLighten[nRange], nullptr);
                EXPECT_EQ(pCell->m_pRangeAdd[nRange], nullptr);
                EXPECT_EQ(pCell->m_nLuminousRanges, 0);
            }
        }
    }

    // Without false colour: type 0 tints the whole body, other types act on the whole palette with
    // range 0 out of the area's tint; any body range's reset brings back white and clears them.
    for (WORD nId : { WORD(0x5401), WORD(0x5404) }) {
        SCOPED_TRACE(nId);
        std::unique_ptr<CCharacterAnimationOld> p = Make(nId);
        p->SetColorEffect(0, 0x05, RGB(10, 20, 30), 0);
        p->SetColorEffect(1, 0x03, RGB(1, 2, 3), 4);
        for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
            for (int e = 0; e < 2; e++) {
                CVidCell* pCell = p->Cell(CCharacterAnimationOld::LAYER_BODY, g, e);
                EXPECT_EQ(pCell->GetTintColor(), RGB(10, 20, 30));
                EXPECT_NE(pCell->m_pRangeLighten[0], nullptr);
                EXPECT_EQ(pCell->m_pRangeLighten[3], nullptr);
                EXPECT_EQ(pCell->m_nLuminousRanges, 1);
            }
        }
        p->ClearColorEffects(0x06);
        for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
            CVidCell* pCell = p->Cell(CCharacterAnimationOld::LAYER_BODY, g, FALSE);
            EXPECT_EQ(pCell->GetTintColor(), RGB(255, 255, 255));
            EXPECT_EQ(pCell->m_pRangeLighten[0], nullptr);
        }
    }

    // The whole figure at once, then cleared at once; the shadow is never coloured.
    std::unique_ptr<CCharacterAnimationOld> pAll = Make(0x5400);
    pAll->EquipShield("S1", kColours);
    pAll->EquipHelmet("H1", kColours);
    pAll->EquipWeapon("SW", kColours, 0, kOneHanded);
    pAll->SetColorEffectAll(1, RGB(1, 2, 3), 4);
    for (int l = CCharacterAnimationOld::LAYER_BODY; l <= CCharacterAnimationOld::LAYER_SHADOW; l++) {
        CVidCell* pCell = pAll->Cell(l, CCharacterAnimationOld::GROUP_A5, TRUE);
        EXPECT_EQ(pCell->m_nLuminousRanges, l == CCharacterAnimationOld::LAYER_SHADOW ? 0 : 0x7F) << l;
    }
    pAll->ClearColorEffectsAll();
    for (int l = CCharacterAnimationOld::LAYER_BODY; l <= CCharacterAnimationOld::LAYER_HELMET; l++) {
        CVidCell* pCell = pAll->Cell(l, CCharacterAnimationOld::GROUP_G1, FALSE);
        EXPECT_EQ(pCell->m_nLuminousRanges, 0) << l;
        EXPECT_EQ(pCell->m_pRangeLighten[6], nullptr) << l;
    }
}

// ---- drawing -------------------------------------------------------------------------------------

namespace {

// Layer images of the drawing tests: 4 x 32, centre (2, 31); layer k is opaque in the rows y
// whose bit k is set, so each row shows which of the layers drawn there lies on top. The coloured
// layers' range 0 colours differ (body 1, helmet 2, shield 3, weapon 4); the shadow shows its
// BAM's own colours.
enum { BODY, HELMET, SHIELD, WEAPON, SHADOW, LAYERS };
const WORD DRAW_W = 4, DRAW_H = 32;
const SHORT DRAW_CX = 2, DRAW_CY = 31;

BamBuilder LayerImage(int nLayer)
{
    BamBuilder bam;
    BamFrameSpec frame;
    frame.nWidth = DRAW_W;
    frame.nHeight = DRAW_H;
    frame.nCentreX = DRAW_CX;
    frame.nCentreY = DRAW_CY;
    frame.aPixels.assign(DRAW_W * DRAW_H, 0);
    for (int y = 0; y < DRAW_H; y++) {
        for (int x = 0; x < DRAW_W; x++) {
            frame.aPixels[y * DRAW_W + x] = ((y >> nLayer) & 1) ? PaperDollBamBuilder::GroupIndex(1) : 0;
        }
    }
    const WORD nFrame = bam.AddFrame(frame);
    for (int s = 0; s < 64; s++) {
        bam.AddSequence({ nFrame });
    }
    return bam;
}

} // namespace

class CCharacterAnimationOldDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFx = std::make_unique<CWorldFixture>(CWorldFixture::AREA_SMALL);
        RecordSetBuilder& set = m_pFx->Session().Set();
        const struct {
            const char* szName;
            int nLayer;
        } aImages[] = {
            { "UDRZ1G1", BODY },
            { "WPMH1G1", HELMET },
            { "WPMS1G1", SHIELD },
            { "WPMSWG1", WEAPON },
            { "CSHDG1", SHADOW },
        };
        for (const auto& image : aImages) {
            for (const char* szExtend : { "", "E", "X" }) {
                set.Record(std::string(image.szName) + szExtend, "BAM", LayerImage(image.nLayer).Bam());
            }
        }
        set.Record("MPALETTE", "BMP", BamBuilder::GradientBmp());
        m_pFx->Build();
        m_pFx->FixClock(100000);
        m_pFx->HookSleeps(TRUE);
        m_pArea = m_pFx->Session().Area().Load();
        ASSERT_NE(m_pArea, nullptr);
        ASSERT_TRUE(m_pFx->StartDisplay(EVidFormat::BPP32));
    }
    void TearDown() override
    {
        if (m_pFx) {
            m_pFx->StopDisplay();
        }
    }

    // A figure with every layer in its own colour, standing ready.
    std::unique_ptr<CCharacterAnimationOld> MakeFigure(WORD nFacing, BOOL bMirror, BOOL bInFront)
    {
        const BYTE aBody[CVidPalette::NUM_RANGES] = { 1, 0, 0, 0, 0, 0, 0 };
        std::unique_ptr<CCharacterAnimationOld> p = Make(0x5400, bMirror, nFacing, aBody);
        BYTE aPart[CVidPalette::NUM_RANGES] = {};
        aPart[0] = 3;
        p->EquipShield("S1", aPart);
        aPart[0] = 2;
        p->EquipHelmet("H1", aPart);
        aPart[0] = 4;
        p->EquipWeapon("SW", aPart, bInFront ? CCharacterAnimationOld::ITEM_FLAGS_INFRONT : 0, kOneHanded);
        p->SetSequence(CCharacterAnimationOld::SEQ_READY);
        return p;
    }

    // Draws the figure at the area point (100, 100) onto a seeded back surface; the picture's
    // column 1, rows 0 to DRAW_H - 1, as the back surface then holds them.
    // bRender FALSE: the seeded ground alone, at the same place.
    // nTransparency: the translucency byte; prFx: an FX rectangle of the caller's instead of the box.
    std::vector<uint32_t> Draw(
        CCharacterAnimationOld& anim, BOOL bRender = TRUE, BYTE nTransparency = 0, const RECT* prFx = NULL)
    {
        m_pFx->FillBackSurface(7);
        COmnara& view = m_pArea->m_cOmnara;
        const CPoint pt(100, 100);
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip
            = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + rFx.right, pt.y - centre.y + rFx.bottom };
        if (prFx != NULL) {
            rFx = *prFx;
        }
        if (bRender) {
            CSingleLock lock(&m_pArea->m_critSect, TRUE);
            anim.Render(&view, m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, 0xFFFFFF, rClip, 0, FALSE, 0,
                nTransparency);
        }
        CPoint screen;
        view.WorldToScreen(screen, pt.x - centre.x + 1, pt.y - centre.y);
        const VidRef::Image image = m_pFx->BackSurface();
        std::vector<uint32_t> aPixels;
        for (int y = screen.y; y < screen.y + DRAW_H; y++) {
            uint32_t v = 0;
            std::memcpy(&v, &image.aBytes[(static_cast<size_t>(y) * image.nWidth + screen.x) * image.nBpp], 4);
            aPixels.push_back(v & 0xFFFFFF);
        }
        return aPixels;
    }

    std::unique_ptr<CWorldFixture> m_pFx;
    CGameArea* m_pArea = nullptr;
};

// The shadow is drawn first, then the layers in the order of the drawn facing: facing the viewer
// the parts over the body, sideways the weapon behind it unless held in front, facing away the
// shield and weapon under it; a mirrored facing is drawn as its mirror facing. The tint colours
// of the images are as they were after the draw.
TEST_F(CCharacterAnimationOldDrawTest, ShadowFirstThenTheOrderOfTheDrawnFacing)
{
    // Each layer's colour, from the rows where it is drawn alone.
    std::unique_ptr<CCharacterAnimationOld> pProbe = MakeFigure(0, FALSE, FALSE);
    const std::vector<uint32_t> aProbe = Draw(*pProbe);
    uint32_t aLayerColour[LAYERS];
    for (int k = 0; k < LAYERS; k++) {
        aLayerColour[k] = aProbe[1 << k];
    }
    for (int k = 0; k < LAYERS; k++) {
        for (int j = k + 1; j < LAYERS; j++) {
            ASSERT_NE(aLayerColour[k], aLayerColour[j]) << k << " " << j;
        }
    }

    struct Row {
        const char* szCase;
        WORD nFacing;
        BOOL bMirror;
        BOOL bInFront;
        std::vector<int> aOrder; // first drawn first, after the shadow
    };
    const Row aRows[] = {
        { "facing 0", 0, FALSE, FALSE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 2, weapon in front", 2, FALSE, TRUE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 4", 4, FALSE, FALSE, { WEAPON, BODY, HELMET, SHIELD } },
        { "facing 4, weapon in front", 4, FALSE, TRUE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 8", 8, FALSE, FALSE, { SHIELD, WEAPON, BODY, HELMET } },
        { "facing 12", 12, FALSE, FALSE, { SHIELD, BODY, HELMET, WEAPON } },
        { "facing 12, weapon in front", 12, FALSE, TRUE, { SHIELD, WEAPON, BODY, HELMET } },
        { "facing 12 mirrored is drawn as 4", 12, TRUE, FALSE, { WEAPON, BODY, HELMET, SHIELD } },
        { "facing 14 mirrored is drawn as 2", 14, TRUE, FALSE, { BODY, HELMET, SHIELD, WEAPON } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimationOld> p = MakeFigure(r.nFacing, r.bMirror, r.bInFront);
        const std::vector<uint32_t> aColumn = Draw(*p);
        for (int y = 1; y < DRAW_H; y++) {
            int nTop = -1;
            if ((y >> SHADOW) & 1) {
                nTop = SHADOW;
            }
            for (int nLayer : r.aOrder) {
                if ((y >> nLayer) & 1) {
                    nTop = nLayer;
                }
            }
            EXPECT_EQ(aColumn[y], aLayerColour[nTop]) << "row " << y;
        }
        EXPECT_EQ(p->m_currentVidCell->GetTintColor(), RGB(255, 255, 255));
        EXPECT_EQ(p->m_currentVidCellShadow->GetTintColor(), RGB(255, 255, 255));
    }

    // Casting hides weapon and shield from the drawing: their rows show what lies under them.
    std::unique_ptr<CCharacterAnimationOld> pCast = MakeFigure(0, FALSE, FALSE);
    pCast->m_renderWeapons = FALSE;
    const std::vector<uint32_t> aGround = Draw(*pCast, FALSE);
    const std::vector<uint32_t> aCast = Draw(*pCast);
    EXPECT_EQ(aCast[1 << WEAPON], aGround[1 << WEAPON]);
    EXPECT_EQ(aCast[1 << SHIELD], aGround[1 << SHIELD]);
    EXPECT_EQ(aCast[1 << HELMET], aLayerColour[HELMET]);
}

// Translucency mixes the layers with the ground (the shadow stays opaque); an item code without
// images draws no weapon and does not stop the drawing; an FX rectangle the FX surface cannot hold
// is refused and the ground stays as it was.
TEST_F(CCharacterAnimationOldDrawTest, TranslucencyMissingImagesAndARefusedLock)
{
    std::unique_ptr<CCharacterAnimationOld> p = MakeFigure(0, FALSE, FALSE);
    const std::vector<uint32_t> aGround = Draw(*p, FALSE);
    const std::vector<uint32_t> aOpaque = Draw(*p);
    const std::vector<uint32_t> aTranslucent = Draw(*p, TRUE, 128);
    EXPECT_NE(aTranslucent[1 << BODY], aOpaque[1 << BODY]);
    EXPECT_NE(aTranslucent[1 << BODY], aGround[1 << BODY]);
    EXPECT_EQ(aTranslucent[1 << SHADOW], aOpaque[1 << SHADOW]);

    BYTE aPart[CVidPalette::NUM_RANGES] = {};
    p->EquipWeapon("ZZ", aPart, 0, kOneHanded);
    ASSERT_NE(p->m_currentVidCellWeapon, nullptr);
    ASSERT_EQ(p->m_currentVidCellWeapon->m_cResCell.GetRes(), nullptr);
    const std::vector<uint32_t> aNoWeapon = Draw(*p);
    EXPECT_EQ(aNoWeapon[1 << WEAPON], aGround[1 << WEAPON]);
    EXPECT_EQ(aNoWeapon[1 << BODY], aOpaque[1 << BODY]);

    const RECT rHuge = { 0, 0, 30000, 30000 };
    EXPECT_EQ(Draw(*p, TRUE, 0, &rHuge), aGround);
}

} // namespace OldDollTest
