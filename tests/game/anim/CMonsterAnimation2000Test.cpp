// CMonsterAnimation2000: the kinds with their colour, invulnerability and attack flags, the
// sequence table, weapons, the colour operations of the kinds without false colour, footsteps
// by terrain, and the slots it leaves to the base class.
#include "CMonsterAnimation2000.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"

using namespace AnimLargeTest;

namespace {

const int CYCLES_2000 = 48;

std::unique_ptr<CMonsterAnimation2000> Make2000(WORD nId, WORD nFacing = 0)
{
    return std::make_unique<CMonsterAnimation2000>(nId, kLargeColours, nFacing);
}

std::string BodyCell2000(const CMonsterAnimationArmed& anim)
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

} // namespace

class CMonsterAnimation2000Test : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            for (const char* szPrefix : { "MSIR", "UVOL", "MOGM", "MDKN", "MSIRB", "UVOLM", "MOGMS" }) {
                for (const char* szGroup : { "G1", "G1E", "G2", "G2E" }) {
                    set.Bam(std::string(szPrefix) + szGroup, CYCLES_2000);
                }
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id's second digit picks the kind (the low byte is not read); the kinds without false colour
// keep their BAMs' palettes; every figure starts in row 2 of group 1 and keeps the base class's
// part queries.
TEST_F(CMonsterAnimation2000Test, TheKindsTable)
{
    LargeSpriteMirror mirror(FALSE);
    struct Row {
        WORD nId;
        const char* szPrefix;
        BYTE nSpace;
        DWORD nFootsteps;
        const char* szWeapon1;
        const char* szWeapon2;
        const char* szFalling;
        BOOL bFalseColor;
        BOOL bInvulnerable;
        BOOL bSecondAttack;
    };
    const Row aRows[] = {
        { 0x2000, "MSIR", 6, 5, "", "BW", "FAL_02B", TRUE, FALSE, FALSE },
        { 0x21FF, "UVOL", 6, 5, "MS", "", "FAL_02B", FALSE, TRUE, FALSE },
        { 0x2210, "MOGM", 6, 7, "S1", "", "FAL_03B", TRUE, FALSE, TRUE },
        { 0x2300, "MDKN", 7, 7, "", "", "FAL_03B", FALSE, FALSE, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(r.nId, 4);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(pAnim->GetPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_EQ(LargeStr(pAnim->m_weaponResRefs[0]), r.szWeapon1);
        EXPECT_EQ(LargeStr(pAnim->m_weaponResRefs[1]), r.szWeapon2);
        EXPECT_STREQ(pAnim->GetFallingSound(), r.szFalling);
        EXPECT_EQ(pAnim->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(pAnim->IsInvulnerable(), r.bInvulnerable);
        EXPECT_EQ(pAnim->m_bSecondAttack, r.bSecondAttack);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szPrefix);
        EXPECT_EQ(pAnim->GetSize(), 3);
        EXPECT_EQ(pAnim->GetBoundingRect()->right, 16);
        EXPECT_EQ(pAnim->GetBoundingRect()->top, -12);
        EXPECT_EQ(pAnim->GetMoveType(), 0);
        // Colour values are read only with false colour.
        EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[3], r.bFalseColor ? kLargeColours[3] : 0);
        EXPECT_EQ(pAnim->m_g1VidCellBase.m_bPaletteSet, r.bFalseColor);
        EXPECT_EQ(pAnim->m_g2VidCellExtend.m_bPaletteSet, r.bFalseColor);
        EXPECT_EQ(pAnim->m_g1VidCellWeaponBase.m_bPaletteSet, r.bFalseColor);
        // Facing 4 in row 2 of group 1.
        EXPECT_EQ(BodyCell2000(*pAnim), "G1");
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, 18);
        EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellExtend), std::string(r.szPrefix) + "G2E");
        // The base class's answers.
        EXPECT_EQ(pAnim->GetPartPalette(0x00), nullptr);
        EXPECT_EQ(pAnim->GetPartPalette(0x10), nullptr);
        EXPECT_EQ(LargeStr(pAnim->GetPartResRef(0x00)), "");
        SHORT nCycle = 77, nFrame = 77;
        EXPECT_FALSE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
        EXPECT_EQ(nCycle, 77);
        CString sBody("x"), s2, s3, s4;
        EXPECT_FALSE(pAnim->GetCurrentResRefs(sBody, s2, s3, s4));
        EXPECT_EQ(LargeStr(sBody), "x");
        EXPECT_TRUE(CMonsterAnimation2000::IsSupportedId(r.nId));
    }
    for (WORD nId : { 0x2400, 0x2F00, 0xA000 }) {
        EXPECT_FALSE(CMonsterAnimation2000::IsSupportedId(nId)) << nId;
    }
    ErrLogCapture log;
    std::unique_ptr<CMonsterAnimation2000> pNone = Make2000(0x2400, 0);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeCellName(&pNone->m_g1VidCellBase), "");
}

// With "Sprite Mirror" the false-colour kinds turn their palette's shadow entry green, the others
// switch their two base cells' shadows off.
TEST_F(CMonsterAnimation2000Test, SpriteMirrorShadows)
{
    LargeSpriteMirror mirror(TRUE);
    for (WORD nId : { 0x2000, 0x2100, 0x2200, 0x2300 }) {
        SCOPED_TRACE(nId);
        std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(nId, 12);
        const bool bFalseColor = pAnim->m_falseColor;
        const RGBQUAD entry = pAnim->m_charPalette.m_pPalette[1];
        EXPECT_EQ(entry.rgbRed == 0 && entry.rgbGreen == 255 && entry.rgbBlue == 0, bFalseColor);
        EXPECT_EQ(pAnim->m_g1VidCellBase.m_bShadowOn, bFalseColor);
        EXPECT_EQ(pAnim->m_g2VidCellBase.m_bShadowOn, bFalseColor);
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellExtend), "");
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, 2 * 8 + 2);
        EXPECT_TRUE(pAnim->IsMirroring());
    }
}

// The sequence table: group, row, weapon shown and answer, for a kind with the shooting row
// ("MSIR") and one with the second attack ("MOGM", whose shooting is ready and whose attacks take
// row 0 or 2 by the draw).
TEST_F(CMonsterAnimation2000Test, SequencesPickGroupAndRow)
{
    struct Row {
        WORD nId;
        WORD nSequence;
        int nDraw; // the draw of the attack row, -1 none
        const char* szGroup;
        SHORT nRow;
        BOOL bShown;
        WORD nResult;
    };
    const Row aRows[] = {
        { 0x2000, 1, -1, "G1", 4, FALSE, 1 },
        { 0x2000, 2, -1, "G2", 1, TRUE, 2 },
        { 0x2000, 3, -1, "G1", 2, TRUE, 3 },
        { 0x2000, 4, -1, "G1", 3, TRUE, 4 },
        { 0x2000, 5, -1, "G1", 4, FALSE, 5 },
        { 0x2000, 6, -1, "G1", 1, TRUE, 6 },
        { 0x2000, 7, -1, "G1", 2, TRUE, 7 },
        { 0x2000, 8, -1, "G2", 2, TRUE, 8 },
        { 0x2000, 9, -1, "G1", 5, FALSE, 9 },
        { 0x2000, 10, -1, "G1", 0, TRUE, 10 },
        { 0x2000, 11, -1, "G2", 0, TRUE, 0 },
        { 0x2000, 12, -1, "G2", 0, TRUE, 0 },
        { 0x2000, 13, -1, "G2", 0, TRUE, 0 },
        { 0x2000, 14, -1, "G1", 2, TRUE, 7 },
        { 0x2000, 15, -1, "G1", 2, TRUE, 7 },
        { 0x2000, 16, -1, "G1", 4, FALSE, 16 },
        { 0x2000, 17, -1, "G1", 2, TRUE, 7 },
        { 0x2200, 8, -1, "G1", 2, TRUE, 7 },
        { 0x2200, 13, 0, "G2", 2, TRUE, 0 },
        { 0x2200, 13, 1, "G2", 0, TRUE, 0 },
        { 0x2200, 11, 0, "G2", 2, TRUE, 0 },
        { 0x2300, 12, 1, "G2", 0, TRUE, 0 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " seq " + std::to_string(r.nSequence) + " draw "
            + std::to_string(r.nDraw));
        std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(r.nId, 0);
        // "MSIR" holds its bow: the attacks still play row 0.
        pAnim->EquipWeapon(r.nId == 0x2000 ? "BW" : "S1", kLargeColours, 0, kLargeMelee);
        if (r.nDraw >= 0) {
            srand(LargeSeedFor({ { 2, r.nDraw } }));
        }
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(BodyCell2000(*pAnim), r.szGroup);
        EXPECT_EQ(pAnim->m_currentBamSequence, r.nRow);
        EXPECT_EQ(pAnim->m_renderWeapons, r.bShown);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nRow * 8);
    }
}

// Weapons: a code of the kind binds its BAMs, an empty code of the table matches nothing, and
// "MDKN" shows none whatever it holds.
TEST_F(CMonsterAnimation2000Test, Weapons)
{
    LargeSpriteMirror mirror(FALSE);
    struct Row {
        WORD nId;
        const char* szCode;
        const char* szWeaponG2; // "" for no weapon
    };
    const Row aRows[] = {
        { 0x2000, "BW", "MSIRBG2" },
        { 0x2000, "", "" },
        { 0x2000, "S1", "" },
        { 0x2100, "MS", "UVOLMG2" },
        { 0x2200, "S1", "MOGMSG2" },
        { 0x2300, "S1", "" },
        { 0x2300, "BW", "" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " " + r.szCode);
        std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(r.nId, 0);
        pAnim->SetSequence(2); // group 2
        pAnim->EquipWeapon(r.szCode, kLargeColours, 0, kLargeMelee);
        const bool bWeapon = r.szWeaponG2[0] != 0;
        EXPECT_EQ(pAnim->m_currentVidCellWeapon != nullptr, bWeapon);
        if (bWeapon) {
            EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g2VidCellWeaponBase);
            EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellWeaponBase), r.szWeaponG2);
            // The weapon palette takes the colours in either case.
            EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[1], kLargeColours[1]);
        }
    }
}

// The kinds without false colour: ranges do nothing, a plain tint goes on the part's cells until
// the next drawing, other effects act on the whole palette whatever range they name, and a reset
// of any range clears them all.
TEST_F(CMonsterAnimation2000Test, ColoursWithoutFalseColour)
{
    LargeSpriteMirror mirror(FALSE);
    std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(0x2100, 0);
    CVidCell* const aBody[4] = { &pAnim->m_g1VidCellBase, &pAnim->m_g2VidCellBase, &pAnim->m_g1VidCellExtend,
        &pAnim->m_g2VidCellExtend };
    CVidCell* const aWeapon[4] = { &pAnim->m_g1VidCellWeaponBase, &pAnim->m_g2VidCellWeaponBase,
        &pAnim->m_g1VidCellWeaponExtend, &pAnim->m_g2VidCellWeaponExtend };
    {
        ErrLogCapture log;
        pAnim->SetColorRange(0x02, 30);
        pAnim->SetColorRange(0x45, 30);
        pAnim->SetColorRangeAll(30);
        EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[2], 0);
        EXPECT_EQ(log.NewLines(), 0);
    }
    pAnim->SetColorEffect(0, 0x03, RGB(200, 100, 50), 1);
    pAnim->SetColorEffect(0, 0x13, RGB(1, 1, 1), 1); // no weapon yet
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(aBody[i]->GetTintColor(), RGB(200, 100, 50)) << i;
        EXPECT_EQ(aWeapon[i]->GetTintColor(), RGB(255, 255, 255)) << i;
    }
    pAnim->SetColorEffect(1, 0x06, RGB(7, 8, 9), 3);
    EXPECT_NE(aBody[3]->m_pRangeLighten[0], nullptr);
    EXPECT_EQ(aBody[3]->m_pRangeLighten[6], nullptr);
    EXPECT_EQ(aBody[3]->m_nLuminousRanges, 0x01);
    pAnim->ClearColorEffects(0x05);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(aBody[i]->GetTintColor(), RGB(255, 255, 255)) << i;
        EXPECT_EQ(aBody[i]->m_pRangeLighten[0], nullptr) << i;
        EXPECT_EQ(aBody[i]->m_nLuminousRanges, 0) << i;
    }

    pAnim->EquipWeapon("MS", kLargeColours, 0, kLargeMelee);
    EXPECT_FALSE(pAnim->m_g1VidCellWeaponBase.m_bPaletteSet);
    pAnim->SetColorEffectAll(2, RGB(4, 5, 6), 1);
    for (int i = 0; i < 4; i++) {
        EXPECT_NE(aBody[i]->m_pRangeAdd[0], nullptr) << i;
        EXPECT_NE(aWeapon[i]->m_pRangeAdd[0], nullptr) << i;
        EXPECT_EQ(aWeapon[i]->m_nLuminousRanges, 0x01) << i;
    }
    pAnim->SetColorEffectAll(0, RGB(9, 9, 9), 1);
    EXPECT_EQ(aWeapon[2]->GetTintColor(), RGB(9, 9, 9));
    pAnim->ClearColorEffectsAll();
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(aBody[i]->m_pRangeAdd[0], nullptr) << i;
        EXPECT_EQ(aWeapon[i]->m_pRangeAdd[0], nullptr) << i;
        EXPECT_EQ(aWeapon[i]->GetTintColor(), RGB(255, 255, 255)) << i;
        EXPECT_EQ(aWeapon[i]->m_nLuminousRanges, 0) << i;
    }
    ErrLogCapture log;
    pAnim->SetColorEffect(1, 0x45, RGB(1, 2, 3), 1);
    pAnim->ClearColorEffects(0x45);
    EXPECT_EQ(log.NewLines(), 2);
    EXPECT_EQ(aBody[0]->m_pRangeLighten[0], nullptr);
}

// The false-colour kinds set the weapon's ranges and effects only while a weapon is present.
TEST_F(CMonsterAnimation2000Test, FalseColourWeaponRanges)
{
    std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(0x2200, 0);
    pAnim->SetColorRangeAll(20);
    EXPECT_EQ(pAnim->m_charPalette.m_rangeColors[4], 20);
    EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[4], 0);
    pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    pAnim->SetColorRangeAll(21);
    EXPECT_EQ(pAnim->m_weaponPalette.m_rangeColors[4], 21);
    pAnim->SetColorEffect(1, 0x14, RGB(1, 2, 3), 1);
    EXPECT_NE(pAnim->m_g1VidCellWeaponBase.m_pRangeLighten[4], nullptr);
    EXPECT_EQ(pAnim->m_g1VidCellBase.m_pRangeLighten[4], nullptr);
}

// Footsteps: a stem with four variants; "UVOL" by the ground under it, silent on some grounds and
// on a terrain code from outside the table.
TEST_F(CMonsterAnimation2000Test, FootstepsByKindAndTerrain)
{
    struct Row {
        WORD nId;
        SHORT nTerrain;
        std::set<std::string> aNames;
    };
    const Row aRows[] = {
        { 0x2000, 0, { "WAL_24a", "WAL_24b", "WAL_24c", "WAL_24" } },
        { 0x2000, 8, { "WAL_24a", "WAL_24b", "WAL_24c", "WAL_24" } },
        { 0x2200, 5, { "WAL_30a", "WAL_30b", "WAL_30c", "WAL_30" } },
        { 0x2300, 5, { "WAL_30a", "WAL_30b", "WAL_30c", "WAL_30" } },
        { 0x2100, 1, { "WAL_04a", "WAL_04b", "WAL_04c", "WAL_04" } },
        { 0x2100, 15, { "WAL_04a", "WAL_04b", "WAL_04c", "WAL_04" } },
        { 0x2100, 2, { "WAL_MTa", "WAL_MTb", "WAL_MTc", "WAL_MT" } },
        { 0x2100, 9, { "WAL_02a", "WAL_02b", "WAL_02c", "WAL_02" } },
        { 0x2100, 11, { "WAL_01a", "WAL_01b", "WAL_01c", "WAL_01" } },
        { 0x2100, 7, { "WAL_03a", "WAL_03b", "WAL_03c", "WAL_03" } },
        { 0x2100, 0, { "(null)" } },
        { 0x2100, 8, { "(null)" } },
        { 0x2100, 14, { "(null)" } },
        { 0x2100, 16, { "(null)" } },
        { 0x2100, -1, { "(null)" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " terrain " + std::to_string(r.nTerrain));
        std::unique_ptr<CMonsterAnimation2000> pAnim = Make2000(r.nId, 0);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetWalkingSound(r.nTerrain); }), r.aNames);
    }
}
