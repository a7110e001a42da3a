// CCharacterAnimation: construction from the id table, the factory's families, the simple slots
// and the binding and releasing of images.
#include "CCharacterAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"

using namespace PaperDollTest;

namespace {

// The name a cell is bound to ("" for none).
std::string CharacterAnimationName(const CVidCell& cell)
{
    return std::string(cell.m_cResCell.GetResRef().GetResRefStr());
}

std::string CharacterAnimationStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// Small images: one frame of 2 x 3 per sequence is all construction looks at.
PaperDollShape Tiny()
{
    PaperDollShape shape;
    shape.nWidth = 2;
    shape.nHeight = 3;
    shape.nCentreX = 1;
    shape.nCentreY = 2;
    shape.nFrames = 1;
    return shape;
}

} // namespace

class CCharacterAnimationTest : public PaperDollTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            for (const char* szBody : { "CHFB1", "CDMB1", "CHMB1", "CHMB2", "CHFW1", "CHMM1" }) {
                dolls.Body(szBody, Tiny());
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id's digits choose body, paper-doll and weapon prefixes, armour letters, helmet use,
// footsteps and the sound table; every figure starts with the same footprint and no part layer.
TEST_F(CCharacterAnimationTest, TheIdChoosesPrefixesArmourAndSounds)
{
    struct Row {
        WORD nId;
        const char* szBody; // the five body images' prefix with armour digit
        const char* szPaperDoll;
        const char* szWeapon;
        const char* szShieldDoll;
        CHAR cArmorMax;
        CHAR cArmorCode;
        CHAR cArmorMaxCode;
        BOOL bHelmet;
        DWORD nFootsteps;
        const char* szFalling;
    };
    const Row aRows[] = {
        { 0x6140, "CHFB1", "CHFB", "WQN", "", '4', 'B', 'F', TRUE, 5, "FAL_02B" },
        { 0x5004, "CDMB1", "CGMB", "WQS", "WQH", '4', 'B', 'C', TRUE, 4, "FAL_01B" },
        { 0x6010, "CHFB1", "CHFB", "WQN", "", '4', 'B', 'C', TRUE, 5, "FAL_02B" },
        { 0x60F0, "CHFB1", "CHFB", "WQN", "", '4', 'B', 'C', TRUE, 5, "FAL_02B" },
        { 0x5300, "CHMB1", "CHMB", "WQL", "", '2', 'B', 'T', FALSE, 5, "FAL_02B" },
        { 0x6215, "CHFW1", "COFW", "WQN", "", '4', 'W', 'W', TRUE, 5, "FAL_02B" },
        { 0x5500, "CHMM1", "CHMM", "WQL", "", '1', 'M', 'M', TRUE, 5, "FAL_02B" },
        { 0x5103, "CIMB1", "CIMB", "WQS", "WQH", '4', 'B', 'F', TRUE, 4, "FAL_01B" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        CCharacterAnimation anim(r.nId, kColours, 0);
        const std::string sBody(r.szBody);
        const bool bImages = sBody != "CIMB1"; // the test set has no such body
        EXPECT_EQ(CharacterAnimationName(anim.m_g1VidCellBase), bImages ? sBody + "G1" : "");
        EXPECT_EQ(CharacterAnimationName(anim.m_caVidCellBase), bImages ? sBody + "CA" : "");
        EXPECT_EQ(CharacterAnimationName(anim.m_a1VidCellBase), bImages ? sBody + "A1" : "");
        EXPECT_EQ(CharacterAnimationName(anim.m_a3VidCellBase), bImages ? sBody + "A3" : "");
        EXPECT_EQ(CharacterAnimationName(anim.m_a5VidCellBase), bImages ? sBody + "A5" : "");
        EXPECT_EQ(CharacterAnimationStr(anim.m_resRef), sBody.substr(0, 4));
        EXPECT_EQ(CharacterAnimationStr(anim.m_resRefPaperDoll), r.szPaperDoll);
        EXPECT_EQ(CharacterAnimationStr(anim.m_resRefWeapon), r.szWeapon);
        EXPECT_EQ(CharacterAnimationStr(anim.m_resRefHelmet), r.szWeapon);
        EXPECT_EQ(CharacterAnimationStr(anim.m_resRefPaperDollShield), r.szShieldDoll);
        EXPECT_EQ(anim.m_armorLevel, '1');
        EXPECT_EQ(anim.m_armorMaxLevel, r.cArmorMax);
        EXPECT_EQ(anim.m_armorCode, r.cArmorCode);
        EXPECT_EQ(anim.m_armorMaxCode, r.cArmorMaxCode);
        EXPECT_EQ(anim.m_equipHelmet, r.bHelmet);
        EXPECT_EQ(anim.GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_STREQ(anim.GetFallingSound(), r.szFalling);
        EXPECT_EQ(std::string(anim.CAnimationBase::m_resRef.GetResRefStr()), sBody.substr(0, 4));
        EXPECT_TRUE(anim.m_splitG1);

        // What every figure shares.
        EXPECT_EQ(anim.GetPersonalSpace(), 9);
        EXPECT_EQ(anim.GetDefaultPersonalSpace(), 9);
        EXPECT_EQ(anim.GetSize(), 3);
        const RECT& box = *anim.GetBoundingRect();
        EXPECT_EQ(box.left, -16);
        EXPECT_EQ(box.top, -12);
        EXPECT_EQ(box.right, 16);
        EXPECT_EQ(box.bottom, 12);
        EXPECT_EQ(anim.GetMoveType(), 1);
        EXPECT_EQ(anim.m_weaponCode, CCharacterAnimation::WEAPON_ONEHANDED);
        EXPECT_EQ(anim.m_currentBamSequence, 1);
        EXPECT_EQ(anim.m_currentVidCell, &anim.m_g1VidCellBase);
        EXPECT_EQ(anim.m_currentVidCellBase, &anim.m_g1VidCellBase);
        EXPECT_EQ(anim.m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(anim.m_currentVidCellShield, nullptr);
        EXPECT_EQ(anim.m_currentVidCellHelmet, nullptr);
        EXPECT_EQ(anim.m_g1Suffix, 0);
        EXPECT_TRUE(anim.CanLieDown());
        EXPECT_TRUE(anim.DetectedByInfravision());
        EXPECT_TRUE(anim.IsFalseColor());
        EXPECT_FALSE(anim.IsInvulnerable());
        DWORD nOffset = 0;
        anim.GetDirectionTableEntry(nOffset, 15);
        EXPECT_EQ(nOffset, 0x000A000Au);
        anim.GetDirectionTableEntry(nOffset, 2);
        EXPECT_EQ(nOffset, 0x000AFFF6u); // (-10, 10)
    }
}

// The body palette takes the seven colour values from the gradient image; the facing picks the
// column and mirrors above 8.
TEST_F(CCharacterAnimationTest, ColoursAndFacingAtConstruction)
{
    CCharacterAnimation anim(0x5100, kColours, 12);
    for (INT r = 0; r < CVidPalette::NUM_RANGES; r++) {
        EXPECT_EQ(anim.m_charPalette.m_rangeColors[r], kColours[r]);
    }
    // Every body image draws with the body palette's entries.
    EXPECT_EQ(anim.m_a5VidCellBase.m_bPaletteSet, TRUE);
    EXPECT_EQ(anim.m_currentBamDirection, 12);
    EXPECT_EQ(anim.m_currentVidCell->m_nCurrentSequence, 1 * 9 + 4);
    EXPECT_TRUE(anim.IsMirroring());
    CCharacterAnimation facing8(0x5100, kColours, 8);
    EXPECT_FALSE(facing8.IsMirroring());
    EXPECT_EQ(facing8.m_currentVidCell->m_nCurrentSequence, 1 * 9 + 8);
}

// IsSupportedId answers the class and race table; the factory builds a figure for those ids,
// nothing for the other paper-doll ids and ids outside every table (one log line), and another
// family for the older layout and the monsters.
TEST_F(CCharacterAnimationTest, TheFactoryBuildsByIdFamily)
{
    enum Kind { FIGURE, NONE, OTHER };
    struct Row {
        WORD nId;
        Kind eKind;
    };
    const Row aRows[] = {
        { 0x5100, FIGURE }, { 0x6215, FIGURE }, { 0x5005, FIGURE }, { 0x5500, FIGURE }, { 0x6312, FIGURE },
        { 0x5203, NONE }, { 0x5501, NONE }, { 0x5407, NONE }, { 0x5006, NONE }, { 0x5600, NONE }, { 0x6F0F, NONE },
        { 0x5400, OTHER }, { 0x6456, OTHER }, { 0x1200, OTHER }, { 0x13FF, OTHER },
        { 0xE000, OTHER }, { 0xF000, NONE }, { 0x3100, NONE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        EXPECT_EQ(CCharacterAnimation::IsSupportedId(r.nId), r.eKind == FIGURE);
        ErrLogCapture log;
        std::unique_ptr<CAnimationBase> pAnim(CAnimationBase::Create(r.nId, kColours, 0x13));
        if (r.eKind == NONE) {
            EXPECT_EQ(pAnim, nullptr);
            EXPECT_EQ(log.NewLines(), 1);
            continue;
        }
        ASSERT_NE(pAnim, nullptr);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        CCharacterAnimation* pFigure = dynamic_cast<CCharacterAnimation*>(pAnim.get());
        EXPECT_EQ(pFigure != nullptr, r.eKind == FIGURE);
        if (pFigure != nullptr) {
            EXPECT_EQ(pFigure->m_currentBamDirection, 3); // the facing modulo 16
        }
    }
}

// An id without a figure, built anyway, logs it and leaves every image without a resource.
TEST_F(CCharacterAnimationTest, AnUnsupportedIdBuildsAFigureWithoutImages)
{
    ErrLogCapture log;
    CCharacterAnimation anim(0x5203, kColours, 0);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("5203"), std::string::npos);
    EXPECT_EQ(anim.m_g1VidCellBase.m_cResCell.GetRes(), nullptr);
    EXPECT_EQ(anim.m_caVidCellBase.m_cResCell.GetRes(), nullptr);
    EXPECT_EQ(anim.m_currentVidCell, &anim.m_g1VidCellBase);
    EXPECT_TRUE(anim.CAnimationBase::m_resRef.IsEmpty());
    anim.IncrementFrame();
    anim.SetColorRangeAll(3);
    EXPECT_FALSE(anim.IsMirroring());
}

// Binding an unchanged name changes nothing; a new name keeps sequence and frame. Releasing
// gives the request back once, and neither a rebind of the same name nor the destruction
// takes another request back.
TEST_F(CCharacterAnimationTest, BindingKeepsPositionAndReleasingCancelsOnce)
{
    CAnimationBase binder; // the animation whose cells these are
    CVidCell other;
    binder.BindCell(other, "CHMB2G1"); // another holder of the same BAM
    CResCell* pRes = other.m_cResCell.GetRes();
    ASSERT_NE(pRes, nullptr);
    const LONG nBase = pRes->m_nRequests;
    {
        CVidCell cell;
        binder.BindCell(cell, "CHMB1G1");
        cell.m_nCurrentSequence = 13;
        cell.m_nCurrentFrame = 2;
        binder.BindCell(cell, "chmb1g1");
        EXPECT_EQ(cell.m_nCurrentSequence, 13);
        binder.BindCell(cell, "CHMB2G1");
        EXPECT_EQ(CharacterAnimationName(cell), "CHMB2G1");
        EXPECT_EQ(cell.m_nCurrentSequence, 13);
        EXPECT_EQ(cell.m_nCurrentFrame, 2);
        EXPECT_EQ(pRes->m_nRequests, nBase + 1);
        binder.BindCell(cell, "CHMB2G1");
        EXPECT_EQ(pRes->m_nRequests, nBase + 1);

        CCharacterAnimation::ReleaseCell(cell);
        EXPECT_EQ(pRes->m_nRequests, nBase);
        CCharacterAnimation::ReleaseCell(cell);
        EXPECT_EQ(pRes->m_nRequests, nBase);
        binder.BindCell(cell, "CHMB2G1");
        EXPECT_EQ(pRes->m_nRequests, nBase);
        EXPECT_EQ(CharacterAnimationName(cell), "CHMB2G1");

        binder.BindCell(cell, "");
        EXPECT_EQ(cell.m_cResCell.GetRes(), nullptr);
        EXPECT_EQ(cell.m_nCurrentSequence, 13);
        binder.BindCell(cell, "CHMB2G1");
        EXPECT_EQ(pRes->m_nRequests, nBase + 1);
        CCharacterAnimation::ReleaseCell(cell);
    }
    EXPECT_EQ(pRes->m_nRequests, nBase);
}
