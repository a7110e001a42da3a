// CMonsterAnimationE000: the id table, the BAMs bound with and without "Sprite Mirror", the
// sequences with their fallbacks, facings, the weapon layer, frames and boxes, colour effects,
// part queries, footsteps, and the layer order of the drawing.
#include "CMonsterAnimationE000.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "CGameArea.h"
#include "COmnara.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "ErrLogCapture.h"
#include "MonsterDrawBed.h"
#include "afx/CSingleLock.h"

using namespace AnimLargeTest;

namespace {

// The suffixes of the body BAMs, in the order of the cells.
const char* const E000_SUFFIXES[]
    = { "A1", "A2", "A3", "A4", "Gu", "Sl", "De", "GH", "Sd", "Sc", "Sp", "Ca", "Tw", "Wk" };
const std::set<std::string> E000_OPTIONAL = { "A2", "A3", "A4", "Sp", "Ca" };

// A name as the resource layer keeps it (upper case).
std::string E000Upper(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::unique_ptr<CMonsterAnimationE000> MakeE000(WORD nId, WORD nFacing = 0)
{
    return std::make_unique<CMonsterAnimationE000>(nId, kLargeColours, nFacing);
}

// The suffix of the body cell drawn now, with "E" for an extension cell ("?" for none).
std::string E000BodyCell(CMonsterAnimationE000& anim)
{
    for (INT s = 0; s < CMonsterAnimationE000::SUFFIX_COUNT; s++) {
        if (anim.m_currentVidCell == anim.BodyBase(s)) {
            return E000_SUFFIXES[s];
        }
        if (anim.m_currentVidCell == anim.BodyExtend(s)) {
            return std::string(E000_SUFFIXES[s]) + "E";
        }
    }
    return "?";
}

// The same for the weapon cell drawn now ("" without a weapon).
std::string E000WeaponCell(CMonsterAnimationE000& anim)
{
    if (anim.m_currentVidCellWeapon == NULL) {
        return "";
    }
    for (INT s = 0; s < CMonsterAnimationE000::SUFFIX_COUNT; s++) {
        if (anim.m_currentVidCellWeapon == anim.WeaponBase(s)) {
            return E000_SUFFIXES[s];
        }
        if (anim.m_currentVidCellWeapon == anim.WeaponExtend(s)) {
            return std::string(E000_SUFFIXES[s]) + "E";
        }
    }
    return "?";
}

// Every body cell, or every weapon cell, base and extension.
std::vector<CVidCell*> E000Cells(CMonsterAnimationE000& anim, bool bWeapon)
{
    std::vector<CVidCell*> aCells;
    for (INT s = 0; s < CMonsterAnimationE000::SUFFIX_COUNT; s++) {
        CVidCell* pBase = bWeapon ? anim.WeaponBase(s) : anim.BodyBase(s);
        if (pBase != NULL) {
            aCells.push_back(pBase);
            aCells.push_back(bWeapon ? anim.WeaponExtend(s) : anim.BodyExtend(s));
        }
    }
    return aCells;
}

// Whether a cell holds a whole-palette effect.
bool E000HasEffect(const CVidCell& cell)
{
    return cell.m_pRangeTint[0] != NULL || cell.m_pRangeLighten[0] != NULL || cell.m_pRangeAdd[0] != NULL;
}

std::string E000RndBase(const CMonsterAnimationE000& anim, int i)
{
    return std::string(anim.m_rndBase[i].m_resBitmap.GetResRef().GetResRefStr());
}

} // namespace

class CMonsterAnimationE000Test : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            // "MOR1" (0xE800) has every body BAM, its sword ("S") every weapon BAM, wider than
            // the body with its centre elsewhere (the box test).
            MonsterBamShape wide;
            wide.nWidth = 30;
            wide.nHeight = 10;
            wide.nCentreX = 20;
            wide.nCentreY = 8;
            for (const char* szSuffix : E000_SUFFIXES) {
                for (const char* szEnd : { "", "E" }) {
                    set.Bam(std::string("MOR1") + szSuffix + szEnd, 8);
                    if (std::string(szSuffix) != "De" && std::string(szSuffix) != "Tw") {
                        set.Bam(std::string("MOR1S") + szSuffix + szEnd, 8, wide);
                    }
                    // "MGO1" (0xE400) lacks the optional BAMs, "MLIZ" (0xE500) only "A3".
                    if (E000_OPTIONAL.count(szSuffix) == 0) {
                        set.Bam(std::string("MGO1") + szSuffix + szEnd, 8);
                    }
                    if (std::string(szSuffix) != "A3") {
                        set.Bam(std::string("MLIZ") + szSuffix + szEnd, 8);
                    }
                }
            }
            for (const char* szBitmap : { "RNDBASE1", "RNDBASE2", "RNDBASE3", "RNDBASE4", "RNDBASE5",
                     "RBF18_1", "RBF18_2", "RBF18_3", "RBF18_4", "RBF18_5", "RBF22_1", "RBF22_2" }) {
                set.PaletteBitmap(szBitmap, 256);
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id table: the kind and variant digits (the low digit only for kind 0x0 variant 0xF) give
// prefix, space, size, falling sound, blood, chunks and infravision; every row has footsteps every
// 8 steps, no false colour, awake forwards and its prefix as the sound table. Ids without a row
// are refused; one built anyway logs once and binds nothing.
TEST_F(CMonsterAnimationE000Test, TheIdTable)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        BYTE nSpace;
        BYTE nSize;
        const char* szFalling;
        BYTE nBlood;
        BYTE nChunks;
        BYTE nInfravision;
        LONG nBoxRight;
    };
    const Row aRows[] = {
        { 0xE010, "MEtn", 4, 7, "FAL_03B", 47, 0, 1, 48 },
        { 0xE01F, "MEtn", 4, 7, "FAL_03B", 47, 0, 1, 48 },
        { 0xE020, "MTan", 4, 7, "FAL_03B", 47, 0, 1, 48 },
        { 0xE092, "MTan", 4, 3, "FAL_02B", 47, 0, 1, 16 },
        { 0xE0F1, "MGLA", 9, 3, "FAL_02B", 47, 0, 1, 16 },
        { 0xE0F2, "MWAV", 9, 3, "FAL_02B", 47, 0, 1, 16 },
        { 0xE080, "MMum", 4, 3, "FAL_02B", 37, 0, 0, 16 },
        { 0xE230, "MBrh", 10, 7, "FAL_01B", 47, 255, 1, 48 },
        { 0xE200, "MBet", 6, 3, "FAL_01B", 47, 255, 1, 16 },
        { 0xE32C, "MGh3", 6, 3, "FAL_02B", 66, 0, 0, 16 },
        { 0xE800, "MOr1", 6, 3, "FAL_02B", 47, 0, 1, 16 },
        { 0xEE10, "MZo3", 6, 3, "FAL_02B", 47, 0, 1, 16 },
        { 0xEF7A, "MWWe", 6, 3, "FAL_02B", 56, 0, 1, 16 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        EXPECT_TRUE(CMonsterAnimationE000::IsSupportedId(r.nId));
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(r.nId);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(LargeStr(pAnim->CAnimationBase::m_resRef.GetResRefStr()), E000Upper(r.szPrefix));
        EXPECT_EQ(pAnim->GetPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetSize(), r.nSize);
        EXPECT_STREQ(pAnim->GetFallingSound(), r.szFalling);
        EXPECT_EQ(pAnim->GetColorBlood(), r.nBlood);
        EXPECT_EQ(pAnim->GetColorChunks(), r.nChunks);
        EXPECT_EQ(pAnim->DetectedByInfravision(), r.nInfravision);
        const RECT& box = *pAnim->GetBoundingRect();
        EXPECT_EQ(box.left, -r.nBoxRight);
        EXPECT_EQ(box.top, -r.nBoxRight * 3 / 4);
        EXPECT_EQ(box.right, r.nBoxRight);
        EXPECT_EQ(box.bottom, r.nBoxRight * 3 / 4);
        EXPECT_EQ(pAnim->GetWalkingSoundFreq(), 8u);
        EXPECT_FALSE(pAnim->IsFalseColor());
        EXPECT_EQ(pAnim->GetAwakeInReverse(), 0);
        EXPECT_EQ(pAnim->GetCastingOffset(), 4);
        EXPECT_EQ(pAnim->m_currentVidCellBase, &pAnim->m_scVidCellBase);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_extendDirectionTest, 9);
    }

    for (WORD nId : { 0xE030, 0xE0F3, 0xE0FF, 0xE100, 0xE1F5, 0xE240, 0xE330, 0xE440, 0xE530, 0xE620, 0xE730,
             0xE850, 0xE920, 0xEA30, 0xEB30, 0xEC30, 0xED30, 0xEE20, 0xD000, 0x0800 }) {
        EXPECT_FALSE(CMonsterAnimationE000::IsSupportedId(nId)) << std::hex << nId;
    }

    // Every id of the family against the number of variants of each kind.
    const int aVariants[16] = { 0, 0, 4, 3, 4, 3, 2, 3, 5, 2, 3, 3, 3, 3, 2, 16 };
    for (int nId = 0xE000; nId <= 0xEFFF; nId++) {
        const int nKind = (nId >> 8) & 0xF;
        const int nVariant = (nId >> 4) & 0xF;
        bool bRow = nVariant < aVariants[nKind];
        if (nKind == 0) {
            bRow = nVariant != 0x3 && (nVariant != 0xF || (nId & 0xF) <= 2);
        }
        EXPECT_EQ(bool(CMonsterAnimationE000::IsSupportedId(static_cast<WORD>(nId))), bRow)
            << std::hex << nId;
    }

    // Built anyway for an id without a row: one line, nothing bound, no weapon, no footsteps.
    ErrLogCapture log;
    std::unique_ptr<CMonsterAnimationE000> pNone = MakeE000(0xE0F3, 4);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeStr(pNone->m_resRef), "");
    for (CVidCell* pCell : E000Cells(*pNone, false)) {
        EXPECT_EQ(LargeCellName(pCell), "");
    }
    pNone->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    EXPECT_EQ(pNone->m_currentVidCellWeapon, nullptr);
    EXPECT_EQ(LargeCellName(&pNone->m_a1VidCellWeaponBase), "");
    EXPECT_EQ(pNone->SetSequence(10), 10);
    log.Mark();
    char* szStep = pNone->GetWalkingSound(0);
    EXPECT_STREQ(szStep, "");
    EXPECT_EQ(log.NewLines(), 1);
}

// Some kinds replace random-base images by their own bitmaps (requested, the others kept).
TEST_F(CMonsterAnimationE000Test, RandomBaseImagesOfTheKind)
{
    struct Row {
        WORD nId;
        std::vector<std::string> aNames;
    };
    const Row aRows[] = {
        { 0xE410, { "RBF18_1", "RBF18_2", "RBF18_3", "RBF18_4", "RBF18_5" } },
        { 0xE810, { "RBF22_1", "RBF22_2", "RNDBASE3", "RNDBASE4", "RNDBASE5" } },
        { 0xE830, { "RBF22_1", "RBF22_2", "RNDBASE3", "RNDBASE4", "RNDBASE5" } },
        { 0xE800, { "RNDBASE1", "RNDBASE2", "RNDBASE3", "RNDBASE4", "RNDBASE5" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(r.nId);
        for (int i = 0; i < CAnimationBase::RNDBASE_COUNT; i++) {
            EXPECT_EQ(E000RndBase(*pAnim, i), r.aNames[i]) << i;
            EXPECT_NE(pAnim->m_rndBase[i].m_resBitmap.GetRes(), nullptr) << i;
        }
    }
}

// "Sprite Mirror" off binds and requests 28 body BAMs, on only the 14 base BAMs without shadows;
// missing optional BAMs are looked up silently, other missing ones logged once each.
TEST_F(CMonsterAnimationE000Test, BodyBamsAndTheirLookUps)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        ErrLogCapture log;
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 12);
        EXPECT_EQ(log.NewLines(), 0);
        int nRequested = 0;
        for (INT s = 0; s < CMonsterAnimationE000::SUFFIX_COUNT; s++) {
            const std::string sName = E000Upper(std::string("MOR1") + E000_SUFFIXES[s]);
            EXPECT_EQ(LargeCellName(pAnim->BodyBase(s)), sName);
            EXPECT_EQ(LargeCellName(pAnim->BodyExtend(s)), bMirror ? "" : sName + "E");
            nRequested += LargeRequested(*pAnim->BodyBase(s)) + LargeRequested(*pAnim->BodyExtend(s));
            EXPECT_EQ(pAnim->BodyBase(s)->m_bShadowOn, !bMirror);
            EXPECT_TRUE(pAnim->BodyExtend(s)->m_bShadowOn);
            if (pAnim->WeaponBase(s) != NULL) {
                EXPECT_EQ(pAnim->WeaponBase(s)->m_bShadowOn, !bMirror);
                EXPECT_EQ(LargeCellName(pAnim->WeaponBase(s)), "");
            }
        }
        EXPECT_EQ(nRequested, bMirror ? 14 : 28);
        EXPECT_EQ(pAnim->m_currentVidCellExtend, &pAnim->m_scVidCellExtend);
        EXPECT_EQ(E000BodyCell(*pAnim), bMirror ? "Sc" : "ScE");
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, bMirror ? 2 : 6);
        EXPECT_EQ(pAnim->IsMirroring(), bMirror);

        // "MGO1" has none of the optional BAMs: not a line. "MNO1" has no BAM at all: a line for
        // each of the nine others (and their extensions).
        log.Mark();
        std::unique_ptr<CMonsterAnimationE000> pNoOptional = MakeE000(0xE400, 0);
        EXPECT_EQ(log.NewLines(), 0);
        EXPECT_EQ(LargeCellName(&pNoOptional->m_caVidCellBase), "");
        EXPECT_EQ(LargeCellName(&pNoOptional->m_a1VidCellBase), "MGO1A1");
        std::unique_ptr<CMonsterAnimationE000> pNothing = MakeE000(0xE700, 0);
        EXPECT_EQ(log.NewLines(), bMirror ? 9 : 18);
        EXPECT_EQ(log.NewText().find("MNO1A2"), std::string::npos);
        EXPECT_NE(log.NewText().find("MNO1SC"), std::string::npos);
    }
}

// Every abstract sequence: the body pair, the weapon pair, whether the weapon shows, the answer;
// optional BAMs that did not load fall back; 0 and 17 act as ready.
TEST_F(CMonsterAnimationE000Test, SequencesPickThePairAndTheAnswer)
{
    struct Row {
        WORD nId;
        WORD nSequence;
        const char* szBody;
        const char* szWeapon; // with the sword equipped ("MOR1" only); "" without one
        BOOL bShown;
        WORD nResult;
    };
    const Row aRows[] = {
        { 0xE800, 1, "Gu", "Gu", TRUE, 1 },
        { 0xE800, 2, "Ca", "Ca", TRUE, 2 },
        { 0xE800, 3, "Sp", "Sp", TRUE, 3 },
        { 0xE800, 4, "GH", "GH", TRUE, 4 },
        { 0xE800, 5, "De", "Sc", FALSE, 5 }, // the weapon keeps the pair it had, hidden
        { 0xE800, 6, "Sd", "Sd", TRUE, 6 },
        { 0xE800, 7, "Sc", "Sc", TRUE, 7 },
        { 0xE800, 8, "A4", "A4", TRUE, 8 },
        { 0xE800, 9, "Tw", "Sc", FALSE, 9 },
        { 0xE800, 10, "Wk", "Wk", TRUE, 10 },
        { 0xE800, 11, "A1", "A1", TRUE, 0 },
        { 0xE800, 12, "A2", "A2", TRUE, 0 },
        { 0xE800, 13, "A3", "A3", TRUE, 0 },
        { 0xE800, 14, "Sc", "Sc", TRUE, 7 },
        { 0xE800, 15, "Sc", "Sc", TRUE, 7 },
        { 0xE800, 16, "Sl", "Sl", TRUE, 16 },
        { 0xE800, 0, "Sc", "Sc", TRUE, 7 },
        { 0xE800, 17, "Sc", "Sc", TRUE, 7 },
        { 0xE400, 2, "Sc", "", TRUE, 7 },
        { 0xE400, 3, "Sc", "", TRUE, 7 },
        { 0xE400, 8, "Sc", "", TRUE, 7 },
        { 0xE400, 12, "A1", "", TRUE, 0 },
        { 0xE400, 13, "A1", "", TRUE, 0 },
        { 0xE400, 5, "De", "", FALSE, 5 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " sequence " + std::to_string(r.nSequence));
        LargeSpriteMirror mirror(FALSE);
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(r.nId, 2);
        pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
        pAnim->IncrementFrame();
        ErrLogCapture log;
        EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(log.NewLines(), (r.nSequence >= 1 && r.nSequence <= 16) ? 0 : 1);
        EXPECT_EQ(E000BodyCell(*pAnim), r.szBody);
        EXPECT_EQ(E000WeaponCell(*pAnim), r.szWeapon);
        EXPECT_EQ(pAnim->m_renderWeapons, r.bShown);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, 1);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
        if (pAnim->m_currentVidCellWeapon != NULL) {
            EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, 1);
            // A hidden weapon is not restarted.
            EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, r.bShown ? 0 : 1);
        }
    }

    // "MLIZ" has "A2" but not "A3": the jab takes "A2" when the draw (2 r) >> 15 is 0, else "A1",
    // about half of the calls each; the backslash always "A2".
    std::unique_ptr<CMonsterAnimationE000> pLizard = MakeE000(0xE500, 0);
    for (int nDraw : { 0, 1 }) {
        srand(LargeSeedFor({ { 2, nDraw } }));
        EXPECT_EQ(pLizard->SetSequence(13), 0);
        EXPECT_EQ(E000BodyCell(*pLizard), nDraw == 0 ? "A2" : "A1");
    }
    srand(11);
    int nA2 = 0;
    for (int i = 0; i < 200; i++) {
        pLizard->SetSequence(13);
        nA2 += E000BodyCell(*pLizard) == "A2";
    }
    EXPECT_GT(nA2, 70);
    EXPECT_LT(nA2, 130);
    EXPECT_EQ(pLizard->SetSequence(12), 0);
    EXPECT_EQ(E000BodyCell(*pLizard), "A2");
}

// The cell and BAM sequence of a facing, body and weapon alike, with and without "Sprite Mirror";
// a facing from data above 15 is logged and reduced; the frame index stays on a turn.
TEST_F(CMonsterAnimationE000Test, FacingsPickCellAndColumn)
{
    struct Row {
        SHORT nFacing;
        BOOL bMirror;
        const char* szCell;
        WORD nColumn;
        BOOL bMirrored;
    };
    const Row aRows[] = {
        { 0, FALSE, "Wk", 0, FALSE },
        { 4, TRUE, "Wk", 2, FALSE },
        { 9, FALSE, "Wk", 4, FALSE },
        { 9, TRUE, "Wk", 4, FALSE },
        { 10, FALSE, "WkE", 5, FALSE },
        { 10, TRUE, "Wk", 3, TRUE },
        { 11, TRUE, "Wk", 3, TRUE },
        { 12, FALSE, "WkE", 6, FALSE },
        { 12, TRUE, "Wk", 2, TRUE },
        { 14, TRUE, "Wk", 1, TRUE },
        { 15, TRUE, "Wk", 1, TRUE },
        { 15, FALSE, "WkE", 7, FALSE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nFacing) + (r.bMirror ? " mirror" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 0);
        pAnim->SetSequence(10);
        pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
        pAnim->ChangeDirection(r.nFacing);
        EXPECT_EQ(E000BodyCell(*pAnim), r.szCell);
        EXPECT_EQ(E000WeaponCell(*pAnim), r.szCell);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nColumn);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, r.nColumn);
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirrored);
        // The bounds run from the right edge when mirrored.
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 6, 14 }, 5, 12, 16);
        EXPECT_EQ(rBounds.left, r.bMirrored ? 100 - (12 - 6) : 100 - 6);
        EXPECT_EQ(rBounds.top, 200 - 14 + 5);
        EXPECT_EQ(rBounds.right, rBounds.left + 12);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 16);
    }

    LargeSpriteMirror mirror(FALSE);
    std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 0);
    pAnim->IncrementFrame();
    pAnim->ChangeDirection(12); // the extension cell has its own frame index
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 0);
    pAnim->ChangeDirection(0);
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 1);
    ErrLogCapture log;
    pAnim->ChangeDirection(17);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(pAnim->m_currentBamDirection, 1);
}

// The weapon layer: the probe "A1" decides (silently) whether the kind has the weapon; the
// twelve pairs are named from the code's first letter; the current pair follows the body's (the
// walking pair while the body dies); taking the weapon off gives the requests back and keeps the
// names, so the same code again binds nothing new.
TEST_F(CMonsterAnimationE000Test, TheWeaponLayer)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 3);

        ErrLogCapture log;
        pAnim->EquipWeapon("ZZ", kLargeColours, 0x80, kLargeMelee);
        EXPECT_EQ(log.NewLines(), 0);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_currentVidCellWeaponBase, nullptr);
        EXPECT_FALSE(pAnim->m_weaponInFront);

        pAnim->SetSequence(4);
        pAnim->IncrementFrame();
        pAnim->EquipWeapon("SS", kLargeColours, 0x80, kLargeMelee);
        EXPECT_EQ(log.NewLines(), 0);
        for (INT s = 0; s < CMonsterAnimationE000::SUFFIX_COUNT; s++) {
            if (pAnim->WeaponBase(s) == NULL) {
                continue;
            }
            const std::string sName = E000Upper(std::string("MOR1S") + E000_SUFFIXES[s]);
            EXPECT_EQ(LargeCellName(pAnim->WeaponBase(s)), sName);
            EXPECT_TRUE(LargeRequested(*pAnim->WeaponBase(s)));
            EXPECT_EQ(LargeCellName(pAnim->WeaponExtend(s)), bMirror ? "" : sName + "E");
        }
        EXPECT_EQ(E000WeaponCell(*pAnim), "GH");
        EXPECT_EQ(pAnim->m_currentVidCellWeaponExtend, bMirror ? nullptr : &pAnim->m_ghVidCellWeaponExtend);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, 1);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentFrame, 1);
        EXPECT_TRUE(pAnim->m_weaponInFront);
        CString sBody, sWeapon, s3("x"), s4("x");
        EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, sWeapon, s3, s4));
        EXPECT_EQ(LargeStr(sBody), "MOR1GH");
        EXPECT_EQ(LargeStr(sWeapon), "MOR1SGH");
        EXPECT_EQ(LargeStr(s3) + LargeStr(s4), "");

        // Off: no weapon, the requests given back, the names kept.
        pAnim->EquipWeapon("", kLargeColours, 0, kLargeUnequip);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, nullptr);
        EXPECT_EQ(pAnim->m_currentVidCellWeaponBase, nullptr);
        EXPECT_FALSE(pAnim->m_weaponInFront);
        for (CVidCell* pCell : E000Cells(*pAnim, true)) {
            EXPECT_FALSE(LargeRequested(*pCell));
        }
        EXPECT_EQ(LargeCellName(&pAnim->m_wkVidCellWeaponBase), "MOR1SWK");
        EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, sWeapon, s3, s4));
        EXPECT_EQ(LargeStr(sWeapon), "");

        // The same code again while dying: the same names, no new request; the walking pair,
        // present but hidden until the next sequence.
        pAnim->SetSequence(5);
        pAnim->EquipWeapon("SS", kLargeColours, 0, kLargeMelee);
        EXPECT_EQ(LargeCellName(&pAnim->m_wkVidCellWeaponBase), "MOR1SWK");
        for (CVidCell* pCell : E000Cells(*pAnim, true)) {
            EXPECT_FALSE(LargeRequested(*pCell));
        }
        EXPECT_EQ(E000WeaponCell(*pAnim), "Wk");
        EXPECT_FALSE(pAnim->m_renderWeapons);
        pAnim->SetSequence(7);
        EXPECT_TRUE(pAnim->m_renderWeapons);
        EXPECT_EQ(E000WeaponCell(*pAnim), "Sc");
    }
}

// Frames: body and present weapon step together (a hidden one too); one step back from 0 leaves
// the 16-bit index at 65535, not the beginning; the box holds the body and a shown weapon.
TEST_F(CMonsterAnimationE000Test, FramesAndBoxes)
{
    LargeSpriteMirror mirror(TRUE);
    std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 2);
    pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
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

    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    pAnim->DecrementFrame();
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCell->m_nCurrentFrame), 65535);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCellWeapon->m_nCurrentFrame), 65535);
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());

    // Dying: the box is the body's alone; the hidden weapon still steps.
    pAnim->SetSequence(5);
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(centre.x, 6);
    EXPECT_EQ(rBox.right, 12);
    pAnim->IncrementFrame();
    pAnim->IncrementFrame();
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
    EXPECT_EQ(static_cast<WORD>(pAnim->m_currentVidCellWeapon->m_nCurrentFrame), 1);
    EXPECT_TRUE(pAnim->IsEndOfSequence());
    EXPECT_TRUE(pAnim->IsFrameInSequence());
    pAnim->IncrementFrame();
    EXPECT_FALSE(pAnim->IsFrameInSequence());
    SHORT nCycle = -1, nFrame = -1;
    EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
    EXPECT_EQ(nCycle, 1);
    EXPECT_EQ(nFrame, 3);
}

// Colour effects act on whole palettes: a range byte's low nibble is not read, so (2, 0x13) acts
// on every weapon cell as (2, 0x10) does, and only while a weapon is present; resets clear tint,
// effects and suppressions; ranges change nothing; part queries; values from data are logged.
TEST_F(CMonsterAnimationE000Test, ColourEffectsAndPartQueries)
{
    LargeSpriteMirror mirror(FALSE);
    std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(0xE800, 0);
    pAnim->SetColorEffect(2, 0x13, RGB(1, 2, 3), 1);
    for (CVidCell* pCell : E000Cells(*pAnim, true)) {
        EXPECT_FALSE(E000HasEffect(*pCell));
    }

    pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    for (BYTE nRange : { 0x13, 0x10 }) {
        SCOPED_TRACE(nRange);
        pAnim->ClearColorEffectsAll();
        pAnim->SetColorEffect(2, nRange, RGB(1, 2, 3), 1);
        for (CVidCell* pCell : E000Cells(*pAnim, true)) {
            EXPECT_TRUE(E000HasEffect(*pCell));
            EXPECT_EQ(pCell->m_nLuminousRanges, 0x01);
        }
        for (CVidCell* pCell : E000Cells(*pAnim, false)) {
            EXPECT_FALSE(E000HasEffect(*pCell));
        }
    }
    pAnim->SetColorEffect(0, 0x05, RGB(10, 20, 30), 1);
    for (CVidCell* pCell : E000Cells(*pAnim, false)) {
        EXPECT_EQ(pCell->GetTintColor(), RGB(10, 20, 30));
        EXPECT_FALSE(E000HasEffect(*pCell));
    }
    // Equipping clears the weapon layer's effects.
    pAnim->EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    EXPECT_FALSE(E000HasEffect(pAnim->m_a1VidCellWeaponExtend));
    EXPECT_EQ(pAnim->m_a1VidCellWeaponExtend.m_nLuminousRanges, 0);
    pAnim->SetColorEffectAll(1, RGB(5, 5, 5), 2);
    EXPECT_TRUE(E000HasEffect(pAnim->m_wkVidCellExtend));
    EXPECT_TRUE(E000HasEffect(pAnim->m_wkVidCellWeaponExtend));
    pAnim->ClearColorEffects(0x04);
    for (CVidCell* pCell : E000Cells(*pAnim, false)) {
        EXPECT_EQ(pCell->GetTintColor(), RGB(255, 255, 255));
        EXPECT_FALSE(E000HasEffect(*pCell));
        EXPECT_EQ(pCell->m_nLuminousRanges, 0);
    }
    EXPECT_TRUE(E000HasEffect(pAnim->m_wkVidCellWeaponExtend));
    pAnim->SetColorEffect(2, 0x20, RGB(1, 2, 3), 1);
    pAnim->SetColorEffect(2, 0x30, RGB(1, 2, 3), 1);
    pAnim->ClearColorEffects(0x30);
    EXPECT_TRUE(E000HasEffect(pAnim->m_wkVidCellWeaponExtend));

    // Ranges do nothing: the cells keep their BAMs' own colours.
    pAnim->SetColorRange(0x02, 30);
    pAnim->SetColorRangeAll(71);
    for (CVidCell* pCell : E000Cells(*pAnim, false)) {
        EXPECT_FALSE(pCell->m_bPaletteSet);
    }

    struct Row {
        BYTE nPart;
        const char* szName;
        int nLogLines;
    };
    const Row aRows[] = {
        { 0x00, "MOr1", 0 },
        { 0x10, "", 0 },
        { 0x20, "", 0 },
        { 0x30, "", 0 },
        { 0x01, "", 1 },
        { 0x45, "", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        ErrLogCapture log;
        EXPECT_EQ(pAnim->GetPartPalette(r.nPart), nullptr);
        EXPECT_EQ(LargeStr(pAnim->GetPartResRef(r.nPart)), r.szName);
        EXPECT_EQ(log.NewLines(), 2 * r.nLogLines);
    }
    ErrLogCapture log;
    pAnim->SetColorEffect(0, 0x45, RGB(1, 2, 3), 1);
    pAnim->ClearColorEffects(0x45);
    pAnim->SetColorEffect(5, 0x00, RGB(1, 2, 3), 1);
    pAnim->SetColorEffectAll(3, RGB(1, 2, 3), 1);
    EXPECT_EQ(log.NewLines(), 5);
    EXPECT_TRUE(E000HasEffect(pAnim->m_wkVidCellWeaponExtend));
}

// Footsteps: the kind's stem with a variant letter, the last variant the bare stem; the kind 0xF
// has none (the empty name, logged).
TEST_F(CMonsterAnimationE000Test, Footsteps)
{
    struct Row {
        WORD nId;
        std::set<std::string> aNames;
    };
    const Row aRows[] = {
        { 0xE410, { "WAL_26a", "WAL_26" } },
        { 0xE800, { "WAL_09a", "WAL_09b", "WAL_09c", "WAL_09" } },
        { 0xE0F2, { "WAL_09a", "WAL_09b", "WAL_09c", "WAL_09" } },
        { 0xEF00, { "" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimationE000> pAnim = MakeE000(r.nId);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetWalkingSound(3); }), r.aNames);
    }
    std::unique_ptr<CMonsterAnimationE000> pKindF = MakeE000(0xEF00);
    ErrLogCapture log;
    EXPECT_STREQ(pKindF->GetWalkingSound(0), "");
    EXPECT_EQ(log.NewLines(), 1);
}

// ---- drawing ------------------------------------------------------------------------------------

// The layer order: body and weapon frames cover the same pixels, so the colour of a pixel tells
// which one lies on top. Dying hides the weapon; the light darkens the tints for the draw only.
class CMonsterAnimationE000DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            for (const char* szName :
                { "MOR1Wk", "MOR1WkE", "MOR1De", "MOR1DeE", "MOR1SA1", "MOR1SWk", "MOR1SWkE" }) {
                set.Bam(szName, 8);
            }
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    // Draws the monster at (100, 100) in the light and reads the middle of its top row.
    uint32_t DrawTop(CMonsterAnimationE000& anim, COLORREF rgbLight = RGB(255, 255, 255))
    {
        const CPoint pt(100, 100);
        m_bed.m_pFx->FillBackSurface(7);
        COmnara& view = m_bed.m_pArea->m_cOmnara;
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip = { pt.x - 100, pt.y - 100, pt.x + 100, pt.y + 100 };
        {
            CSingleLock lock(&m_bed.m_pArea->m_critSect, TRUE);
            anim.Render(&view, m_bed.m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, rgbLight, rClip,
                0, FALSE, 0, 0);
        }
        return m_bed.Pixel(CPoint(pt.x, pt.y - 14));
    }

    MonsterDrawBed m_bed;
};

TEST_F(CMonsterAnimationE000DrawTest, TheWeaponLiesInFrontOrBehindByFacing)
{
    struct Row {
        SHORT nFacing;
        BOOL bMirror;
        BOOL bInFront;
        bool bWeaponOnTop;
    };
    const Row aRows[] = {
        { 0, FALSE, FALSE, true }, // 0 to 2: the weapon last
        { 0, FALSE, TRUE, true }, { 2, TRUE, FALSE, true },
        { 4, FALSE, FALSE, false }, // 3 to 7: behind unless held in front
        { 4, FALSE, TRUE, true }, { 7, TRUE, FALSE, false },
        { 8, FALSE, FALSE, false }, // 8: the weapon first
        { 8, TRUE, TRUE, false }, { 9, FALSE, FALSE, true }, // 9 to 15: in front unless held in front
        { 12, FALSE, FALSE, true }, { 12, FALSE, TRUE, false },
        { 12, TRUE, FALSE, false }, // mirrored: drawn as 4
        { 12, TRUE, TRUE, true }, { 10, TRUE, FALSE, false }, // mirrored: drawn as 6
        { 15, TRUE, FALSE, true }, // mirrored: drawn as 1
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(
            std::to_string(r.nFacing) + (r.bMirror ? " mirrored" : "") + (r.bInFront ? " in front" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        CMonsterAnimationE000 bare(0xE800, kLargeColours, r.nFacing);
        bare.SetSequence(10);
        const uint32_t nBody = DrawTop(bare);

        CMonsterAnimationE000 armed(0xE800, kLargeColours, r.nFacing);
        armed.EquipWeapon("S1", kLargeColours, r.bInFront ? 0x80 : 0, kLargeMelee);
        armed.SetSequence(10);
        EXPECT_EQ(DrawTop(armed) != nBody, r.bWeaponOnTop);

        // Dying hides the weapon: the body alone shows.
        armed.SetSequence(5);
        bare.SetSequence(5);
        EXPECT_EQ(DrawTop(armed), DrawTop(bare));
    }
}

TEST_F(CMonsterAnimationE000DrawTest, TheLightDarkensTheTintsForTheDrawOnly)
{
    LargeSpriteMirror mirror(FALSE);
    CMonsterAnimationE000 anim(0xE800, kLargeColours, 0);
    anim.EquipWeapon("S1", kLargeColours, 0, kLargeMelee);
    anim.SetSequence(10);
    const uint32_t nWhite = DrawTop(anim);
    const uint32_t nLit = DrawTop(anim, RGB(128, 128, 128));
    EXPECT_NE(nLit, nWhite);
    EXPECT_EQ(anim.m_currentVidCell->GetTintColor(), RGB(255, 255, 255));
    EXPECT_EQ(anim.m_currentVidCellWeapon->GetTintColor(), RGB(255, 255, 255));
    // The weapon's own tint of 128 under white light draws as white under a light of 128.
    anim.SetColorEffect(0, 0x10, RGB(128, 128, 128), 1);
    EXPECT_EQ(DrawTop(anim), nLit);
    EXPECT_EQ(anim.m_currentVidCellWeapon->GetTintColor(), RGB(128, 128, 128));

    // Missing images draw nothing and stop nothing.
    CMonsterAnimationE000 missing(0xE900, kLargeColours, 0);
    m_bed.Draw(missing, CPoint(100, 100), FALSE);
    const uint32_t nGround = m_bed.Pixel(CPoint(100, 86));
    EXPECT_EQ(DrawTop(missing), nGround);
}
