// CMonsterAnimationA000 (and the armed layout it shares with 0x2000): the kinds, sequences and
// rows, directions with and without "Sprite Mirror", the weapon layer, frames, boxes, colours,
// part queries, footsteps, and the layer order of the drawing.
#include "CMonsterAnimationA000.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "ErrLogCapture.h"
#include "afx/CSingleLock.h"

using namespace AnimLargeTest;

namespace {

// BAM sequences of a group BAM: six rows of eight.
const int CYCLES_A000 = 48;

std::unique_ptr<CMonsterAnimationA000> MakeA000(WORD nId, WORD nFacing = 0)
{
    return std::make_unique<CMonsterAnimationA000>(nId, kLargeColours, nFacing);
}

// The body cell drawn now, as "G1", "G1E", "G2" or "G2E".
std::string BodyCellA000(const CMonsterAnimationArmed& anim)
{
    if (anim.m_currentVidCell == &anim.m_g1VidCellBase) {
        return "G1";
    }
    if (anim.m_currentVidCell == &anim.m_g1VidCellExtend) {
        return "G1E";
    }
    if (anim.m_currentVidCell == &anim.m_g2VidCellBase) {
        return "G2";
    }
    if (anim.m_currentVidCell == &anim.m_g2VidCellExtend) {
        return "G2E";
    }
    return "?";
}

// The weapon cell drawn now, likewise ("" for none).
std::string WeaponCellA000(const CMonsterAnimationArmed& anim)
{
    const CVidCell* p = anim.m_currentVidCellWeapon;
    if (p == NULL) {
        return "";
    }
    if (p == &anim.m_g1VidCellWeaponBase) {
        return "G1";
    }
    if (p == &anim.m_g1VidCellWeaponExtend) {
        return "G1E";
    }
    if (p == &anim.m_g2VidCellWeaponBase) {
        return "G2";
    }
    if (p == &anim.m_g2VidCellWeaponExtend) {
        return "G2E";
    }
    return "?";
}

} // namespace

class CMonsterAnimationA000Test : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            // "MKOB"'s bow is wider than the body, with its centre elsewhere (the box test).
            MonsterBamShape wide;
            wide.nWidth = 30;
            wide.nHeight = 10;
            wide.nCentreX = 20;
            wide.nCentreY = 8;
            for (const char* szPrefix :
                { "MGNL", "MHOB", "MKOB", "MGNLS", "MGNLH", "MHOBB", "MKOBB", "MKOBS" }) {
                for (const char* szGroup : { "G1", "G1E", "G2", "G2E" }) {
                    const std::string sName = std::string(szPrefix) + szGroup;
                    set.Bam(sName, CYCLES_A000, sName.rfind("MKOBB", 0) == 0 ? wide : MonsterBamShape());
                }
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id's second digit picks the kind (the low byte is not read); every kind has the base size,
// box and colours, false colour, move type 0 and its prefix as the sound table.
TEST_F(CMonsterAnimationA000Test, TheKindsTable)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        BYTE nSpace;
        DWORD nFootsteps;
        const char* szWeapon1;
        const char* szWeapon2;
        const char* szFalling;
    };
    const Row aRows[] = {
        { 0xA000, "MGNL", 5, 7, "S1", "HB", "FAL_03B" },
        { 0xA0FF, "MGNL", 5, 7, "S1", "HB", "FAL_03B" },
        { 0xA07F, "MGNL", 5, 7, "S1", "HB", "FAL_03B" },
        { 0xA100, "MHOB", 5, 7, "S1", "BW", "FAL_02B" },
        { 0xA2C3, "MKOB", 6, 9, "SS", "BW", "FAL_01B" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(r.nId);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(pAnim->GetPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_EQ(LargeStr(pAnim->m_weaponResRefs[0]), r.szWeapon1);
        EXPECT_EQ(LargeStr(pAnim->m_weaponResRefs[1]), r.szWeapon2);
        EXPECT_STREQ(pAnim->GetFallingSound(), r.szFalling);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szPrefix);
        EXPECT_EQ(pAnim->GetSize(), 3);
        const RECT& box = *pAnim->GetBoundingRect();
        EXPECT_EQ(box.left, -16);
        EXPECT_EQ(box.top, -12);
        EXPECT_EQ(box.right, 16);
        EXPECT_EQ(box.bottom, 12);
        EXPECT_EQ(pAnim->GetColorBlood(), 47);
        EXPECT_EQ(pAnim->GetColorChunks(), 0);
        EXPECT_TRUE(pAnim->IsFalseColor());
        EXPECT_FALSE(pAnim->IsInvulnerable());
        EXPECT_EQ(pAnim->GetMoveType(), 0);
        EXPECT_EQ(pAnim->m_currentBamSequence, 1);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_weaponCodeIndex, 0);
        for (int i = 0; i < CVidPalette::NUM_RANGES; i++) {
            EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[i], kLargeColours[i]);
        }
        EXPECT_TRUE(CMonsterAnimationA000::IsSupportedId(r.nId));
    }
    for (WORD nId : { 0xA300, 0xAF00, 0x2000, 0xB000 }) {
        EXPECT_FALSE(CMonsterAnimationA000::IsSupportedId(nId)) << nId;
    }

    // Made anyway for an id without a row, the figure logs once and binds nothing.
    ErrLogCapture log;
    std::unique_ptr<CMonsterAnimationA000> pNone = MakeA000(0xA300, 4);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeCellName(&pNone->m_g1VidCellBase), "");
    pNone->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    EXPECT_EQ(pNone->m_currentVidCellWeapon, nullptr);
    log.Mark();
    char* szStep = pNone->GetWalkingSound(0);
    EXPECT_STREQ(szStep, "");
    EXPECT_EQ(log.NewLines(), 1);
}

// "Sprite Mirror" decides which BAMs are requested, whether the palette's shadow entry turns
// green, and how facing 12 is drawn.
TEST_F(CMonsterAnimationA000Test, SpriteMirrorChoosesFilesShadowAndFacing)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA000, 12);
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellBase), "MGNLG1");
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellBase), "MGNLG2");
        EXPECT_TRUE(LargeRequested(pAnim->m_g1VidCellBase));
        EXPECT_TRUE(LargeRequested(pAnim->m_g2VidCellBase));
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellExtend), bMirror ? "" : "MGNLG1E");
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellExtend), bMirror ? "" : "MGNLG2E");
        for (const CVidCell* pWeapon : { &pAnim->m_g1VidCellWeaponBase, &pAnim->m_g2VidCellWeaponBase,
                 &pAnim->m_g1VidCellWeaponExtend, &pAnim->m_g2VidCellWeaponExtend }) {
            EXPECT_EQ(LargeCellName(pWeapon), "");
        }
        const RGBQUAD entry = pAnim->m_charPalette.m_pPalette[1];
        EXPECT_EQ(entry.rgbRed == 0 && entry.rgbGreen == 255 && entry.rgbBlue == 0, bool(bMirror));
        EXPECT_EQ(BodyCellA000(*pAnim), bMirror ? "G1" : "G1E");
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, bMirror ? 10 : 14);
        EXPECT_EQ(pAnim->IsMirroring(), bMirror);
        EXPECT_EQ(pAnim->m_currentVidCellExtend, &pAnim->m_g1VidCellExtend);
    }
}

// Every abstract sequence: group, row, whether the weapon shows, and the sequence answered; the
// melee attacks of a weapon of the second code use the shooting row; 0 and 17 act as ready.
TEST_F(CMonsterAnimationA000Test, SequencesPickGroupRowAndWeapon)
{
    struct Row {
        WORD nSequence;
        const char* szWeapon; // equipped on "MKOB"
        const char* szGroup;
        SHORT nRow;
        BOOL bShown;
        WORD nResult;
    };
    const Row aRows[] = {
        { 1, "SS", "G1", 4, FALSE, 1 },
        { 2, "SS", "G1", 1, TRUE, 2 },
        { 3, "SS", "G1", 1, TRUE, 3 },
        { 4, "SS", "G1", 3, TRUE, 4 },
        { 5, "SS", "G1", 4, FALSE, 5 },
        { 6, "SS", "G1", 2, TRUE, 6 },
        { 7, "SS", "G1", 1, TRUE, 7 },
        { 8, "SS", "G2", 2, TRUE, 8 },
        { 9, "SS", "G1", 5, FALSE, 9 },
        { 10, "SS", "G1", 0, TRUE, 10 },
        { 11, "SS", "G2", 0, TRUE, 0 },
        { 12, "SS", "G2", 1, TRUE, 0 },
        { 11, "BW", "G2", 2, TRUE, 0 },
        { 12, "BW", "G2", 2, TRUE, 0 },
        { 13, "BW", "G2", 2, TRUE, 0 },
        { 14, "SS", "G1", 1, TRUE, 7 },
        { 15, "SS", "G1", 1, TRUE, 7 },
        { 16, "SS", "G1", 4, FALSE, 16 },
        { 0, "SS", "G1", 1, TRUE, 7 },
        { 17, "SS", "G1", 1, TRUE, 7 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nSequence) + " with " + r.szWeapon);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA200, 2);
        pAnim->EquipWeapon(r.szWeapon, kLargeColours, 0, kLargeMelee);
        ErrLogCapture log;
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(log.NewLines(), (r.nSequence >= 1 && r.nSequence <= 16) ? 0 : 1);
        EXPECT_EQ(BodyCellA000(*pAnim), r.szGroup);
        EXPECT_EQ(WeaponCellA000(*pAnim), r.szGroup);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nRow);
        EXPECT_EQ(pAnim->m_renderWeapons, r.bShown);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nRow * 8 + 1);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, r.nRow * 8 + 1);
    }

    // The jab of the first code takes row 0 or 1 by the draw.
    for (int nDraw : { 0, 1 }) {
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA200, 0);
        pAnim->EquipWeapon("SS", kLargeColours, 0, kLargeMelee);
        srand(LargeSeedFor({ { 2, nDraw } }));
        EXPECT_EQ(pAnim->SetSequence(13), 0);
        EXPECT_EQ(pAnim->m_currentBamSequence, nDraw);
    }
}

// The cell and BAM sequence of a facing, with and without "Sprite Mirror".
TEST_F(CMonsterAnimationA000Test, DirectionsPickCellAndColumn)
{
    struct Row {
        SHORT nFacing;
        BOOL bMirror;
        const char* szCell;
        WORD nSequence; // row 1
        BOOL bMirrored;
    };
    const Row aRows[] = {
        { 0, FALSE, "G1", 8, FALSE },
        { 9, FALSE, "G1", 12, FALSE },
        { 9, TRUE, "G1", 12, FALSE },
        { 10, FALSE, "G1E", 13, FALSE },
        { 11, FALSE, "G1E", 13, FALSE },
        { 11, TRUE, "G1", 11, TRUE },
        { 12, TRUE, "G1", 10, TRUE },
        { 13, TRUE, "G1", 10, TRUE },
        { 14, TRUE, "G1", 9, TRUE },
        { 15, TRUE, "G1", 9, TRUE },
        { 15, FALSE, "G1E", 15, FALSE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nFacing) + (r.bMirror ? " mirror" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA000, 0);
        pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
        pAnim->ChangeDirection(r.nFacing);
        EXPECT_EQ(BodyCellA000(*pAnim), r.szCell);
        EXPECT_EQ(WeaponCellA000(*pAnim), r.szCell);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nSequence);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, r.nSequence);
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirrored);
    }
}

// Equipping: a code of the kind binds the four weapon BAMs (two with "Sprite Mirror") from the
// first letter, follows the body's group at once and takes the body's frame; another code, or
// none, is no weapon and gives the BAMs' requests back.
TEST_F(CMonsterAnimationA000Test, EquippingTheWeapon)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA000, 3);

        // "BW" is none of "MGNL"'s codes.
        pAnim->EquipWeapon("BW", kLargeColours, 0x80, kLargeMelee);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_weaponCodeIndex, 0);
        EXPECT_FALSE(pAnim->m_weaponInFront);
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellWeaponBase), "");

        // In group 2 at a later frame, "S1" shows at once from the G2 weapon BAM.
        pAnim->SetSequence(8);
        pAnim->IncrementFrame();
        BYTE aWeaponColours[CVidPalette::NUM_RANGES] = { 11, 12, 13, 14, 15, 16, 17 };
        pAnim->EquipWeapon("S1", aWeaponColours, 0x80, kLargeMelee);
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellWeaponBase), "MGNLSG1");
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellWeaponBase), "MGNLSG2");
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellWeaponExtend), bMirror ? "" : "MGNLSG1E");
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellWeaponExtend), bMirror ? "" : "MGNLSG2E");
        EXPECT_TRUE(LargeRequested(pAnim->m_g2VidCellWeaponBase));
        EXPECT_EQ(WeaponCellA000(*pAnim), "G2");
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, 2 * 8 + 1);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
        EXPECT_EQ(pAnim->m_weaponCodeIndex, 0);
        EXPECT_TRUE(pAnim->m_weaponInFront);
        EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[2], 13);
        EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[2], kLargeColours[2]);
        EXPECT_TRUE(pAnim->m_g1VidCellWeaponBase.m_bPaletteSet);
        CString sBody, sWeapon, s3("x"), s4("x");
        EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, sWeapon, s3, s4));
        EXPECT_EQ(LargeStr(sBody), "MGNLG2");
        EXPECT_EQ(LargeStr(sWeapon), "MGNLSG2");
        EXPECT_EQ(LargeStr(s3) + LargeStr(s4), "");
        EXPECT_EQ(pAnim->GetPartPalette(0x10), &pAnim->m_weaponPalette);

        // The second code.
        pAnim->EquipWeapon("HB", kLargeColours, 0, kLargeMelee);
        EXPECT_EQ(pAnim->m_weaponCodeIndex, 1);
        EXPECT_FALSE(pAnim->m_weaponInFront);
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellWeaponBase), "MGNLHG2");

        // Taking it off: no weapon, the requests given back, the names kept.
        pAnim->EquipWeapon("", kLargeColours, 0, kLargeUnequip);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_currentVidCellWeaponBase, nullptr);
        EXPECT_EQ(pAnim->m_weaponCodeIndex, 0);
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellWeaponBase), "MGNLHG2");
        EXPECT_FALSE(LargeRequested(pAnim->m_g1VidCellWeaponBase));
        EXPECT_FALSE(LargeRequested(pAnim->m_g2VidCellWeaponBase));
        EXPECT_FALSE(LargeRequested(pAnim->m_g2VidCellWeaponExtend));
        EXPECT_EQ(pAnim->GetPartPalette(0x10), nullptr);
        EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, sWeapon, s3, s4));
        EXPECT_EQ(LargeStr(sWeapon), "");
    }
}

// Start frames and steps: ready from elsewhere starts at a random frame, again at 0; a hidden
// weapon (dying) still steps but leaves the box; waking leaves the body one before frame 0 and
// the weapon one below where it was.
TEST_F(CMonsterAnimationA000Test, FramesBoxesAndTheHiddenWeapon)
{
    LargeSpriteMirror mirror(FALSE);
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });
    std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA100, 4);
    srand(nSeed);
    pAnim->SetSequence(7); // the constructor left row 1 of group 1
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
    pAnim->SetSequence(10);
    pAnim->EquipWeapon("BW", kLargeColours, 0, kLargeMelee);
    srand(nSeed);
    pAnim->SetSequence(7);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 2);
    pAnim->SetSequence(7);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);

    RECT rBox = {};
    POINT centre = {};
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(rBox.right, 12);
    EXPECT_EQ(rBox.bottom, 16);

    pAnim->SetSequence(5);
    EXPECT_FALSE(pAnim->m_renderWeapons);
    pAnim->IncrementFrame();
    pAnim->IncrementFrame();
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 2);
    EXPECT_TRUE(pAnim->IsEndOfSequence());
    pAnim->SetSequence(1);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, -1);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());
    pAnim->DecrementFrame();
    pAnim->DecrementFrame();
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    SHORT nCycle = 0, nFrame = 0;
    EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
    EXPECT_EQ(nCycle, 4 * 8 + 2);
    EXPECT_EQ(nFrame, -3);
}

// The box of the body and a shown weapon: the larger centre, and the extent of both around it.
TEST_F(CMonsterAnimationA000Test, TheBoxHoldsBodyAndShownWeapon)
{
    LargeSpriteMirror mirror(TRUE);
    std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA200, 2);
    pAnim->EquipWeapon("BW", kLargeColours, 0, kLargeMelee);
    RECT rBox = {};
    POINT centre = {};
    pAnim->GetCurrentCenter(rBox, centre, 0);
    // Body 12 x 16 at (6, 14), weapon 30 x 10 at (20, 8): centre (20, 14); right max(12 + 14,
    // 30 + 0) = 30, bottom max(16 + 0, 10 + 6) = 16.
    EXPECT_EQ(centre.x, 20);
    EXPECT_EQ(centre.y, 14);
    EXPECT_EQ(rBox.left, 0);
    EXPECT_EQ(rBox.top, 0);
    EXPECT_EQ(rBox.right, 30);
    EXPECT_EQ(rBox.bottom, 16);
    pAnim->SetSequence(9); // twitching hides the weapon
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(centre.x, 6);
    EXPECT_EQ(rBox.right, 12);

    // The bounds from the right edge when mirrored.
    pAnim->ChangeDirection(12);
    RECT rBounds = {};
    pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 6, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 100 - (12 - 6));
    pAnim->ChangeDirection(9);
    pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 6, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 94);
}

// Colours: body ranges always, weapon ranges and effects only while a weapon is present, effects
// on every cell of the part; the part queries; range bytes above 0x3F change nothing.
TEST_F(CMonsterAnimationA000Test, ColoursAndPartQueries)
{
    LargeSpriteMirror mirror(FALSE);
    std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(0xA200, 0);
    pAnim->SetColorRange(0x12, 30); // no weapon yet
    EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[2], 0);
    pAnim->SetColorEffect(1, 0x12, RGB(1, 2, 3), 1);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_pRangeLighten[2], nullptr);
    pAnim->SetColorRange(0x02, 30);
    EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[2], 30);

    pAnim->EquipWeapon("SS", kLargeColours, 0, kLargeMelee);
    pAnim->SetColorRange(0x12, 31);
    EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[2], 31);
    pAnim->SetColorRangeAll(8);
    EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[6], 8);
    EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[0], 8);
    pAnim->SetColorEffect(1, 0x13, RGB(1, 2, 3), 1);
    for (const CVidCell* pCell : { &pAnim->m_g1VidCellWeaponBase, &pAnim->m_g2VidCellWeaponBase,
             &pAnim->m_g1VidCellWeaponExtend, &pAnim->m_g2VidCellWeaponExtend }) {
        EXPECT_NE(pCell->m_pRangeLighten[3], nullptr);
        EXPECT_EQ(pCell->m_nLuminousRanges, 0x08);
    }
    EXPECT_EQ(pAnim->m_g1VidCellBase.m_pRangeLighten[3], nullptr);
    pAnim->SetColorEffectAll(2, RGB(1, 2, 3), 1);
    EXPECT_EQ(pAnim->m_g2VidCellExtend.m_nLuminousRanges, 0x7F);
    EXPECT_EQ(pAnim->m_g2VidCellWeaponExtend.m_nLuminousRanges, 0x7F);
    // Equipping clears the weapon's ranges 5, 4 and 0.
    pAnim->EquipWeapon("SS", kLargeColours, 0, kLargeMelee);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_nLuminousRanges, 0x7F & ~0x31);
    pAnim->ClearColorEffectsAll();
    EXPECT_EQ(pAnim->m_g1VidCellBase.m_nLuminousRanges, 0);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_nLuminousRanges, 0);
    EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_pRangeLighten[3], nullptr);

    struct Row {
        BYTE nPart;
        const CVidPalette* pPalette;
        const char* szName;
        int nLogLines;
    };
    const Row aRows[] = {
        { 0x00, &pAnim->m_charPalette, "MKOB", 0 },
        { 0x10, &pAnim->m_weaponPalette, "", 0 },
        { 0x20, nullptr, "", 0 },
        { 0x30, nullptr, "", 0 },
        { 0x01, nullptr, "", 1 },
        { 0x45, nullptr, "", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        ErrLogCapture log;
        EXPECT_EQ(pAnim->GetPartPalette(r.nPart), r.pPalette);
        EXPECT_EQ(LargeStr(pAnim->GetPartResRef(r.nPart)), r.szName);
        EXPECT_EQ(log.NewLines(), 2 * r.nLogLines);
    }
    {
        ErrLogCapture log;
        pAnim->SetColorRange(0x45, 50);
        pAnim->SetColorEffect(0, 0x45, RGB(1, 2, 3), 1);
        pAnim->ClearColorEffects(0x45);
        pAnim->SetColorEffect(5, 0x01, RGB(1, 2, 3), 1);
        EXPECT_EQ(log.NewLines(), 4);
        EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[5], 8);
    }
}

// Footsteps: the kind's stem with a variant letter, the last variant the bare stem.
TEST_F(CMonsterAnimationA000Test, Footsteps)
{
    struct Row {
        WORD nId;
        std::set<std::string> aNames;
    };
    const Row aRows[] = {
        { 0xA000, { "WAL_28a", "WAL_28b", "WAL_28c", "WAL_28" } },
        { 0xA100, { "WAL_29a", "WAL_29b", "WAL_29c", "WAL_29" } },
        { 0xA200, { "WAL_26a", "WAL_26" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimationA000> pAnim = MakeA000(r.nId);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetWalkingSound(3); }), r.aNames);
    }
}

// ---- drawing -------------------------------------------------------------------------------------

// The layer order in the drawing: both layers' frames cover the same pixels, so the colour of a
// pixel tells which one lies on top.
class CMonsterAnimationA000DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFx = std::make_unique<CWorldFixture>(CWorldFixture::AREA_SMALL);
        RecordSetBuilder& records = m_pFx->Session().Set();
        MonsterBamSet set;
        for (const char* szPrefix : { "MHOB", "MHOBS" }) {
            for (const char* szGroup : { "G1", "G1E", "G2", "G2E" }) {
                set.Bam(std::string(szPrefix) + szGroup, CYCLES_A000);
            }
        }
        for (const auto& file : set.Files()) {
            const std::string sName = file.first.substr(0, file.first.find('.'));
            records.Record(sName, "BAM", file.second);
        }
        records.Record("MPALETTE", "BMP", BamBuilder::GradientBmp());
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

    // Draws the figure at the area point (100, 100) and reads the pixel at the middle of its top
    // row (the band of the BAM's number).
    uint32_t Draw(CMonsterAnimationArmed& anim, BYTE nTransparency = 0)
    {
        m_pFx->FillBackSurface(7);
        COmnara& view = m_pArea->m_cOmnara;
        const CPoint pt(100, 100);
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip
            = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + rFx.right, pt.y - centre.y + rFx.bottom };
        {
            CSingleLock lock(&m_pArea->m_critSect, TRUE);
            anim.Render(&view, m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, 0xFFFFFF, rClip, 0,
                FALSE, 0, nTransparency);
        }
        CPoint screen;
        view.WorldToScreen(screen, pt.x - centre.x + 6, pt.y - centre.y);
        const VidRef::Image image = m_pFx->BackSurface();
        uint32_t v = 0;
        std::memcpy(
            &v, &image.aBytes[(static_cast<size_t>(screen.y) * image.nWidth + screen.x) * image.nBpp], 4);
        return v & 0xFFFFFF;
    }

    std::unique_ptr<CWorldFixture> m_pFx;
    CGameArea* m_pArea = nullptr;
};

TEST_F(CMonsterAnimationA000DrawTest, TheWeaponLiesInFrontOrBehindByColumn)
{
    struct Row {
        SHORT nFacing;
        BOOL bMirror;
        BOOL bInFront;
        bool bWeaponOnTop;
    };
    const Row aRows[] = {
        { 0, FALSE, FALSE, true }, // columns 0 to 2: weapon over the body
        { 2, FALSE, TRUE, true }, { 4, FALSE, FALSE, false }, // columns 3 to 7: behind unless held in front
        { 4, FALSE, TRUE, true }, { 7, FALSE, FALSE, false }, { 8, FALSE, FALSE, false }, // column 8: behind
        { 8, FALSE, TRUE, false },
        { 12, FALSE, FALSE, true }, // columns 9 to 15: in front unless held in front
        { 12, FALSE, TRUE, false }, { 9, FALSE, FALSE, true },
        { 12, TRUE, FALSE, false }, // mirrored: column 4
        { 12, TRUE, TRUE, true }, { 15, TRUE, FALSE, true }, // mirrored: column 1
        { 10, TRUE, FALSE, false }, // mirrored: column 6
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(
            std::to_string(r.nFacing) + (r.bMirror ? " mirrored" : "") + (r.bInFront ? " in front" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        CMonsterAnimationA000 bare(0xA100, kLargeColours, r.nFacing);
        bare.SetSequence(10);
        const uint32_t nBody = Draw(bare);

        CMonsterAnimationA000 armed(0xA100, kLargeColours, r.nFacing);
        armed.EquipWeapon("S1", kLargeColours, r.bInFront ? 0x80 : 0, kLargeMelee);
        armed.SetSequence(10);
        const uint32_t nArmed = Draw(armed);
        EXPECT_EQ(nArmed != nBody, r.bWeaponOnTop);

        // Dying hides the weapon: the body alone shows.
        armed.SetSequence(5);
        bare.SetSequence(5);
        EXPECT_EQ(Draw(armed), Draw(bare));
    }
}
