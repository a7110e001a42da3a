// CMonsterAnimation7000B: the split of the 0x7000 ids, the id table and construction with and
// without "Sprite Mirror", the sequence rows, directions and their box, translucency, colours,
// footsteps and part names, and values from data.
#include "CMonsterAnimation7000B.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "COmnara.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"
#include "afx/CSingleLock.h"

namespace MAT = MonsterAnimationTest;

namespace {

// Rows 0 to 5 of eight cycles, three frames a cycle.
const int B7_BODY_CYCLES = 48;
const int B7_BODY_FRAMES = 3;

void B7_Fill(MonsterBamSet& set)
{
    for (const char* szName : { "MWLFG1", "MWLFG2", "MWLFG1E", "MWLFG2E", "MSLIG1", "MSLIG2", "MSLIG1E",
             "MSLIG2E", "MOGHG1", "MOGHG2", "MOGHG1E", "MOGHG2E", "MZOMG1" }) {
        set.Bam(szName, B7_BODY_CYCLES);
    }
    // The extension images of the zombie are wider, so a box tells them apart.
    MonsterBamSet::Shape wide;
    wide.nWidth = 14;
    wide.nCentreX = 3;
    set.Bam("MZOMG1E", B7_BODY_CYCLES, wide);
    for (const char* szName : { "MSLI_OL", "MWLF_WO", "RBZOMB1", "RBZOMB2" }) {
        set.PaletteBitmap(szName, 256);
    }
}

// The several-group test as the factory's table gives it: TRUE when the low digit b reaches the
// kind n's bound.
BOOL B7_SeveralGroupsByTheFactoryTable(WORD nId)
{
    const int n = (nId >> 8) & 0xF;
    const int b = nId & 0xF;
    switch (n) {
    case 0:
    case 1:
    case 5:
    case 12:
    case 14:
        return b >= 2;
    case 2:
        return b >= 4;
    case 3:
    case 15:
        return TRUE;
    case 4:
    case 7:
        return b >= 3;
    case 6:
    case 8:
    case 13:
        return FALSE;
    case 9:
    case 10:
        return b >= 5;
    default: // 11
        return b >= 7;
    }
}

} // namespace

class CMonsterAnimation7000BTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite() { StartSet(B7_Fill); }
    static void TearDownTestSuite() { StopSet(); }

    static std::unique_ptr<CMonsterAnimation7000B> Make(WORD nId, WORD nFacing = 0)
    {
        return std::make_unique<CMonsterAnimation7000B>(nId, MAT::kColours, nFacing);
    }
};

// The split answers the factory's table for every id of the family, bits 4 to 7 included; the
// ids it refuses are this family's.
TEST(CMonsterAnimation7000BSplitTest, TheSplitAnswersTheFactoryTable)
{
    for (int nLow = 0; nLow < 0x1000; nLow++) {
        const WORD nId = static_cast<WORD>(0x7000 | nLow);
        ASSERT_EQ(IsMonsterAnimation7000A(nId), B7_SeveralGroupsByTheFactoryTable(nId)) << std::hex << nId;
        ASSERT_EQ(CMonsterAnimation7000B::IsSupportedId(nId), !B7_SeveralGroupsByTheFactoryTable(nId))
            << std::hex << nId;
    }
    for (WORD nId : { 0x7002, 0x7102, 0x7204, 0x7300, 0x7403, 0x7502, 0x7703, 0x7905, 0x7A05, 0x7B07, 0x7C02,
             0x7E02, 0x7F00 }) {
        EXPECT_TRUE(IsMonsterAnimation7000A(nId)) << std::hex << nId;
    }
    for (WORD nId : { 0x7600, 0x7DFF, 0x7201, 0x7800, 0x7D00 }) {
        EXPECT_FALSE(IsMonsterAnimation7000A(nId)) << std::hex << nId;
    }
    EXPECT_FALSE(CMonsterAnimation7000B::IsSupportedId(0x6000));
    EXPECT_FALSE(CMonsterAnimation7000B::IsSupportedId(0x8000));
}

// Each kind and variant sets its row; bits 4 to 7 are not read.
TEST_F(CMonsterAnimation7000BTest, TheIdTableSetsTheRow)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        const char* szSounds;
        BYTE nSpace;
        DWORD nWalk;
        BYTE nSize, nBlood, nChunks;
        const char* szFall;
        BOOL bFalseColor, bTranslucent;
        BYTE nInfravision;
        const char* szPalette; // the palette image bound ("" none)
        const char* szWalk; // footstep with the first variant draw
    };
    const Row aRows[] = {
        { 0x7000, "MOGH", "MOGH", 7, 5, 3, 47, 0, "FAL_03B", TRUE, FALSE, 1, "", "WAL_30a" },
        { 0x7010, "MOGH", "MOGH", 7, 5, 3, 47, 0, "FAL_03B", TRUE, FALSE, 1, "", "WAL_30a" },
        { 0x7001, "MOGN", "MOGN", 6, 8, 3, 47, 0, "FAL_03B", TRUE, FALSE, 1, "", "WAL_30a" },
        { 0x7100, "MBAS", "MBAS", 6, 70, 5, 47, 255, "FAL_03B", FALSE, FALSE, 1, "", "WAL_16" },
        { 0x7110, "MBAS", "MBAS", 6, 70, 5, 47, 255, "FAL_03B", FALSE, FALSE, 1, "", "WAL_16" },
        { 0x7702, "MGHL", "MGHL", 4, 48, 3, 66, 0, "FAL_02B", FALSE, FALSE, 0, "", "WAL_18a" },
        { 0x7901, "MSLI", "MSLM3", 2, 24, 5, 36, 255, "", FALSE, TRUE, 0, "MSLI_OL", "WAL_15a" },
        { 0x7904, "MSLI", "MSLM", 2, 24, 5, 27, 255, "", FALSE, TRUE, 0, "", "WAL_15a" },
        { 0x7A04, "MSPI", "MSPI5", 5, 20, 3, 51, 255, "FAL_02B", FALSE, FALSE, 1, "", "WAL_14a" },
        { 0x7B00, "MWLF", "MWLF", 8, 150, 3, 47, 255, "FAL_01B", FALSE, FALSE, 1, "", "WAL_31" },
        { 0x7B01, "MWLF", "MWLF", 8, 150, 3, 47, 255, "FAL_01B", FALSE, FALSE, 1, "MWLF_WO", "WAL_31" },
        { 0x7B03, "MWLF", "MWLF2", 8, 150, 3, 47, 255, "FAL_01B", FALSE, FALSE, 1, "", "WAL_31" },
        { 0x7B06, "MWLS", "MWLS", 8, 150, 3, 47, 255, "FAL_01B", FALSE, FALSE, 1, "", "WAL_31" },
        { 0x7C00, "MXVT", "MXVT", 6, 4, 3, 47, 0, "FAL_01B", TRUE, FALSE, 1, "", "WAL_26a" },
        { 0x7C01, "MTAS", "MTAS", 6, 4, 3, 47, 0, "FAL_01B", FALSE, FALSE, 1, "", "WAL_26a" },
        { 0x7D0F, "MZOM", "MZOM", 4, 8, 3, 37, 0, "FAL_02B", TRUE, FALSE, 0, "", "WAL_10a" },
        { 0x7D5F, "MZOM", "MZOM", 4, 8, 3, 37, 0, "FAL_02B", TRUE, FALSE, 0, "", "WAL_10a" },
        { 0x7E01, "MGWE", "MGWE", 10, 5, 3, 47, 0, "FAL_02B", FALSE, FALSE, 1, "", "WAL_24a" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        ASSERT_TRUE(CMonsterAnimation7000B::IsSupportedId(r.nId));
        std::unique_ptr<CMonsterAnimation7000B> pAnim = Make(r.nId);
        EXPECT_EQ(MAT::Str(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szSounds);
        EXPECT_EQ(pAnim->m_defaultPersonalSpace, r.nSpace);
        EXPECT_EQ(pAnim->m_personalSpace, r.nSpace);
        EXPECT_EQ(pAnim->m_walkingSoundFreq, r.nWalk);
        EXPECT_EQ(pAnim->m_size, r.nSize);
        EXPECT_EQ(pAnim->m_colorBlood, r.nBlood);
        EXPECT_EQ(pAnim->m_colorChunks, r.nChunks);
        EXPECT_STREQ(pAnim->m_fallingSound, r.szFall);
        EXPECT_EQ(pAnim->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(pAnim->m_bTranslucent, r.bTranslucent);
        EXPECT_EQ(pAnim->DetectedByInfravision(), r.nInfravision);
        EXPECT_EQ(std::string(pAnim->m_newPalette.m_resBitmap.GetResRef().GetResRefStr()), r.szPalette);
        const LONG nRight = r.nSize * 8 - 8;
        EXPECT_EQ(pAnim->m_boundingRect.right, nRight);
        EXPECT_EQ(pAnim->m_boundingRect.bottom, nRight * 3 / 4);
        EXPECT_EQ(pAnim->m_currentBamSequence, 1);
        srand(MAT::SeedFor({ { 5, 0 } })); // the first variant of every count from 2 to 5
        char* szWalk = pAnim->GetWalkingSound(3);
        EXPECT_EQ(std::string(szWalk), r.szWalk);
        delete[] szWalk;
    }
    // The zombies read their first two random-lookup images from their own bitmaps.
    std::unique_ptr<CMonsterAnimation7000B> pZombie = Make(0x7D00);
    EXPECT_EQ(std::string(pZombie->m_rndBase[0].m_resBitmap.GetResRef().GetResRefStr()), "RBZOMB1");
    EXPECT_EQ(std::string(pZombie->m_rndBase[1].m_resBitmap.GetResRef().GetResRefStr()), "RBZOMB2");
    // Part names by kind and variant.
    struct PartRow {
        WORD nId;
        BYTE nPart;
        const char* szExpected;
    };
    for (const PartRow& r :
        { PartRow { 0x7200, 0, "MBER0" }, PartRow { 0x7201, 0, "MBER1" }, PartRow { 0x7202, 0, "" },
            PartRow { 0x7902, 0, "MSLI2" }, PartRow { 0x7A03, 0, "MSPI3" }, PartRow { 0x7B00, 0, "MWLF0" },
            PartRow { 0x7E00, 0, "MGWE" }, PartRow { 0x7000, 0, "" }, PartRow { 0x7200, 0x10, "" } }) {
        EXPECT_EQ(MAT::Str(Make(r.nId)->GetPartResRef(r.nPart)), r.szExpected) << std::hex << r.nId;
    }
}

// Without "Sprite Mirror" every image is requested and the eastern directions come from the
// extension images; with it only the base images, the eastern directions mirrored, no shadow.
TEST_F(CMonsterAnimation7000BTest, SpriteMirrorChoosesTheImages)
{
    struct Row {
        BOOL bMirror;
        WORD nFacing;
        const char* szCell;
        WORD nCycle;
        BOOL bMirrored;
        LONG nLeft; // the bounds at x 100: base images 12 wide, centre 6; extension 14 wide, centre 3
    };
    const Row aRows[] = {
        { FALSE, 12, "MZOMG1E", 8 + 6, FALSE, 97 },
        { FALSE, 9, "MZOMG1", 8 + 4, FALSE, 94 },
        { FALSE, 10, "MZOMG1E", 8 + 5, FALSE, 97 },
        { TRUE, 12, "MZOMG1", 8 + 2, TRUE, 94 },
        { TRUE, 10, "MZOMG1", 8 + 3, TRUE, 94 },
        { TRUE, 15, "MZOMG1", 8 + 1, TRUE, 94 },
        { TRUE, 9, "MZOMG1", 8 + 4, FALSE, 94 },
        { TRUE, 4, "MZOMG1", 8 + 2, FALSE, 94 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << (r.bMirror ? "mirror " : "extension ") << r.nFacing);
        MAT::SpriteMirror mirror(r.bMirror);
        std::unique_ptr<CMonsterAnimation7000B> pAnim = Make(0x7D00, r.nFacing);
        EXPECT_EQ(MAT::Name(&pAnim->m_g1VidCellExtend), r.bMirror ? "" : "MZOMG1E");
        EXPECT_EQ(pAnim->m_currentVidCellExtend, &pAnim->m_g1VidCellExtend);
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), r.szCell);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirrored);
        // A false-colour body loses its shadow entry to the transparent colour with the mirror.
        const RGBQUAD shadow = pAnim->m_charPalette.m_pPalette[1];
        EXPECT_EQ(shadow.rgbGreen == 255 && shadow.rgbRed == 0 && shadow.rgbBlue == 0, r.bMirror);
        RECT rBox = {};
        POINT centre = {};
        pAnim->GetCurrentCenter(rBox, centre, 0);
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, centre, 0, rBox.right, rBox.bottom);
        EXPECT_EQ(rBounds.left, r.nLeft);
        EXPECT_EQ(rBounds.right - rBounds.left, rBox.right);
        EXPECT_EQ(rBounds.top, 200 - centre.y);
    }
    // A body that is not false colour loses its shadow flag instead.
    MAT::SpriteMirror mirror(TRUE);
    std::unique_ptr<CMonsterAnimation7000B> pWolf = Make(0x7B00);
    EXPECT_FALSE(pWolf->m_g1VidCellBase.m_bShadowOn);
    EXPECT_FALSE(pWolf->m_g2VidCellBase.m_bShadowOn);
}

// The sequence rows: group, row, start frame and the sequence returned.
TEST_F(CMonsterAnimation7000BTest, TheSequenceRows)
{
    struct Row {
        WORD nSequence;
        WORD nResult;
        BOOL bGroup2;
        SHORT nRow;
    };
    const Row aRows[] = {
        { 1, 1, FALSE, 4 },
        { 2, 2, FALSE, 1 },
        { 3, 3, FALSE, 1 },
        { 4, 4, FALSE, 3 },
        { 5, 5, FALSE, 4 },
        { 6, 6, FALSE, 2 },
        { 7, 7, FALSE, 1 },
        { 8, 8, TRUE, 2 },
        { 9, 9, FALSE, 5 },
        { 10, 10, FALSE, 0 },
        { 11, 0, TRUE, 0 },
        { 12, 0, TRUE, 1 },
        { 13, 0, TRUE, 0 },
        { 14, 7, FALSE, 1 },
        { 15, 7, FALSE, 1 },
        { 16, 16, FALSE, 4 },
    };
    std::unique_ptr<CMonsterAnimation7000B> pAnim = Make(0x7B00, 6);
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        pAnim->SetSequence(CMonsterAnimation7000B::SEQ_WALK);
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(pAnim->m_currentVidCellBase, r.bGroup2 ? &pAnim->m_g2VidCellBase : &pAnim->m_g1VidCellBase);
        EXPECT_EQ(
            pAnim->m_currentVidCellExtend, r.bGroup2 ? &pAnim->m_g2VidCellExtend : &pAnim->m_g1VidCellExtend);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nRow);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nRow * 8 + 3);
    }

    // Waking: one step back from frame 0 (65535 in 16 bits).
    pAnim->SetSequence(CMonsterAnimation7000B::SEQ_AWAKE);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCell->m_nCurrentFrame), 65535);
    EXPECT_EQ(pAnim->GetAwakeInReverse(), TRUE);
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());

    // Ready from walking starts on a random frame of its cycle, ready again on frame 0.
    pAnim->SetSequence(CMonsterAnimation7000B::SEQ_WALK);
    const int nFrames = B7_BODY_FRAMES;
    srand(MAT::SeedFor({ { nFrames, nFrames - 1 } }));
    pAnim->SetSequence(CMonsterAnimation7000B::SEQ_READY);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, nFrames - 1);
    EXPECT_TRUE(pAnim->IsEndOfSequence());
    pAnim->SetSequence(CMonsterAnimation7000B::SEQ_READY);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    pAnim->IncrementFrame();
    SHORT nSequence = -1, nFrame = -1;
    EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nSequence, nFrame));
    EXPECT_EQ(nSequence, 11);
    EXPECT_EQ(nFrame, 1);
    CString body, a("x"), b("x"), c("x");
    EXPECT_TRUE(pAnim->GetCurrentResRefs(body, a, b, c));
    EXPECT_EQ(MAT::Str(body), "MWLFG1");
    EXPECT_EQ(MAT::Str(a), "");
}

// Translucency, colours and values from data: the slimes pass 128 + t * 128 / 255 (256 at 255);
// a body without false colour takes no ranges and is tinted whole; out-of-range values change
// nothing and are logged.
TEST_F(CMonsterAnimation7000BTest, TranslucencyColoursAndValuesFromData)
{
    std::unique_ptr<CMonsterAnimation7000B> pSlime = Make(0x7901);
    EXPECT_EQ(pSlime->TranslucencyValue(0), 128);
    EXPECT_EQ(pSlime->TranslucencyValue(100), 178);
    EXPECT_EQ(pSlime->TranslucencyValue(255), 256);
    EXPECT_EQ(Make(0x7B00)->TranslucencyValue(100), 100);

    std::unique_ptr<CMonsterAnimation7000B> pWolf = Make(0x7B00);
    const BYTE nBefore = pWolf->m_charPalette.m_rangeColors[1];
    pWolf->SetColorRange(0x01, 40);
    pWolf->SetColorRangeAll(40);
    EXPECT_EQ(pWolf->m_charPalette.m_rangeColors[1], nBefore);
    EXPECT_EQ(pWolf->GetPartPalette(0x00), nullptr);
    pWolf->SetColorEffect(0, 0x03, RGB(40, 50, 60), 2);
    for (CVidCell* pCell : { &pWolf->m_g1VidCellBase, &pWolf->m_g2VidCellBase, &pWolf->m_g1VidCellExtend,
             &pWolf->m_g2VidCellExtend }) {
        EXPECT_EQ(pCell->GetTintColor(), RGB(40, 50, 60));
    }
    pWolf->ClearColorEffectsAll();
    EXPECT_EQ(pWolf->m_g2VidCellExtend.GetTintColor(), 0xFFFFFFu);

    std::unique_ptr<CMonsterAnimation7000B> pOgre = Make(0x7000);
    ASSERT_EQ(pOgre->GetPartPalette(0x00), &pOgre->m_charPalette);
    EXPECT_EQ(pOgre->m_charPalette.m_rangeColors[4], MAT::kColours[4]);
    pOgre->SetColorRange(0x04, 33);
    EXPECT_EQ(pOgre->m_charPalette.m_rangeColors[4], 33);
    pOgre->SetColorRange(0x14, 44); // a layer the family lacks
    EXPECT_EQ(pOgre->m_charPalette.m_rangeColors[4], 33);
    EXPECT_EQ(pOgre->GetPartPalette(0x10), nullptr);

    ErrLogCapture log;
    EXPECT_EQ(pOgre->SetSequence(17), CMonsterAnimation7000B::SEQ_READY);
    EXPECT_EQ(pOgre->m_currentBamSequence, 1);
    pOgre->SetColorRange(0x45, 9);
    EXPECT_EQ(pOgre->m_charPalette.m_rangeColors[5], MAT::kColours[5]);
    pOgre->SetColorEffect(1, 0x45, RGB(1, 2, 3), 4);
    pOgre->ClearColorEffects(0x45);
    EXPECT_EQ(pOgre->GetPartPalette(0x45), nullptr);
    EXPECT_EQ(MAT::Str(pOgre->GetPartResRef(0x45)), "");
    EXPECT_EQ(log.NewLines(), 6) << log.NewText();
}

// ---- drawing -------------------------------------------------------------------------------------

// A wolf whose eastern images are missing, whose ready cycle at facing 6 is empty and whose
// palette image has only 16 colours draws what it has: its body in its BAM's colours (the
// palette image refused once in the log), nothing where an image is missing, and never stops
// (also on an empty cycle).
TEST(CMonsterAnimation7000BDrawTest, DrawsWhatItHas)
{
    MAT::SpriteMirror mirror(FALSE);
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    MonsterBamSet set;
    set.Bam("MWLFG1", B7_BODY_CYCLES, MonsterBamSet::Shape(), { 1 * 8 + 3 }).Bam("MWLFG2", B7_BODY_CYCLES);
    set.Missing("MWLFG1E").Missing("MWLFG2E");
    set.PaletteBitmap("MWLF_WO", 16);
    set.WriteTo([&](const std::string& sFile, const std::vector<BYTE>& aBytes) {
        const size_t nDot = sFile.rfind('.');
        fx.Session().Set().Record(sFile.substr(0, nDot), sFile.substr(nDot + 1), aBytes);
    });
    fx.Session().Set().Record("MPALETTE", "BMP", BamBuilder::GradientBmp());
    fx.Build();
    fx.FixClock(100000);
    fx.HookSleeps(TRUE);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    ASSERT_TRUE(fx.StartDisplay(EVidFormat::BPP32));

    CMonsterAnimation7000B anim(0x7B01, MAT::kColours, 4);
    ASSERT_TRUE(anim.m_bNewPalette);
    // The centre pixel of the picture standing at (100, 100) after a draw onto a seeded surface,
    // and the same pixel of the seeded surface alone.
    auto draw = [&](BOOL bDraw) {
        fx.FillBackSurface(7);
        const CPoint pt(100, 100);
        RECT rFx = { 0, 0, 12, 16 };
        const POINT centre = { 6, 14 };
        const RECT rClip = { pt.x - 6, pt.y - 14, pt.x + 6, pt.y + 2 };
        if (bDraw) {
            CSingleLock lock(&pArea->m_critSect, TRUE);
            anim.Render(&pArea->m_cOmnara, fx.Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, 0xFFFFFF,
                rClip, 0, FALSE, 0, 0);
        }
        CPoint screen;
        pArea->m_cOmnara.WorldToScreen(screen, pt.x, pt.y - 8);
        const VidRef::Image image = fx.BackSurface();
        uint32_t v = 0;
        std::memcpy(
            &v, &image.aBytes[(static_cast<size_t>(screen.y) * image.nWidth + screen.x) * image.nBpp], 4);
        return v & 0xFFFFFF;
    };
    const uint32_t nGround = draw(FALSE);

    ErrLogCapture log;
    anim.SetSequence(CMonsterAnimation7000B::SEQ_WALK);
    EXPECT_NE(draw(TRUE), nGround);
    EXPECT_NE(draw(TRUE), nGround);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_NE(log.NewText().find("palette"), std::string::npos) << log.NewText();
    // Facing east: the extension image is missing.
    anim.ChangeDirection(12);
    EXPECT_EQ(draw(TRUE), nGround);
    // The empty ready cycle at facing 6.
    anim.ChangeDirection(6);
    anim.SetSequence(CMonsterAnimation7000B::SEQ_READY);
    EXPECT_EQ(anim.m_currentVidCell->m_nCurrentSequence, 11);
    draw(TRUE);
    EXPECT_TRUE(anim.IsEndOfSequence());
    fx.StopDisplay();
}
