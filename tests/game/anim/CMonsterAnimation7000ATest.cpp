// CMonsterAnimation7000A: the id table and construction, the second layer, the sequence mapping
// with its per-sequence files and random starts, directions, the weapon layer, frames and the
// box, sounds and part names, translucency and values from data; and the creature's choice of
// the shoot block of 0x7F3D.
#include "CMonsterAnimation7000A.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CVariable.h"
#include "CVidMode.h"
#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"
#include "WalkBed.h"

namespace MAT = MonsterAnimationTest;

namespace {

// Attack records: three attack percentages, then the bow, crossbow and launcher markers.
constexpr WORD A7_kMelee[6] = { 40, 30, 30, 0, 0, 0 };
constexpr WORD A7_kLauncher[6] = { 0, 0, 0, 0, 0, 1 };

} // namespace

namespace {

// Blocks 0 to 7 of nine cycles, six frames a cycle (room for random starts).
const int A7_BODY_CYCLES = 72;
const BYTE A7_BODY_FRAMES = 6;

void A7_Fill(MonsterBamSet& set)
{
    MonsterBamSet::Shape body;
    body.nFrames = A7_BODY_FRAMES;
    // The earth elemental with every per-sequence file; the small one with only its plain files.
    for (const char* szGroup : { "MEAEG1", "MEAEG2" }) {
        set.Bam(szGroup, A7_BODY_CYCLES, body);
        for (char d = '1'; d <= '7'; d++) {
            set.Bam(std::string(szGroup) + d, A7_BODY_CYCLES, body);
        }
    }
    // 0x7F3D without per-sequence files, with a weapon; 0x7F3B's body and its larger second layer.
    for (const char* szName : { "MEAEG1BW", "MEAEG2BW", "MEASG1", "MEASG2", "MX3DG1", "MX3DG2", "MX3DG1SW",
             "MX3DG2SW", "MX3BG1", "MX3BG2" }) {
        set.Bam(szName, A7_BODY_CYCLES, body);
    }
    set.Missing("MEASG11");
    MonsterBamSet::Shape large = body;
    large.nWidth = 20;
    large.nHeight = 30;
    large.nCentreX = 10;
    large.nCentreY = 25;
    for (const char* szName : { "MY3BG1", "MY3BG2", "MY3BG26" }) {
        set.Bam(szName, A7_BODY_CYCLES, large);
    }
    for (const char* szName : { "MEAE_SH", "MFIEG1B", "MFIEG2B", "MFIEG3B", "MFIGG1B" }) {
        set.PaletteBitmap(szName, 256);
    }
}

std::string A7_Sound(const char* sz)
{
    return sz == NULL ? std::string("(null)") : std::string(sz);
}

} // namespace

class CMonsterAnimation7000ATest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite() { StartSet(A7_Fill); }
    static void TearDownTestSuite() { StopSet(); }

    static std::unique_ptr<CMonsterAnimation7000A> Make(WORD nId, SHORT nDirection = 0)
    {
        return std::make_unique<CMonsterAnimation7000A>(nId, MAT::kColours, nDirection);
    }

    // Overlay blending, "Disable Brighten" and the OpenGL display for the life of the object.
    struct Display {
        Display(BOOL bBlending, BOOL bDisableBrighten, BOOL b3d)
            : m_options(s_pGame->m_cOptions)
            , m_nHighLevel(m_options.m_bHighLevelBrighten)
            , m_nSwitch(m_options.m_aAutomatedState[CGameOptions::AUTOMATED_HIGH_LEVEL])
            , m_bDisable(g_bDisableBrighten)
            , m_b3d(g_pTessel->cVideo.m_b3dAccelerated)
        {
            m_options.m_bHighLevelBrighten = bBlending;
            m_options.m_aAutomatedState[CGameOptions::AUTOMATED_HIGH_LEVEL] = bBlending;
            g_bDisableBrighten = bDisableBrighten;
            g_pTessel->cVideo.m_b3dAccelerated = b3d;
        }
        ~Display()
        {
            m_options.m_bHighLevelBrighten = m_nHighLevel;
            m_options.m_aAutomatedState[CGameOptions::AUTOMATED_HIGH_LEVEL] = m_nSwitch;
            g_bDisableBrighten = m_bDisable;
            g_pTessel->cVideo.m_b3dAccelerated = m_b3d;
        }
        CGameOptions& m_options;
        DWORD m_nHighLevel;
        DWORD m_nSwitch;
        BOOL m_bDisable;
        BOOL m_b3d;
    };
};

// Each row of the id table sets the creature's values; the family's own rows are not false
// colour and move as move type 1, the rows shared with the sibling keep move type 0.
TEST_F(CMonsterAnimation7000ATest, TheIdTableSetsTheRow)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        BYTE nSpace, nSize;
        DWORD nWalk;
        BYTE nBlood, nChunks;
        const char* szFall;
        BOOL bFalseColor;
        int nMoveType;
        BOOL bSequenceFiles, bTranslucent;
        BYTE nInfravision, nUntinted, nBrightest;
        LONG nRight, nBottom; // the selection ellipse
        const char* szPalette; // the palette image bound ("" none)
        const char* szG1Palette;
        const char* szG2Palette;
    };
    const DWORD NONE = 0xFFFFFFFF;
    const Row aRows[] = {
        { 0x7300, "MEAE", 10, 5, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 0, 0, 32, 24, "", "", "" },
        { 0x7302, "MEAE", 10, 5, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 0, 0, 32, 24, "MEAE_SH", "",
            "" },
        { 0x7310, "MFIE", 10, 3, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 1, 0, 16, 12, "", "", "" },
        { 0x7312, "MFIE", 10, 3, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 1, 0, 16, 12, "MFIEG1B",
            "MFIEG1B", "MFIEG2B" },
        { 0x7314, "MFIE", 10, 3, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 1, 0, 16, 12, "MFIEG3B",
            "MFIEG31", "MFIEG3B" },
        { 0x7321, "MAIS", 7, 3, 8, 50, 255, "FAL_02B", FALSE, 1, TRUE, TRUE, 1, 0, 0, 16, 12, "", "", "" },
        { 0x7703, "MSHD", 9, 3, 8, 66, 0, "FAL_02B", FALSE, 1, TRUE, TRUE, 0, 0, 0, 16, 12, "", "", "" },
        { 0x7713, "MSHD", 9, 3, 8, 66, 0, "FAL_02B", FALSE, 1, TRUE, TRUE, 0, 0, 0, 16, 12, "", "", "" },
        { 0x7F00, "MTRO", 10, 3, 8, 50, 255, "FAL_03B", FALSE, 1, TRUE, FALSE, 1, 0, 0, 16, 12, "", "", "" },
        { 0x7F17, "MX17", 9, 3, NONE, 47, 255, "FAL_01B", FALSE, 1, TRUE, FALSE, 1, 0, 0, 12, 9, "", "", "" },
        { 0x7F2B, "MX2B", 12, 3, 6, 47, 0, "FAL_02B", FALSE, 1, FALSE, FALSE, 1, 0, 0, 16, 12, "", "", "" },
        { 0x7F39, "MX39", 9, 3, NONE, 47, 255, "FAL_01B", FALSE, 1, FALSE, FALSE, 0, 0, 1, 16, 12, "", "",
            "" },
        { 0x7F3D, "MX3D", 9, 6, 6, 47, 0, "FAL_02B", FALSE, 1, FALSE, FALSE, 1, 0, 0, 40, 30, "", "", "" },
        { 0x7F3F, "MFIG", 9, 5, 6, 47, 0, "FAL_02B", FALSE, 1, TRUE, FALSE, 1, 0, 0, 32, 24, "MFIGG1B", "",
            "" },
        { 0x7B07, "MWLF", 8, 3, 150, 47, 255, "FAL_01B", FALSE, 0, FALSE, FALSE, 1, 0, 0, 16, 12, "", "",
            "" },
        { 0x7905, "MSLI", 2, 5, 24, 47, 255, "", FALSE, 0, FALSE, TRUE, 0, 0, 0, 32, 24, "", "", "" },
        { 0x7C02, "", 6, 3, 4, 47, 0, "FAL_01B", TRUE, 0, FALSE, FALSE, 1, 0, 0, 16, 12, "", "", "" },
        { 0x7705, "", 0, 3, NONE, 66, 0, "FAL_02B", FALSE, 0, FALSE, FALSE, 0, 0, 0, 16, 12, "", "", "" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        ErrLogCapture log;
        ASSERT_TRUE(CMonsterAnimation7000A::IsSupportedId(r.nId));
        std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(r.nId);
        EXPECT_EQ(MAT::Str(pAnim->m_animationPrefix), r.szPrefix);
        // The sound table is named after the prefix.
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szPrefix);
        EXPECT_EQ(pAnim->m_defaultPersonalSpace, r.nSpace);
        EXPECT_EQ(pAnim->m_personalSpace, r.nSpace);
        EXPECT_EQ(pAnim->m_size, r.nSize);
        EXPECT_EQ(pAnim->m_walkingSoundFreq, r.nWalk);
        EXPECT_EQ(pAnim->m_colorBlood, r.nBlood);
        EXPECT_EQ(pAnim->m_colorChunks, r.nChunks);
        EXPECT_STREQ(pAnim->m_fallingSound, r.szFall);
        EXPECT_EQ(pAnim->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(pAnim->GetMoveType(), r.nMoveType);
        EXPECT_EQ(pAnim->m_bSequenceFiles, r.bSequenceFiles);
        EXPECT_EQ(pAnim->m_bTranslucent, r.bTranslucent);
        EXPECT_EQ(pAnim->DetectedByInfravision(), r.nInfravision);
        EXPECT_EQ(pAnim->m_bUntinted, r.nUntinted);
        EXPECT_EQ(pAnim->m_bBrightest, r.nBrightest);
        EXPECT_EQ(pAnim->CanLieDown(), 1);
        EXPECT_EQ(pAnim->m_boundingRect.left, -r.nRight);
        EXPECT_EQ(pAnim->m_boundingRect.top, -r.nBottom);
        EXPECT_EQ(pAnim->m_boundingRect.right, r.nRight);
        EXPECT_EQ(pAnim->m_boundingRect.bottom, r.nBottom);
        EXPECT_EQ(pAnim->m_bNewPalette, r.szPalette[0] != '\0');
        EXPECT_EQ(std::string(pAnim->m_newPalette.m_resBitmap.GetResRef().GetResRefStr()), r.szPalette);
        EXPECT_EQ(pAnim->m_bGroupPalettes, r.szG1Palette[0] != '\0');
        EXPECT_EQ(std::string(pAnim->m_g1PaletteResRef.GetResRefStr()), r.szG1Palette);
        EXPECT_EQ(std::string(pAnim->m_g2PaletteResRef.GetResRefStr()), r.szG2Palette);
        // Block 1, no weapon, the group-1 body; the awakening plays backwards except for 0x7F3D.
        EXPECT_EQ(pAnim->m_currentBamSequence, 1);
        EXPECT_EQ(pAnim->m_currentVidCell, &pAnim->m_g1VidCell);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->GetAwakeInReverse(), r.nId != 0x7F3D);
        // Rows given without a prefix are built silently; they draw nothing.
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
    }
}

// Ids the table refuses are not the family's; built anyway they keep the defaults, bind nothing
// and are logged once.
TEST_F(CMonsterAnimation7000ATest, RefusedIdsKeepTheDefaults)
{
    for (WORD nId : { 0x7F1A, 0x7F1F, 0x7F25, 0x7F26, 0x7F40, 0x7FFF, 0x7303, 0x7315, 0x7322, 0x7330, 0x7002,
             0x700F, 0x7000, 0x7601, 0x7D0F, 0x8000, 0x7300 | 0x0040 }) {
        SCOPED_TRACE(testing::Message() << std::hex << nId);
        EXPECT_FALSE(CMonsterAnimation7000A::IsSupportedId(nId));
    }
    for (WORD nId :
        { 0x7F00, 0x7F3F, 0x7204, 0x7705, 0x7713, 0x7E02, 0x7C0F, 0x7A05, 0x7B07, 0x7403, 0x7502, 0x7102 }) {
        SCOPED_TRACE(testing::Message() << std::hex << nId);
        EXPECT_TRUE(CMonsterAnimation7000A::IsSupportedId(nId));
    }
    ErrLogCapture log;
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7F1A, 3);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_EQ(MAT::Str(pAnim->m_animationPrefix), "");
    EXPECT_EQ(MAT::Name(&pAnim->m_g1VidCell), "");
    EXPECT_EQ(MAT::Name(&pAnim->m_g2VidCell), "");
    EXPECT_EQ(pAnim->m_size, 3);
    EXPECT_EQ(pAnim->m_defaultPersonalSpace, 0);
    // It still answers every slot without stopping the game.
    EXPECT_EQ(pAnim->SetSequence(CMonsterAnimation7000A::SEQ_WALK), CMonsterAnimation7000A::SEQ_WALK);
    pAnim->IncrementFrame();
    RECT rBox = { -1, -1, -1, -1 };
    POINT centre = { -1, -1 };
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(rBox.right, 0);
}

// A second layer is drawn over the body on the OpenGL display, and on a 2D display while overlay
// blending is on and brightening allowed; otherwise the second prefix is the only body.
TEST_F(CMonsterAnimation7000ATest, TheSecondLayerFollowsTheDisplay)
{
    struct Row {
        const char* szCase;
        BOOL bBlending, bDisableBrighten, b3d;
        BOOL bSecond;
        const char* szBody;
    };
    const Row aRows[] = {
        { "2D, blending off", FALSE, FALSE, FALSE, FALSE, "MY3BG1" },
        { "2D, blending on", TRUE, FALSE, FALSE, TRUE, "MX3BG1" },
        { "2D, blending on, brightening disabled", TRUE, TRUE, FALSE, FALSE, "MY3BG1" },
        { "OpenGL, blending off", FALSE, TRUE, TRUE, TRUE, "MX3BG1" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CMonsterAnimation7000A> pAnim;
        {
            Display display(r.bBlending, r.bDisableBrighten, r.b3d);
            pAnim = Make(0x7F3B, 2);
        }
        EXPECT_EQ(pAnim->m_bSecondPrefix, r.bSecond);
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), r.szBody);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), "MX3B");
        if (r.bSecond) {
            EXPECT_EQ(MAT::Name(pAnim->m_currentVidCellSecond), "MY3BG1");
            EXPECT_EQ(MAT::Name(&pAnim->m_g2VidCellSecond), "MY3BG2");
            // Both layers show the same cycle and frame and follow the group.
            pAnim->SetSequence(CMonsterAnimation7000A::SEQ_CAST);
            EXPECT_EQ(MAT::Name(pAnim->m_currentVidCellSecond), "MY3BG26");
            pAnim->SetSequence(CMonsterAnimation7000A::SEQ_SLASH);
            EXPECT_EQ(pAnim->m_currentVidCellSecond, &pAnim->m_g2VidCellSecond);
            EXPECT_EQ(MAT::Name(pAnim->m_currentVidCellSecond), "MY3BG2");
            EXPECT_EQ(pAnim->m_currentVidCellSecond->m_nCurrentSequence, 2);
            pAnim->IncrementFrame();
            EXPECT_EQ(pAnim->m_currentVidCellSecond->m_nCurrentFrame, 1);
            // The box holds the larger of the two frames.
            RECT rBox = {};
            POINT centre = {};
            pAnim->GetCurrentCenter(rBox, centre, 0);
            EXPECT_EQ(rBox.right, 20);
            EXPECT_EQ(rBox.bottom, 30);
            EXPECT_EQ(centre.x, 10);
            EXPECT_EQ(centre.y, 25);
        } else {
            EXPECT_EQ(pAnim->m_currentVidCellSecond, nullptr);
        }
    }
}

// Every sequence picks its group, block, file and weapon visibility, and returns what the
// creature records (facing 3, a weapon equipped).
TEST_F(CMonsterAnimation7000ATest, TheSequenceTable)
{
    struct Row {
        WORD nSequence;
        WORD nResult;
        int nGroup;
        SHORT nBlock;
        const char* szFile;
        BOOL bWeapon;
    };
    const Row aRows[] = {
        { 1, 1, 1, 4, "MEAEG14", FALSE },
        { 2, 2, 2, 6, "MEAEG26", FALSE },
        { 3, 3, 2, 5, "MEAEG25", FALSE },
        { 4, 4, 1, 3, "MEAEG13", TRUE },
        { 5, 5, 1, 4, "MEAEG14", FALSE },
        { 6, 6, 1, 2, "MEAEG12", TRUE },
        { 7, 7, 1, 1, "MEAEG1", TRUE },
        { 8, 8, 2, 3, "MEAEG23", TRUE },
        { 9, 9, 1, 5, "MEAEG15", FALSE },
        { 10, 10, 1, 0, "MEAEG11", TRUE },
        { 11, 0, 2, 0, "MEAEG2", TRUE },
        { 12, 0, 2, 1, "MEAEG21", TRUE },
        { 13, 0, 2, 2, "MEAEG22", TRUE },
        { 14, 7, 1, 1, "MEAEG1", TRUE },
        { 15, 7, 1, 1, "MEAEG1", TRUE },
        { 16, 16, 1, 4, "MEAEG14", FALSE },
    };
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7300, 3);
    pAnim->EquipWeapon("BW", MAT::kColours, 0, A7_kMelee);
    ASSERT_NE(pAnim->m_currentVidCellWeapon, nullptr);
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        // From walking, so that no sequence continues the block it asks for.
        pAnim->SetSequence(CMonsterAnimation7000A::SEQ_WALK);
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
        CVidCell* pGroupCell = (r.nGroup == 1) ? &pAnim->m_g1VidCell : &pAnim->m_g2VidCell;
        EXPECT_EQ(pAnim->m_currentVidCell, pGroupCell);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nBlock);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nBlock * 9 + 3);
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), r.szFile);
        EXPECT_EQ(pAnim->m_bRenderWeapon, r.bWeapon);
        if (r.bWeapon) {
            EXPECT_EQ(MAT::Name(pAnim->m_currentVidCellWeapon), r.nGroup == 1 ? "MEAEG1BW" : "MEAEG2BW");
            EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, r.nBlock * 9 + 3);
        }
        // Waking starts one step back from the first frame; nothing else moves the frame here.
        if (r.nSequence == 1) {
            EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCell->m_nCurrentFrame), 65535);
            EXPECT_FALSE(pAnim->IsBeginningOfSequence());
        } else if (r.nSequence != 6 && r.nSequence != 7 && r.nSequence != 14 && r.nSequence != 15) {
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
        }
    }

    // A launcher shoots from block 4 and its file digit '4'; a hidden weapon shows again with the
    // next sequence that shows it, in that sequence's group.
    pAnim->EquipWeapon("BW", MAT::kColours, 0, A7_kLauncher);
    EXPECT_EQ(pAnim->m_attackBamSequence, 4);
    EXPECT_EQ(pAnim->m_attackFileDigit, '4');
    EXPECT_EQ(pAnim->SetSequence(CMonsterAnimation7000A::SEQ_SHOOT), CMonsterAnimation7000A::SEQ_SHOOT);
    EXPECT_EQ(pAnim->m_currentBamSequence, 4);
    EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), "MEAEG24");
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_CAST);
    EXPECT_FALSE(pAnim->m_bRenderWeapon);
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_DAMAGE);
    EXPECT_TRUE(pAnim->m_bRenderWeapon);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeapon);
}

// 0x7F3D: no per-sequence files, its awakening plays forwards from block 7, its death and sleep
// use block 6 unless the shown area's "FINALFIGHT" is 8 or more.
TEST_F(CMonsterAnimation7000ATest, TheFinalFightRows)
{
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7F3D, 0);
    struct Row {
        WORD nSequence;
        SHORT nBlock;
        SHORT nFrame;
    };
    for (const Row& r : { Row { 1, 7, 0 }, Row { 5, 6, 0 }, Row { 16, 6, 0 }, Row { 8, 3, 0 } }) {
        SCOPED_TRACE(r.nSequence);
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nSequence);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nBlock);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, r.nFrame);
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), r.nSequence == 8 ? "MX3DG2" : "MX3DG1");
    }
}

// Directions: up to 8 drawn from their own cycles, above 8 mirrored from 16 - d; turning keeps
// the frame.
TEST_F(CMonsterAnimation7000ATest, DirectionsAndMirroring)
{
    struct Row {
        SHORT nDirection;
        WORD nCycle;
        BOOL bMirrored;
    };
    const Row aRows[]
        = { { 0, 9, FALSE }, { 8, 17, FALSE }, { 9, 16, TRUE }, { 12, 13, TRUE }, { 15, 10, TRUE } };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nDirection);
        std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7F3D, r.nDirection);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirrored);
        pAnim->IncrementFrame();
        pAnim->ChangeDirection(4);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, 13);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 1);
        // The bounds of a mirrored picture lie to the other side of the position.
        pAnim->ChangeDirection(r.nDirection);
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 2, 10 }, 5, 8, 12);
        EXPECT_EQ(rBounds.left, r.bMirrored ? 94 : 98);
        EXPECT_EQ(rBounds.top, 195);
        EXPECT_EQ(rBounds.right, rBounds.left + 8);
    }
    RECT rFrame = {};
    POINT centre = {};
    Make(0x7F3D)->GetNominalCenter(rFrame, centre, 0);
    EXPECT_EQ(rFrame.right, 512);
    EXPECT_EQ(centre.x, 256);
}

// Pause and ready start on a random frame unless they continue their own block of group 1.
TEST_F(CMonsterAnimation7000ATest, RandomStarts)
{
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7F3D, 0);
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_WALK);
    srand(MAT::SeedFor({ { A7_BODY_FRAMES, 3 } }));
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_PAUSE);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 3);
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_PAUSE);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
    srand(MAT::SeedFor({ { A7_BODY_FRAMES, 4 } }));
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_READY);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 4);
    EXPECT_EQ(pAnim->SetSequence(CMonsterAnimation7000A::SEQ_EMERGE), CMonsterAnimation7000A::SEQ_READY);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
    // The same block in group 2 is not a continuation.
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_BACKSLASH); // group 2, block 1
    srand(MAT::SeedFor({ { A7_BODY_FRAMES, 2 } }));
    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_READY);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
}

// The weapon layer: bound by its code in both groups, following the body's group, cycle and
// frame; "" or a code without images takes it off.
TEST_F(CMonsterAnimation7000ATest, TheWeaponLayer)
{
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7F3D, 12);
    pAnim->IncrementFrame();
    pAnim->EquipWeapon("SW", MAT::kColours, 0, A7_kMelee);
    ASSERT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeapon);
    EXPECT_EQ(MAT::Name(&pAnim->m_g1VidCellWeapon), "MX3DG1SW");
    EXPECT_EQ(MAT::Name(&pAnim->m_g2VidCellWeapon), "MX3DG2SW");
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, 13);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
    EXPECT_EQ(pAnim->m_attackBamSequence, 3);
    EXPECT_EQ(pAnim->m_attackFileDigit, '3');
    CString body, weapon("x"), part3("x"), part4("x");
    EXPECT_TRUE(pAnim->GetCurrentResRefs(body, weapon, part3, part4));
    EXPECT_EQ(MAT::Str(body), "MX3DG1");
    EXPECT_EQ(MAT::Str(weapon), "MX3DG1SW");
    EXPECT_EQ(MAT::Str(part3), "");
    // A false-colour palette is handed out only for false-colour rows.
    EXPECT_EQ(pAnim->GetPartPalette(0x10), nullptr);

    pAnim->SetSequence(CMonsterAnimation7000A::SEQ_SHOOT);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g2VidCellWeapon);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, 3 * 9 + 4);
    pAnim->IncrementFrame();
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
    pAnim->DecrementFrame();
    pAnim->DecrementFrame();
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCellWeapon->m_nCurrentFrame), 65535);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCell->m_nCurrentFrame), 65535);

    pAnim->EquipWeapon("", MAT::kColours, 0, A7_kMelee);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
    EXPECT_EQ(pAnim->GetPartPalette(0x10), nullptr);
    EXPECT_TRUE(pAnim->GetCurrentResRefs(body, weapon, part3, part4));
    EXPECT_EQ(MAT::Str(weapon), "");
    pAnim->EquipWeapon("SW", MAT::kColours, 0, A7_kMelee);
    ASSERT_NE(pAnim->m_currentVidCellWeapon, nullptr);
    pAnim->EquipWeapon("QQ", MAT::kColours, 0, A7_kLauncher);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
    EXPECT_EQ(pAnim->m_attackBamSequence, 3);
}

// Footsteps, the moving sound and the part names by id.
TEST_F(CMonsterAnimation7000ATest, SoundsAndPartNames)
{
    struct WalkRow {
        WORD nId;
        SHORT nTerrain;
        int nDraw; // the variant draw (rand() * n) >> 15
        int nVariants;
        const char* szExpected; // "(null)": no sound
    };
    const WalkRow aWalk[] = {
        { 0x7F39, 1, 0, 1, "" },
        { 0x7F01, 0, 0, 1, "(null)" },
        { 0x7F01, 16, 0, 1, "(null)" },
        { 0x7F01, 1, 0, 4, "WAL_04a" },
        { 0x7F01, 15, 2, 4, "WAL_04c" },
        { 0x7F01, 1, 3, 4, "WAL_04" },
        { 0x7F01, 2, 1, 4, "WAL_MTb" },
        { 0x7F03, 1, 0, 1, "WAL_PS" },
        { 0x7F04, 1, 1, 4, "WAL_MTb" },
        { 0x7300, 0, 1, 4, "WAL_30b" },
        { 0x7301, 0, 3, 4, "WAL_24" },
        { 0x7314, 0, 0, 4, "WAL_24a" },
        { 0x7B07, 0, 0, 1, "WAL_31" },
        { 0x7A05, 0, 4, 5, "WAL_14" },
        { 0x7703, 0, 2, 4, "WAL_24c" },
        { 0x7C02, 0, 1, 2, "WAL_26" },
        { 0x7502, 7, 0, 4, "WAL_03a" },
    };
    for (const WalkRow& r : aWalk) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId << std::dec << " terrain " << r.nTerrain);
        std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(r.nId);
        srand(MAT::SeedFor({ { r.nVariants, r.nDraw } }));
        char* szSound = pAnim->GetWalkingSound(r.nTerrain);
        EXPECT_EQ(A7_Sound(szSound), r.szExpected);
        if (szSound != NULL && szSound[0] != '\0') {
            delete[] szSound;
        }
    }
    {
        // An id without a footstep row is silent and logged.
        ErrLogCapture log;
        std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7705);
        char* szSound = pAnim->GetWalkingSound(1);
        EXPECT_EQ(A7_Sound(szSound), "");
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    }
    for (WORD nId : { 0x7F03, 0x7F2D, 0x7F3D, 0x7300 }) {
        char* szSound = Make(nId)->GetMovingSound();
        const BOOL bPlate = nId == 0x7F03 || nId == 0x7F2D;
        EXPECT_EQ(A7_Sound(szSound), bPlate ? "WAL_PS" : "") << std::hex << nId;
        if (bPlate) {
            delete[] szSound;
        }
    }

    struct PartRow {
        WORD nId;
        BYTE nPart;
        const char* szExpected;
    };
    const PartRow aParts[] = {
        { 0x7302, 0x00, "" },
        { 0x7300, 0x00, "MEAE" },
        { 0x7301, 0x00, "MEAE" },
        { 0x7311, 0x00, "MFIE" },
        { 0x7321, 0x00, "MAIS" },
        { 0x7F0F, 0x00, "MTRO" },
        { 0x7F10, 0x00, "MX10" },
        { 0x7E02, 0x00, "MGWE" },
        { 0x7F3D, 0x10, "" },
        { 0x7F3D, 0x30, "" },
    };
    for (const PartRow& r : aParts) {
        EXPECT_EQ(MAT::Str(Make(r.nId)->GetPartResRef(r.nPart)), r.szExpected) << std::hex << r.nId;
    }
}

// Translucency, colour operations and values from data: a translucent row passes 128 + t * 128
// / 255 (up to 256); a sequence outside 1 to 16 stands ready, a range byte of 64 or more changes
// nothing; each is logged once.
TEST_F(CMonsterAnimation7000ATest, TranslucencyColoursAndValuesFromData)
{
    struct Row {
        WORD nId;
        BYTE t;
        INT nExpected;
    };
    for (const Row& r : { Row { 0x7321, 0, 128 }, Row { 0x7321, 100, 178 }, Row { 0x7321, 255, 256 },
             Row { 0x7F3D, 0, 0 }, Row { 0x7F3D, 100, 100 } }) {
        EXPECT_EQ(Make(r.nId)->TranslucencyValue(r.t), r.nExpected)
            << std::hex << r.nId << std::dec << " " << int(r.t);
    }

    // Not false colour: ranges change nothing and no palette is handed out; effects tint the whole
    // body.
    std::unique_ptr<CMonsterAnimation7000A> pPlain = Make(0x7F3D);
    const BYTE nBefore = pPlain->m_palette.m_rangeColors[2];
    pPlain->SetColorRange(0x02, 60);
    EXPECT_EQ(pPlain->m_palette.m_rangeColors[2], nBefore);
    EXPECT_EQ(pPlain->GetPartPalette(0x00), nullptr);
    pPlain->SetColorEffect(0, 0x03, RGB(10, 20, 30), 1);
    EXPECT_EQ(pPlain->m_g1VidCell.GetTintColor(), RGB(10, 20, 30));
    EXPECT_EQ(pPlain->m_g2VidCell.GetTintColor(), RGB(10, 20, 30));
    pPlain->ClearColorEffects(0x00);
    EXPECT_EQ(pPlain->m_g1VidCell.GetTintColor(), 0xFFFFFFu);

    // False colour: the body's palette takes the range.
    std::unique_ptr<CMonsterAnimation7000A> pColoured = Make(0x7C02);
    ASSERT_EQ(pColoured->GetPartPalette(0x00), &pColoured->m_palette);
    EXPECT_EQ(pColoured->m_palette.m_rangeColors[2], MAT::kColours[2]);
    pColoured->SetColorRange(0x02, 60);
    EXPECT_EQ(pColoured->m_palette.m_rangeColors[2], 60);
    pColoured->SetColorEffect(1, 0x02, RGB(1, 2, 3), 4);
    EXPECT_NE(pColoured->m_g2VidCell.m_nLuminousRanges & (1 << 2), 0);
    pColoured->ClearColorEffects(0x02);
    EXPECT_EQ(pColoured->m_g2VidCell.m_nLuminousRanges & (1 << 2), 0);

    ErrLogCapture log;
    EXPECT_EQ(pColoured->SetSequence(17), CMonsterAnimation7000A::SEQ_READY);
    EXPECT_EQ(pColoured->m_currentBamSequence, 1);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    log.Mark();
    EXPECT_EQ(pColoured->SetSequence(0), CMonsterAnimation7000A::SEQ_READY);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    log.Mark();
    pColoured->SetColorRange(0x45, 9);
    EXPECT_EQ(pColoured->m_palette.m_rangeColors[5], MAT::kColours[5]);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    log.Mark();
    pColoured->SetColorEffect(1, 0x45, RGB(1, 2, 3), 4);
    pColoured->ClearColorEffects(0x45);
    EXPECT_EQ(pColoured->GetPartPalette(0x45), nullptr);
    EXPECT_EQ(MAT::Str(pColoured->GetPartResRef(0x45)), "");
    EXPECT_EQ(log.NewLines(), 4) << log.NewText();
}

// A per-sequence file the data lacks is looked up and logged once, however often the sequence
// comes back.
TEST_F(CMonsterAnimation7000ATest, AMissingSequenceFileIsLoggedOnce)
{
    std::unique_ptr<CMonsterAnimation7000A> pAnim = Make(0x7301); // "MEAS": only its plain files
    ErrLogCapture log;
    for (int i = 0; i < 10; i++) {
        pAnim->SetSequence(CMonsterAnimation7000A::SEQ_WALK); // "MEASG11", missing
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), "");
        pAnim->SetSequence(CMonsterAnimation7000A::SEQ_READY); // "MEASG1"
        EXPECT_EQ(MAT::Name(pAnim->m_currentVidCell), "MEASG1");
    }
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_NE(log.NewText().find("MEASG11"), std::string::npos) << log.NewText();
}

// ---- the creature --------------------------------------------------------------------------------

namespace {

// A draw r = rand() * 100 >> 15 inside [lo, hi): seeds the generator for it.
void A7_SeedDraw(int lo, int hi)
{
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        const int r = static_cast<int>(static_cast<long>(rand()) * 100 >> 15);
        if (r >= lo && r < hi) {
            srand(seed);
            return;
        }
    }
}

} // namespace

// 0x7F3D's attacks go by the draw alone; its shot comes from block 3 for draws 75 to 87 and from
// block 4 from 88. Its death follows the shown area's "FINALFIGHT".
TEST(CMonsterAnimation7000ACreatureTest, TheFinalFightersAttacksAndDeath)
{
    WalkBed bed;
    struct Row {
        int lo, hi;
        SHORT nSequence;
        SHORT nBlock;
    };
    const Row aRows[] = {
        { 0, 25, CGameSprite::SEQ_ATTACK, 0 },
        { 25, 50, CGameSprite::SEQ_ATTACK, 1 },
        { 50, 75, CGameSprite::SEQ_ATTACK, 2 },
        { 75, 88, CGameSprite::SEQ_SHOOT, 3 },
        { 88, 100, CGameSprite::SEQ_SHOOT, 4 },
    };
    CGameSprite& c = bed.Add(CPoint(200, 200));
    delete c.m_animation.m_animation;
    auto* pAnim = new CMonsterAnimation7000A(0x7F3D, MAT::kColours, 0);
    c.m_animation.m_animation = pAnim;
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.lo);
        c.SetSequence(CGameSprite::SEQ_READY);
        A7_SeedDraw(r.lo, r.hi);
        c.SetSequence(CGameSprite::SEQ_ATTACK);
        EXPECT_EQ(c.m_nSequence, r.nSequence);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nBlock);
        EXPECT_EQ(pAnim->m_currentVidCell, &pAnim->m_g2VidCell);
    }

    // Death: block 6 while the area's "FINALFIGHT" is missing or below 8, block 4 from 8.
    CGameArea& area = bed.m_bed.Area();
    struct DeathRow {
        LONG nValue; // -1: no variable
        SHORT nBlock;
    };
    for (const DeathRow& r :
        { DeathRow { -1, 6 }, DeathRow { 7, 6 }, DeathRow { 8, 4 }, DeathRow { 12, 4 } }) {
        SCOPED_TRACE(r.nValue);
        if (r.nValue >= 0) {
            CVariable var;
            std::strcpy(var.m_name, "FINALFIGHT");
            var.m_nValue = r.nValue;
            CVariable* pOld = area.m_variables.FindKey(CString("FINALFIGHT"));
            if (pOld != NULL) {
                pOld->m_nValue = r.nValue;
            } else {
                ASSERT_TRUE(area.m_variables.AddKey(var));
            }
        }
        EXPECT_EQ(pAnim->SetSequence(CMonsterAnimation7000A::SEQ_DIE), CMonsterAnimation7000A::SEQ_DIE);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nBlock);
    }
    c.SetRemoveFromArea(TRUE);
}
