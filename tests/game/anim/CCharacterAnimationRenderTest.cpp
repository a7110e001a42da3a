// CCharacterAnimation: frame steps over the layers, where a sequence begins and ends, the current
// sequence and names, the picture's box and bounds, and drawing through the viewport's FX surface
// with its layer order.
#include "CCharacterAnimation.h"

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
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"
#include "afx/CSingleLock.h"

using namespace PaperDollTest;

namespace {

std::string CharacterAnimationRenderStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// The weapon images of the box tests: 40 x 20 with centre (5, 30).
PaperDollShape WideWeapon()
{
    PaperDollShape shape;
    shape.nWidth = 40;
    shape.nHeight = 20;
    shape.nCentreX = 5;
    shape.nCentreY = 30;
    return shape;
}

} // namespace

class CCharacterAnimationRenderTest : public PaperDollTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            dolls.Body("CHMB1"); // 20 x 40, centre (10, 35), four frames a sequence
            dolls.Part("WQLSW", FALSE, WideWeapon()).Part("WQLS1", FALSE).Part("WQLH1", TRUE);
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    static std::unique_ptr<CCharacterAnimation> Make(WORD nFacing = 0)
    {
        return std::make_unique<CCharacterAnimation>(0x5100, kColours, nFacing);
    }

};

// The box holds every shown layer aligned on their centres; casting hides the weapon from it.
// The bounds place the box by the centre, from the right edge when mirrored.
TEST_F(CCharacterAnimationRenderTest, TheBoxHoldsTheShownLayers)
{
    struct Row {
        const char* szCase;
        WORD nFacing;
        BOOL bWeapon;
        WORD nSequence;
        RECT rBox;
        RECT rBounds; // at (100, 200), height 0
    };
    const Row aRows[] = {
        { "body alone", 4, FALSE, CCharacterAnimation::SEQ_READY, { 0, 0, 20, 40 }, { 90, 165, 110, 205 } },
        { "with the weapon", 4, TRUE, CCharacterAnimation::SEQ_READY, { 0, 0, 45, 40 }, { 90, 165, 135, 205 } },
        { "mirrored", 12, TRUE, CCharacterAnimation::SEQ_READY, { 0, 0, 45, 40 }, { 65, 165, 110, 205 } },
        { "facing 8 is not mirrored", 8, TRUE, CCharacterAnimation::SEQ_READY, { 0, 0, 45, 40 },
            { 90, 165, 135, 205 } },
        { "casting hides the weapon", 4, TRUE, CCharacterAnimation::SEQ_CAST, { 0, 0, 20, 40 },
            { 90, 165, 110, 205 } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(r.nFacing);
        if (r.bWeapon) {
            pAnim->EquipWeapon("SW", kColours, 0, kMelee);
        }
        pAnim->SetSequence(r.nSequence);
        RECT rBox = { -1, -1, -1, -1 };
        POINT centre = { -1, -1 };
        pAnim->GetCurrentCenter(rBox, centre, 17);
        EXPECT_EQ(rBox.left, r.rBox.left);
        EXPECT_EQ(rBox.top, r.rBox.top);
        EXPECT_EQ(rBox.right, r.rBox.right);
        EXPECT_EQ(rBox.bottom, r.rBox.bottom);
        EXPECT_EQ(centre.x, 10);
        EXPECT_EQ(centre.y, 35);
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, centre, 0, rBox.right, rBox.bottom);
        EXPECT_EQ(rBounds.left, r.rBounds.left);
        EXPECT_EQ(rBounds.top, r.rBounds.top);
        EXPECT_EQ(rBounds.right, r.rBounds.right);
        EXPECT_EQ(rBounds.bottom, r.rBounds.bottom);
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, centre, -20, rBox.right, rBox.bottom);
        EXPECT_EQ(rBounds.top, r.rBounds.top - 20);
    }
}

// Frame steps move every present layer, shown or hidden; stepping back wraps the 16-bit index.
TEST_F(CCharacterAnimationRenderTest, FrameStepsMoveEveryPresentLayer)
{
    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    pAnim->EquipWeapon("SW", kColours, 0, kMelee);
    pAnim->EquipHelmet("H1", kColours);
    pAnim->SetSequence(CCharacterAnimation::SEQ_DIE); // weapon and helmet hidden
    ASSERT_FALSE(pAnim->m_renderWeapons);
    ASSERT_NE(pAnim->m_currentVidCellWeapon, nullptr);
    ASSERT_EQ(pAnim->m_currentVidCellShield, nullptr);
    pAnim->IncrementFrame();
    pAnim->IncrementFrame();
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 2);
    EXPECT_EQ(pAnim->m_currentVidCellHelmet->m_nCurrentFrame, 2);
    for (int i = 0; i < 3; i++) {
        pAnim->DecrementFrame();
    }
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCell->m_nCurrentFrame), 65535);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCellWeapon->m_nCurrentFrame), 65535);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCellHelmet->m_nCurrentFrame), 65535);

    SHORT nSequence = -1;
    SHORT nFrame = 0;
    EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nSequence, nFrame));
    EXPECT_EQ(nSequence, 45);
    EXPECT_EQ(nFrame, -1);
    CString body("x"), weapon("x"), shield("x"), helmet("x");
    EXPECT_TRUE(pAnim->GetCurrentResRefs(body, weapon, shield, helmet));
    EXPECT_EQ(CharacterAnimationRenderStr(body), "CHMB1G15");
    EXPECT_EQ(CharacterAnimationRenderStr(weapon), "WQLSWG1");
    EXPECT_EQ(CharacterAnimationRenderStr(shield), "");
    EXPECT_EQ(CharacterAnimationRenderStr(helmet), "WQLH1G1");
}

// A sequence begins where the body frame resolves to frame 0 by the looping rule, so a waking
// figure that is never drawn still gets back to its first frame; the end and the in-sequence
// tests read the body cell's frame range (four frames).
TEST_F(CCharacterAnimationRenderTest, BeginningAndEndOfTheSequence)
{
    struct Row {
        SHORT nFrame;
        BOOL bBeginning;
        BOOL bEnd;
        BOOL bInSequence;
    };
    const Row aRows[] = {
        { 0, TRUE, FALSE, TRUE },
        { 2, FALSE, FALSE, TRUE },
        { 3, FALSE, TRUE, TRUE },
        { 4, TRUE, FALSE, FALSE },
        { -1, FALSE, FALSE, TRUE },
        { -4, TRUE, FALSE, TRUE },
        { -5, FALSE, FALSE, TRUE },
    };
    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nFrame);
        pAnim->m_currentVidCell->m_nCurrentFrame = r.nFrame;
        EXPECT_EQ(pAnim->IsBeginningOfSequence(), r.bBeginning);
        EXPECT_EQ(pAnim->IsEndOfSequence(), r.bEnd);
        EXPECT_EQ(pAnim->IsFrameInSequence(), r.bInSequence);
    }

    // Waking: one step back at once, then three more to the beginning.
    pAnim->SetSequence(CCharacterAnimation::SEQ_AWAKE);
    int nSteps = 0;
    while (!pAnim->IsBeginningOfSequence() && nSteps < 100) {
        pAnim->DecrementFrame();
        nSteps++;
    }
    EXPECT_EQ(nSteps, 3);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, -4);

    // A cell that does not loop clamps: past the end is the last frame, before 0 the first.
    pAnim->m_currentVidCell->SetLoop(FALSE);
    pAnim->m_currentVidCell->m_nCurrentFrame = -3;
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    pAnim->m_currentVidCell->m_nCurrentFrame = 9;
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());
}

// ---- drawing -------------------------------------------------------------------------------------

namespace {

// Layer images of the drawing tests: 4 x 16, centre (2, 15); layer k is opaque in the rows y
// whose bit k is set, so each row shows which of the layers drawn there lies on top. The layers'
// range 0 colours differ (body 1, helmet 2, shield 3, weapon 4).
enum { BODY, HELMET, SHIELD, WEAPON, LAYERS };
const WORD DRAW_W = 4, DRAW_H = 16;
const SHORT DRAW_CX = 2, DRAW_CY = 15;

BamBuilder LayerImage(int nLayer, int nGroups)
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
            // The left column of the body is its shadow, so a mirrored body shows it on the right.
            const BOOL bOpaque = (y >> nLayer) & 1;
            BYTE nIndex = bOpaque ? PaperDollBamBuilder::GroupIndex(1) : 0;
            if (nLayer == BODY && x == 0 && y == 0) {
                nIndex = PaperDollBamBuilder::GroupIndex(2);
            }
            frame.aPixels[y * DRAW_W + x] = nIndex;
        }
    }
    const WORD nFrame = bam.AddFrame(frame);
    for (int s = 0; s < nGroups * PaperDollBamBuilder::COLUMNS; s++) {
        bam.AddSequence({ nFrame });
    }
    return bam;
}

BYTE Colour(int nLayer)
{
    return static_cast<BYTE>(nLayer + 1);
}

} // namespace

class CCharacterAnimationDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFx = std::make_unique<CWorldFixture>(CWorldFixture::AREA_SMALL);
        RecordSetBuilder& set = m_pFx->Session().Set();
        set.Record("CHMB1G1", "BAM", LayerImage(BODY, 2).Bam());
        set.Record("WQLH1G1", "BAM", LayerImage(HELMET, 11).Bam());
        set.Record("WQLS1G1", "BAM", LayerImage(SHIELD, 11).Bam());
        set.Record("WQLSWG1", "BAM", LayerImage(WEAPON, 11).Bam());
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

    // A figure with every layer in its own colour.
    std::unique_ptr<CCharacterAnimation> MakeFigure(WORD nFacing)
    {
        BYTE aBody[CVidPalette::NUM_RANGES] = { Colour(BODY), 0, 0, 0, 0, 0, 0 };
        auto pAnim = std::make_unique<CCharacterAnimation>(0x5100, aBody, nFacing);
        BYTE aPart[CVidPalette::NUM_RANGES] = {};
        aPart[0] = Colour(SHIELD);
        pAnim->EquipShield("S1", aPart);
        aPart[0] = Colour(HELMET);
        pAnim->EquipHelmet("H1", aPart);
        aPart[0] = Colour(WEAPON);
        pAnim->EquipWeapon("SW", aPart, 0, kMelee);
        pAnim->SetSequence(CCharacterAnimation::SEQ_READY);
        return pAnim;
    }

    // Draws the figure standing at the area point (100, 100) onto a seeded back surface; the
    // column x, rows 0 to 15 of the picture as the back surface then holds them.
    std::vector<uint32_t> Draw(CCharacterAnimation& anim, int x, BYTE nTransparency = 0, RECT* prFx = NULL)
    {
        m_pFx->FillBackSurface(7);
        COmnara& view = m_pArea->m_cOmnara;
        const CPoint pt(100, 100);
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        if (prFx != NULL) {
            rFx = *prFx;
        }
        const RECT rClip = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + rFx.right, pt.y - centre.y + rFx.bottom };
        {
            CSingleLock lock(&m_pArea->m_critSect, TRUE);
            anim.Render(&view, m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, 0xFFFFFF, rClip, 0, FALSE, 0,
                nTransparency);
        }
        CPoint screen;
        view.WorldToScreen(screen, pt.x - centre.x + x, pt.y - centre.y);
        return Column(screen.x, screen.y);
    }

    // Rows 0 to 15 of a screen column from y0.
    std::vector<uint32_t> Column(int x, int y0)
    {
        const VidRef::Image image = m_pFx->BackSurface();
        std::vector<uint32_t> aPixels;
        for (int y = y0; y < y0 + DRAW_H; y++) {
            uint32_t v = 0;
            std::memcpy(&v, &image.aBytes[(static_cast<size_t>(y) * image.nWidth + x) * image.nBpp], 4);
            aPixels.push_back(v & 0xFFFFFF);
        }
        return aPixels;
    }

    std::unique_ptr<CWorldFixture> m_pFx;
    CGameArea* m_pArea = nullptr;
};

// The layers are drawn in the order of the direction column: facing the viewer the parts over the
// body, sideways the weapon behind the body unless held in front, facing away the parts under it.
TEST_F(CCharacterAnimationDrawTest, LayersAreDrawnInTheOrderOfTheColumn)
{
    // Each layer's colour, from the rows where it is drawn alone.
    std::unique_ptr<CCharacterAnimation> pProbe = MakeFigure(0);
    const std::vector<uint32_t> aProbe = Draw(*pProbe, 1);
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
        BOOL bWeaponInFront;
        std::vector<int> aOrder; // first drawn first
    };
    const Row aRows[] = {
        { "facing 0", 0, FALSE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 2", 2, TRUE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 14 (column 2)", 14, FALSE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 3", 3, FALSE, { WEAPON, BODY, HELMET, SHIELD } },
        { "facing 12, weapon behind", 12, FALSE, { WEAPON, BODY, HELMET, SHIELD } },
        { "facing 12, weapon in front", 12, TRUE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 7, weapon in front", 7, TRUE, { BODY, HELMET, SHIELD, WEAPON } },
        { "facing 8", 8, FALSE, { SHIELD, WEAPON, BODY, HELMET } },
        { "facing 8, weapon in front", 8, TRUE, { SHIELD, WEAPON, BODY, HELMET } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = MakeFigure(r.nFacing);
        pAnim->m_weaponInFront = r.bWeaponInFront;
        const std::vector<uint32_t> aColumn = Draw(*pAnim, 1);
        for (int y = 1; y < DRAW_H; y++) {
            int nTop = -1;
            for (int nLayer : r.aOrder) {
                if ((y >> nLayer) & 1) {
                    nTop = nLayer;
                }
            }
            EXPECT_EQ(aColumn[y], aLayerColour[nTop]) << "row " << y;
        }
        // Row 0 holds no layer: the ground shows through.
        EXPECT_NE(aColumn[0], aLayerColour[BODY]);
    }
}

// Mirrored facings flip the picture, translucency mixes it with the ground, hidden layers are not
// drawn, and a refused FX lock draws nothing.
TEST_F(CCharacterAnimationDrawTest, MirrorTranslucencyHiddenLayersAndARefusedLock)
{
    std::unique_ptr<CCharacterAnimation> pAnim = MakeFigure(4);
    const std::vector<uint32_t> aLeft = Draw(*pAnim, 0);
    const std::vector<uint32_t> aRight = Draw(*pAnim, DRAW_W - 1);
    const uint32_t nMarked = aLeft[0];
    const uint32_t nPlain = aRight[1];
    EXPECT_NE(nMarked, nPlain);

    pAnim->ChangeDirection(12);
    EXPECT_EQ(Draw(*pAnim, DRAW_W - 1)[0], nMarked);
    EXPECT_NE(Draw(*pAnim, 0)[0], nMarked);

    pAnim->ChangeDirection(4);
    EXPECT_NE(Draw(*pAnim, 1, 128)[1], nPlain);

    // Hidden parts (as while dying) are not drawn: the body's colour in its rows, the ground
    // elsewhere.
    std::vector<uint32_t> aGround;
    {
        m_pFx->FillBackSurface(7);
        CPoint screen;
        m_pArea->m_cOmnara.WorldToScreen(screen, 100 - DRAW_CX + 1, 100 - DRAW_CY);
        aGround = Column(screen.x, screen.y);
    }
    pAnim->m_renderWeapons = FALSE;
    pAnim->m_renderHelmet = FALSE;
    const std::vector<uint32_t> aDead = Draw(*pAnim, 1);
    EXPECT_EQ(aDead[1], nPlain);
    EXPECT_EQ(aDead[2], aGround[2]); // the helmet's row
    EXPECT_EQ(aDead[8], aGround[8]); // the weapon's row

    // A weapon code without images draws no weapon layer and does not stop the drawing.
    pAnim->m_renderWeapons = TRUE;
    BYTE aPart[CVidPalette::NUM_RANGES] = {};
    pAnim->EquipWeapon("ZZ", aPart, 0, kMelee);
    ASSERT_NE(pAnim->m_currentVidCellWeapon, nullptr);
    ASSERT_EQ(pAnim->m_currentVidCellWeapon->m_cResCell.GetRes(), nullptr);
    EXPECT_EQ(Draw(*pAnim, 1)[1], nPlain);

    // An FX rectangle the FX surface cannot hold is refused: the ground stays as it was.
    RECT rHuge = { 0, 0, 30000, 30000 };
    EXPECT_EQ(Draw(*pAnim, 1, 0, &rHuge), aGround);
}
