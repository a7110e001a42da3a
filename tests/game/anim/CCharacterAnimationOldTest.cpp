// CCharacterAnimationOld: the ids of the older layout, construction by race digit, the image pairs
// bound with "Sprite Mirror" off and on, the palettes they share, and the simple slots.
#include "CCharacterAnimationOld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CCharacterAnimation.h"
#include "ErrLogCapture.h"
#include "OldDollTestSuite.h"

namespace OldDollTest {

class CCharacterAnimationOldTest : public OldDollTestSuite {
protected:
    static void SetUpTestSuite() { StartOldBed(); }
    static void TearDownTestSuite() { StopBed(); }
};

// Class digit 4 with race digits 0 to 6, any sex digit, in both families; the other ids belong to
// the newer layout (or to nobody).
TEST_F(CCharacterAnimationOldTest, IdsOfTheOlderLayout)
{
    struct Row {
        WORD nId;
        BOOL bOld;
        BOOL bNew;
    };
    const Row aRows[] = {
        { 0x5400, TRUE, FALSE }, { 0x5406, TRUE, FALSE }, { 0x6400, TRUE, FALSE }, { 0x6406, TRUE, FALSE },
        { 0x6413, TRUE, FALSE }, { 0x6410, TRUE, FALSE }, { 0x54F6, TRUE, FALSE }, { 0x5407, FALSE, FALSE },
        { 0x6417, FALSE, FALSE }, { 0x540F, FALSE, FALSE }, { 0x5100, FALSE, TRUE }, { 0x6205, FALSE, TRUE },
        { 0x4400, FALSE, FALSE }, { 0x7400, FALSE, FALSE }, { 0x5500, FALSE, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        EXPECT_EQ(CCharacterAnimationOld::IsSupportedId(r.nId), r.bOld);
        EXPECT_EQ(CCharacterAnimation::IsSupportedId(r.nId), r.bNew);
    }
}

// Each race digit's prefixes, colours, footprint, sounds and selection box; the sex digit and the
// family change nothing.
TEST_F(CCharacterAnimationOldTest, ConstructionByRaceDigit)
{
    struct Row {
        WORD nId;
        const char* szBody;
        const char* szShadow;
        const char* szWeapon;
        BOOL bFalseColor;
        BOOL bEquipHelmet;
        BYTE nChunks;
        BYTE nBlood;
        BYTE nInfravision;
        BYTE nLie;
        BYTE nSize;
        LONG nBoxRight;
        LONG nBoxBottom;
        DWORD nFootsteps;
        const char* szFalling;
    };
    const Row aRows[] = {
        { 0x5400, "UDRZ", "CSHD", "WPM", TRUE, TRUE, 0, 47, 1, 1, 3, 16, 12, 5, "FAL_02B" },
        { 0x6410, "UDRZ", "CSHD", "WPM", TRUE, TRUE, 0, 47, 1, 1, 3, 16, 12, 5, "FAL_02B" },
        { 0x5401, "UELM", "CSHD", "WPL", FALSE, FALSE, 0, 47, 1, 1, 3, 16, 12, 4, "FAL_02B" },
        { 0x6402, "CMNK", "CSHD", "WPM", TRUE, FALSE, 0, 47, 1, 1, 3, 16, 12, 5, "FAL_01B" },
        { 0x6413, "MSKL", "CSHD", "WPM", TRUE, TRUE, 255, 37, 0, 1, 3, 16, 12, 5, "FAL_01B" },
        { 0x5404, "USAR", "SSHD", "WPL", FALSE, FALSE, 255, 47, 1, 0, 3, 16, 12, 5, "FAL_01B" },
        { 0x5405, "MDGU", "CSHD", "WPL", TRUE, TRUE, 255, 34, 0, 1, 3, 16, 12, 5, "FAL_02B" },
        { 0x6406, "MDGU", "CSHD", "WPL", TRUE, TRUE, 255, 34, 0, 1, 7, 48, 36, 5, "FAL_01B" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        ErrLogCapture log;
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        EXPECT_EQ(std::string(p->m_resRef), r.szBody);
        EXPECT_EQ(std::string(p->m_resRefShadow), r.szShadow);
        EXPECT_EQ(std::string(p->m_resRefWeapon), r.szWeapon);
        EXPECT_EQ(std::string(p->m_resRefHelmet), r.szWeapon);
        EXPECT_EQ(std::string(p->CAnimationBase::m_resRef.GetResRefStr()), r.szBody);
        EXPECT_EQ(p->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(p->m_equipHelmet, r.bEquipHelmet);
        EXPECT_EQ(p->GetColorChunks(), r.nChunks);
        EXPECT_EQ(p->GetColorBlood(), r.nBlood);
        EXPECT_EQ(p->DetectedByInfravision(), r.nInfravision);
        EXPECT_EQ(p->CanLieDown(), r.nLie);
        EXPECT_EQ(p->GetSize(), r.nSize);
        const RECT* pBox = p->GetBoundingRect();
        EXPECT_EQ(pBox->left, -r.nBoxRight);
        EXPECT_EQ(pBox->top, -r.nBoxBottom);
        EXPECT_EQ(pBox->right, r.nBoxRight);
        EXPECT_EQ(pBox->bottom, r.nBoxBottom);
        EXPECT_EQ(p->GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_STREQ(p->GetFallingSound(), r.szFalling);
        // The same for every id of the layout.
        EXPECT_EQ(p->GetPersonalSpace(), 9);
        EXPECT_EQ(p->GetDefaultPersonalSpace(), 9);
        EXPECT_EQ(p->GetMoveType(), 1);
        EXPECT_EQ(p->IsInvulnerable(), 0);
        EXPECT_EQ(p->m_armorLevel, '1');
        EXPECT_EQ(p->m_armorMaxLevel, '1');
        EXPECT_EQ(p->m_weaponCode, 0x1C);
        EXPECT_EQ(p->m_extendDirectionTest, 9);
        EXPECT_EQ(p->m_currentBamSequence, 1);
        DWORD nOffset = 0;
        p->GetDirectionTableEntry(nOffset, 2);
        EXPECT_EQ(static_cast<SHORT>(nOffset & 0xFFFF), -10);
        EXPECT_EQ(static_cast<SHORT>(nOffset >> 16), 10);
        EXPECT_EQ(p->m_currentVidCell, &p->m_g1VidCellBase);
        EXPECT_EQ(p->m_currentVidCellShadow, &p->m_g1VidCellShadowBase);
        EXPECT_EQ(p->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(p->m_currentVidCellShield, nullptr);
        EXPECT_EQ(p->m_currentVidCellHelmet, nullptr);
    }
}

// Without mirroring every body and shadow pair is bound with "E" extend images; with it the body's
// extend images stay unbound, the shadow's take "X" names, and only base images get the palettes
// (a body without false colour keeps its BAMs' own). The facing picks the pair's image and
// column; the shadow is never mirrored.
TEST_F(CCharacterAnimationOldTest, PairsAndPalettesWithMirroringOffAndOn)
{
    struct Row {
        WORD nId;
        BOOL bMirror;
        WORD nFacing;
        const char* szBody; // G1, W2, CA, A1, A3, A5 pairs ("" not compared)
        const char* szShadow;
        const char* szPalettes; // images with a palette: body base, body extend, parts base, parts extend
        BOOL bExtend; // body on its extend image
        BOOL bShadowExtend;
        WORD nSequence;
        WORD nShadowSequence;
        BOOL bMirroring;
    };
    const Row aRows[] = {
        { 0x5400, FALSE, 4,
            "UDRZ1G1/UDRZ1G1E UDRZ1W2/UDRZ1W2E UDRZ1CA/UDRZ1CAE UDRZ1A1/UDRZ1A1E UDRZ1A3/UDRZ1A3E UDRZ1A5/UDRZ1A5E",
            "CSHDG1/CSHDG1E CSHDW2/CSHDW2E CSHDCA/CSHDCAE CSHDA1/CSHDA1E CSHDA3/CSHDA3E CSHDA5/CSHDA5E", "6 6 16 16",
            FALSE, FALSE, 10, 10, FALSE },
        { 0x5400, FALSE, 12, "", "", "6 6 16 16", TRUE, TRUE, 14, 14, FALSE },
        { 0x5400, TRUE, 12, "UDRZ1G1/. UDRZ1W2/. UDRZ1CA/. UDRZ1A1/. UDRZ1A3/. UDRZ1A5/.",
            "CSHDG1/CSHDG1X CSHDW2/CSHDW2X CSHDCA/CSHDCAX CSHDA1/CSHDA1X CSHDA3/CSHDA3X CSHDA5/CSHDA5X", "6 0 16 0",
            FALSE, TRUE, 10, 14, TRUE },
        { 0x5400, TRUE, 9, "", "", "6 0 16 0", FALSE, FALSE, 12, 12, FALSE },
        { 0x5401, FALSE, 0, "UELM1G1/UELM1G1E UELM1W2/UELM1W2E UELM1CA/UELM1CAE UELM1A1/UELM1A1E UELM1A3/UELM1A3E UELM1A5/UELM1A5E",
            "CSHDG1/CSHDG1E CSHDW2/CSHDW2E CSHDCA/CSHDCAE CSHDA1/CSHDA1E CSHDA3/CSHDA3E CSHDA5/CSHDA5E", "0 0 16 16",
            FALSE, FALSE, 8, 8, FALSE },
        { 0x5404, TRUE, 0, "USAR1G1/. USAR1W2/. USAR1CA/. USAR1A1/. USAR1A3/. USAR1A5/.",
            "SSHDG1/SSHDG1X SSHDW2/SSHDW2X SSHDCA/SSHDCAX SSHDA1/SSHDA1X SSHDA3/SSHDA3X SSHDA5/SSHDA5X", "0 0 16 0",
            FALSE, FALSE, 8, 8, FALSE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " mirror " + std::to_string(r.bMirror) + " facing "
            + std::to_string(r.nFacing));
        std::unique_ptr<CCharacterAnimationOld> p = Make(r.nId, r.bMirror, r.nFacing);
        std::string sBody, sShadow;
        int aPalettes[4] = {};
        for (int g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
            sBody += (g ? " " : "") + Pair(*p, CCharacterAnimationOld::LAYER_BODY, g);
            sShadow += (g ? " " : "") + Pair(*p, CCharacterAnimationOld::LAYER_SHADOW, g);
            for (int l = CCharacterAnimationOld::LAYER_BODY; l <= CCharacterAnimationOld::LAYER_SHADOW; l++) {
                for (int e = 0; e < 2; e++) {
                    const CVidCell* pCell = p->Cell(l, g, e);
                    if (pCell != NULL && pCell->m_bPaletteSet) {
                        EXPECT_NE(l, CCharacterAnimationOld::LAYER_SHADOW) << "the shadow has no palette";
                        aPalettes[(l == CCharacterAnimationOld::LAYER_BODY ? 0 : 2) + e]++;
                    }
                }
            }
        }
        if (*r.szBody) {
            EXPECT_EQ(sBody, r.szBody);
            EXPECT_EQ(sShadow, r.szShadow);
        }
        EXPECT_EQ(std::to_string(aPalettes[0]) + " " + std::to_string(aPalettes[1]) + " " + std::to_string(aPalettes[2])
                + " " + std::to_string(aPalettes[3]),
            r.szPalettes);
        EXPECT_EQ(p->m_currentVidCell, r.bExtend ? &p->m_g1VidCellExtend : &p->m_g1VidCellBase);
        EXPECT_EQ(p->m_currentVidCellShadow, r.bShadowExtend ? &p->m_g1VidCellShadowExtend : &p->m_g1VidCellShadowBase);
        EXPECT_EQ(p->m_currentVidCell->m_nCurrentSequence, r.nSequence);
        EXPECT_EQ(p->m_currentVidCellShadow->m_nCurrentSequence, r.nShadowSequence);
        EXPECT_EQ(p->IsMirroring(), r.bMirroring);
        // False colour: the body palette carries the creature's colours; without, it is not touched.
        EXPECT_EQ(Ranges(p->m_charPalette), p->IsFalseColor() ? "1 2 3 4 5 6 7" : "0 0 0 0 0 0 0");
    }
}

// An id the layout does not have (from a creature file): one line, and a figure without images.
TEST_F(CCharacterAnimationOldTest, AnIdOutsideTheLayoutBindsNothing)
{
    for (WORD nId : { WORD(0x5407), WORD(0x5100), WORD(0x7400) }) {
        SCOPED_TRACE(nId);
        ErrLogCapture log;
        std::unique_ptr<CCharacterAnimationOld> p = Make(nId);
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_EQ(Pair(*p, CCharacterAnimationOld::LAYER_BODY, CCharacterAnimationOld::GROUP_G1), "./.");
        EXPECT_EQ(Pair(*p, CCharacterAnimationOld::LAYER_SHADOW, CCharacterAnimationOld::GROUP_G1), "./.");
        p->SetSequence(CCharacterAnimationOld::SEQ_WALK);
        p->IncrementFrame();
        EXPECT_EQ(p->m_currentVidCell->m_nCurrentFrame, 1);
    }
}

} // namespace OldDollTest
