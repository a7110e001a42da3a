// CMonsterAnimation1000A: the id table, the cells bound with and without "Sprite Mirror", the
// sequence and direction tables, the four parts' box, frames, colours, sounds and drawing.
#include "CMonsterAnimation1000A.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "ErrLogCapture.h"
#include "MonsterDrawBed.h"

using namespace AnimLargeTest;

namespace {

// Part shapes: each part of a group a different size and centre, so the box shows the maxima.
MonsterBamShape A1_PartShape(int nPart)
{
    MonsterBamShape shape;
    shape.nWidth = static_cast<WORD>(10 + 4 * nPart);
    shape.nHeight = static_cast<WORD>(30 - 2 * nPart);
    shape.nCentreX = static_cast<SHORT>(3 * nPart);
    shape.nCentreY = static_cast<SHORT>(20 - nPart);
    return shape;
}

std::unique_ptr<CMonsterAnimation1000A> A1_Make1000A(WORD nId, WORD nFacing = 0)
{
    return std::make_unique<CMonsterAnimation1000A>(nId, kLargeColours, nFacing);
}

// The cells drawn now, as "G2" or "G2E" (group and base or extend), "?" for none of them.
std::string A1_CurrentCells(const CMonsterAnimation1000A& anim)
{
    for (int nGroup = 1; nGroup <= 3; nGroup++) {
        const int nOffset = (nGroup - 1) * anim.m_nParts;
        if (anim.m_currentVidCell == anim.m_g1VidCellBase + nOffset) {
            return "G" + std::to_string(nGroup);
        }
        if (anim.m_g1VidCellExtend != nullptr && anim.m_currentVidCell == anim.m_g1VidCellExtend + nOffset) {
            return "G" + std::to_string(nGroup) + "E";
        }
    }
    return "?";
}

// The names of the cells of an array (3 groups of 4 parts), "" for unbound ones.
std::vector<std::string> A1_CellNames(const CVidCell* pFirst)
{
    std::vector<std::string> aNames;
    for (int i = 0; pFirst != nullptr && i < 12; i++) {
        aNames.push_back(LargeCellName(&pFirst[i]));
    }
    return aNames;
}

std::vector<std::string> A1_ExpectedNames(const std::string& sPrefix, const std::string& sSuffix)
{
    std::vector<std::string> aNames;
    for (int nGroup = 1; nGroup <= 3; nGroup++) {
        for (int nPart = 1; nPart <= 4; nPart++) {
            aNames.push_back(sPrefix + "G" + std::to_string(nGroup) + std::to_string(nPart) + sSuffix);
        }
    }
    return aNames;
}

} // namespace

class CMonsterAnimation1000ATest : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            for (const char* szPrefix : { "MWYV", "MTAN" }) {
                for (int nGroup = 1; nGroup <= 3; nGroup++) {
                    for (int nPart = 1; nPart <= 4; nPart++) {
                        const std::string sName
                            = std::string(szPrefix) + "G" + std::to_string(nGroup) + std::to_string(nPart);
                        set.Bam(sName, 80, A1_PartShape(nPart));
                        if (std::string(szPrefix) == "MTAN") {
                            set.Bam(sName + "E", 80, A1_PartShape(nPart));
                        }
                    }
                }
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The second digit picks the monster (the low byte is not read): prefix, cells bound with and
// without "Sprite Mirror", shadows, move type and the settings both rows share.
TEST_F(CMonsterAnimation1000ATest, TheIdTableBindsTheCellsOfTheKind)
{
    struct Row {
        WORD nId;
        BOOL bMirror;
        const char* szPrefix;
        bool bExtendCells;
        bool bShadows;
        int nMoveType;
        BOOL bCastInG3;
    };
    const Row aRows[] = {
        { 0x1000, FALSE, "MWYV", false, false, 1, FALSE },
        { 0x10FF, FALSE, "MWYV", false, false, 1, FALSE },
        { 0x1000, TRUE, "MWYV", false, false, 1, FALSE },
        { 0x1100, FALSE, "MTAN", true, true, 0, TRUE },
        { 0x11A7, FALSE, "MTAN", true, true, 0, TRUE },
        { 0x1100, TRUE, "MTAN", false, true, 0, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId << (r.bMirror ? " mirrored" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        auto pAnim = A1_Make1000A(r.nId);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szPrefix);
        EXPECT_EQ(pAnim->m_nParts, 4);
        EXPECT_EQ(A1_CellNames(pAnim->m_g1VidCellBase), A1_ExpectedNames(r.szPrefix, ""));
        EXPECT_EQ(pAnim->ExtendInUse(), r.bExtendCells);
        EXPECT_EQ(A1_CellNames(pAnim->m_g1VidCellExtend),
            r.bExtendCells ? A1_ExpectedNames(r.szPrefix, "E") : std::vector<std::string>());
        for (int i = 0; i < 12; i++) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(LargeRequested(pAnim->m_g1VidCellBase[i]));
            EXPECT_EQ(bool(pAnim->m_g1VidCellBase[i].m_bShadowOn), r.bShadows);
            EXPECT_FALSE(pAnim->m_g1VidCellBase[i].m_bDoubleSize);
            if (r.bExtendCells) {
                EXPECT_TRUE(LargeRequested(pAnim->m_g1VidCellExtend[i]));
            }
        }
        EXPECT_EQ(pAnim->m_g2VidCellBase, pAnim->m_g1VidCellBase + 4);
        EXPECT_EQ(pAnim->m_g3VidCellBase, pAnim->m_g1VidCellBase + 8);
        EXPECT_EQ(pAnim->GetMoveType(), r.nMoveType);
        EXPECT_EQ(pAnim->m_bCastInG3, r.bCastInG3);
        EXPECT_EQ(pAnim->GetPersonalSpace(), 8);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), 8);
        EXPECT_EQ(pAnim->GetSize(), 5);
        const RECT& box = *pAnim->GetBoundingRect();
        EXPECT_EQ(box.left, -32);
        EXPECT_EQ(box.top, -24);
        EXPECT_EQ(box.right, 32);
        EXPECT_EQ(box.bottom, 24);
        EXPECT_EQ(pAnim->GetWalkingSoundFreq(), 8u);
        EXPECT_STREQ(pAnim->GetFallingSound(), "FAL_03B");
        EXPECT_EQ(pAnim->GetColorChunks(), 255);
        EXPECT_FALSE(pAnim->IsFalseColor());
        EXPECT_EQ(pAnim->m_currentBamSequence, 1);
        EXPECT_EQ(A1_CurrentCells(*pAnim), "G1");
        RECT rMax = {};
        POINT maxCentre = {};
        pAnim->GetNominalCenter(rMax, maxCentre, 40);
        EXPECT_EQ(rMax.left, 0);
        EXPECT_EQ(rMax.top, 0);
        EXPECT_EQ(rMax.right, 512);
        EXPECT_EQ(rMax.bottom, 512);
        EXPECT_EQ(maxCentre.x, 256);
        EXPECT_EQ(maxCentre.y, 256);
    }
    EXPECT_TRUE(CMonsterAnimation1000A::IsSupportedId(0x1000));
    EXPECT_TRUE(CMonsterAnimation1000A::IsSupportedId(0x11FF));
    EXPECT_FALSE(CMonsterAnimation1000A::IsSupportedId(0x1200));
    EXPECT_FALSE(CMonsterAnimation1000A::IsSupportedId(0x2000));
}

// The parts of a group pulse in step: every cell of a group takes the same nonzero phase offset,
// and the groups (base and extend alike) differ.
TEST_F(CMonsterAnimation1000ATest, ThePartsOfAGroupShareTheirPulsePhase)
{
    LargeSpriteMirror mirror(FALSE);
    auto pAnim = A1_Make1000A(0x1100);
    std::set<INT> aOffsets;
    for (const CVidCell* pFirst : { pAnim->m_g1VidCellBase, pAnim->m_g1VidCellExtend }) {
        for (int nGroup = 0; nGroup < 3; nGroup++) {
            const CVidCell* const pGroup = pFirst + 4 * nGroup;
            const INT nOffset = pGroup[0].m_cPalette.m_nPulseOffset;
            EXPECT_NE(nOffset, 0);
            for (int nPart = 1; nPart < 4; nPart++) {
                EXPECT_EQ(pGroup[nPart].m_cPalette.m_nPulseOffset, nOffset) << nGroup << " " << nPart;
            }
            aOffsets.insert(nOffset);
        }
    }
    EXPECT_EQ(aOffsets.size(), 6u);
}

// Every abstract sequence: the group whose cells play it, the block and the sequence answered,
// for both kinds (casting and the jab differ); 0 and 17 act as ready, logged.
TEST_F(CMonsterAnimation1000ATest, SequencesPickGroupBlockAndAnswer)
{
    struct Row {
        WORD nSequence;
        const char* szWyvern;
        SHORT nWyvernBlock;
        const char* szTank;
        SHORT nTankBlock;
        WORD nResult;
    };
    const Row aRows[] = {
        { 1, "G2", 3, "G2", 3, 1 },
        { 2, "G2", 1, "G3", 2, 2 },
        { 3, "G2", 1, "G2", 1, 3 },
        { 4, "G2", 2, "G2", 2, 4 },
        { 5, "G2", 3, "G2", 3, 5 },
        { 6, "G2", 0, "G2", 0, 6 },
        { 7, "G2", 1, "G2", 1, 7 },
        { 8, "G2", 1, "G2", 1, 7 },
        { 9, "G2", 4, "G2", 4, 9 },
        { 10, "G1", 0, "G1", 0, 10 },
        { 11, "G3", 0, "G3", 0, 0 },
        { 12, "G3", 1, "G3", 1, 0 },
        { 13, "G3", 2, "G3", 0, 0 },
        { 14, "G2", 1, "G2", 1, 7 },
        { 15, "G2", 1, "G2", 1, 7 },
        { 16, "G2", 3, "G2", 3, 16 },
        { 0, "G2", 1, "G2", 1, 7 },
        { 17, "G2", 1, "G2", 1, 7 },
    };
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        for (WORD nId : { 0x1000, 0x1100 }) {
            SCOPED_TRACE(nId);
            const bool bWyvern = nId == 0x1000;
            auto pAnim = A1_Make1000A(nId, 2);
            pAnim->SetSequence(10);
            ErrLogCapture log;
            srand(nSeed);
            EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
            EXPECT_EQ(log.NewLines(), (r.nSequence >= 1 && r.nSequence <= 16) ? 0 : 1);
            EXPECT_EQ(A1_CurrentCells(*pAnim), bWyvern ? r.szWyvern : r.szTank);
            const SHORT nBlock = bWyvern ? r.nWyvernBlock : r.nTankBlock;
            EXPECT_EQ(pAnim->m_currentBamSequence, nBlock);
            // Facing 2: cycle 16 * block + 2 on all four parts.
            for (int i = 0; i < 4; i++) {
                EXPECT_EQ(pAnim->m_currentVidCell[i].m_nCurrentSequence, nBlock * 16 + 2) << i;
            }
            SHORT nCycle = -1, nFrame = -9;
            EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
            EXPECT_EQ(nCycle, nBlock * 16 + 2);
            // Pausing after walking joins its loop at the seeded frame 2; waking starts at -1.
            EXPECT_EQ(nFrame, r.nResult == 1 ? -1 : (r.nResult == 6 ? 2 : 0));
            CString sBody, s2("x"), s3("x"), s4("x");
            EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, s2, s3, s4));
            EXPECT_EQ(
                LargeStr(sBody), LargeStr(pAnim->m_resRef) + A1_CurrentCells(*pAnim).substr(0, 2) + "1");
            EXPECT_EQ(LargeStr(s2) + LargeStr(s3) + LargeStr(s4), "");
        }
    }
}

// The cells and cycle of a facing, with "Sprite Mirror" off and on: "MWYV" always mirrors the
// eastern directions (16 - d walking, 17 - d otherwise); "MTAN" takes its extend cells, or
// mirrors with "Sprite Mirror"; direction 9 never mirrors.
TEST_F(CMonsterAnimation1000ATest, DirectionsPickCellsCycleAndMirror)
{
    struct Row {
        WORD nId;
        BOOL bMirrorOption;
        WORD nSequence;
        SHORT nFacing;
        const char* szCells;
        WORD nCycle;
        BOOL bMirrored;
    };
    const Row aRows[] = {
        { 0x1000, FALSE, 10, 12, "G1", 4, TRUE },
        { 0x1000, TRUE, 10, 12, "G1", 4, TRUE },
        { 0x1000, FALSE, 10, 10, "G1", 6, TRUE },
        { 0x1000, FALSE, 10, 15, "G1", 1, TRUE },
        { 0x1000, FALSE, 7, 12, "G2", 21, TRUE },
        { 0x1000, FALSE, 7, 10, "G2", 23, TRUE },
        { 0x1000, FALSE, 7, 15, "G2", 18, TRUE },
        { 0x1000, FALSE, 7, 9, "G2", 25, FALSE },
        { 0x1000, FALSE, 11, 13, "G3", 4, TRUE },
        { 0x1000, FALSE, 7, 4, "G2", 20, FALSE },
        { 0x1100, FALSE, 7, 12, "G2E", 28, FALSE },
        { 0x1100, TRUE, 7, 12, "G2", 21, TRUE },
        { 0x1100, FALSE, 10, 11, "G1E", 11, FALSE },
        { 0x1100, TRUE, 10, 11, "G1", 5, TRUE },
        { 0x1100, FALSE, 7, 9, "G2", 25, FALSE },
        { 0x1100, TRUE, 7, 9, "G2", 25, FALSE },
        { 0x1100, FALSE, 2, 14, "G3E", 46, FALSE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message()
            << std::hex << r.nId << std::dec << " seq " << r.nSequence << " facing " << r.nFacing
            << (r.bMirrorOption ? " mirror option" : ""));
        LargeSpriteMirror mirror(r.bMirrorOption);
        auto pAnim = A1_Make1000A(r.nId, 0);
        pAnim->SetSequence(r.nSequence);
        pAnim->IncrementFrame();
        pAnim->ChangeDirection(r.nFacing);
        EXPECT_EQ(pAnim->m_currentBamDirection, r.nFacing);
        EXPECT_EQ(A1_CurrentCells(*pAnim), r.szCells);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(pAnim->m_currentVidCell[i].m_nCurrentSequence, r.nCycle) << i;
        }
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirrored);
        // A turn within the base cells keeps the frame.
        if (A1_CurrentCells(*pAnim).size() == 2) {
            EXPECT_EQ(pAnim->m_currentVidCell[0].m_nCurrentFrame, 1);
        }
    }

    // A facing from data outside 0 to 15 is reduced, logged.
    auto pAnim = A1_Make1000A(0x1000, 0);
    ErrLogCapture log;
    pAnim->ChangeDirection(19);
    EXPECT_EQ(pAnim->m_currentBamDirection, 3);
    EXPECT_EQ(log.NewLines(), 1);
}

// Start frames and steps: only pausing from elsewhere starts at a random frame (ready after a
// pause starts at 0); waking starts one before frame 0; the four parts step together and the
// frame tests read part 1.
TEST_F(CMonsterAnimation1000ATest, StartFramesAndSteps)
{
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });
    auto pAnim = A1_Make1000A(0x1000, 0);
    srand(nSeed);
    EXPECT_EQ(pAnim->SetSequence(6), 6);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pAnim->m_currentVidCell[i].m_nCurrentFrame, 2) << i;
    }
    srand(nSeed);
    pAnim->SetSequence(6); // pausing already
    EXPECT_EQ(pAnim->m_currentVidCell[3].m_nCurrentFrame, 0);
    srand(nSeed);
    pAnim->SetSequence(7);
    EXPECT_EQ(pAnim->m_currentVidCell[0].m_nCurrentFrame, 0);
    pAnim->SetSequence(10);
    srand(nSeed);
    pAnim->SetSequence(6);
    EXPECT_EQ(pAnim->m_currentVidCell[1].m_nCurrentFrame, 2);

    EXPECT_EQ(pAnim->SetSequence(1), 1);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pAnim->m_currentVidCell[i].m_nCurrentFrame, -1) << i;
    }
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());
    pAnim->DecrementFrame();
    pAnim->DecrementFrame(); // -3: frame 0 of three
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    EXPECT_EQ(pAnim->m_currentVidCell[3].m_nCurrentFrame, -3);

    pAnim->SetSequence(5);
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    EXPECT_FALSE(pAnim->IsEndOfSequence());
    pAnim->IncrementFrame();
    pAnim->IncrementFrame();
    EXPECT_TRUE(pAnim->IsEndOfSequence());
    EXPECT_TRUE(pAnim->IsFrameInSequence());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pAnim->m_currentVidCell[i].m_nCurrentFrame, 2) << i;
    }
    pAnim->IncrementFrame();
    EXPECT_FALSE(pAnim->IsFrameInSequence());
}

// The box of the four parts: the centre is the largest x and y of the parts' centres, the box
// reaches the farthest edge; the bounds place it by the centre, from the right when mirrored.
TEST_F(CMonsterAnimation1000ATest, TheBoxHoldsTheFourParts)
{
    // Part p: width 10 + 4p, height 30 - 2p, centre (3p, 20 - p).
    // centre = (12, 19); right = max(12 + 10 + 4p - 3p) = 26; bottom = max(19 + 30 - 2p - 20 + p) = 28.
    auto pAnim = A1_Make1000A(0x1000, 3);
    RECT rBox = { -1, -1, -1, -1 };
    POINT centre = { -1, -1 };
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(centre.x, 12);
    EXPECT_EQ(centre.y, 19);
    EXPECT_EQ(rBox.left, 0);
    EXPECT_EQ(rBox.top, 0);
    EXPECT_EQ(rBox.right, 26);
    EXPECT_EQ(rBox.bottom, 28);

    for (SHORT nFacing : { 3, 12 }) {
        SCOPED_TRACE(nFacing);
        pAnim->ChangeDirection(nFacing);
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 12, 19 }, -5, 26, 28);
        EXPECT_EQ(rBounds.left, nFacing == 12 ? 100 - (26 - 12) : 100 - 12);
        EXPECT_EQ(rBounds.top, 200 - 19 - 5);
        EXPECT_EQ(rBounds.right, rBounds.left + 26);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 28);
    }
}

// Colour effects reach every bound cell (12, or 24 with extend cells): a tint, or a whole-palette
// effect with range 0 kept out of the area's tint; a reset takes them all off. Parts the figure
// lacks change nothing, ranges do nothing, and a part nibble above 0x30 or an unknown kind is
// logged.
TEST_F(CMonsterAnimation1000ATest, ColourEffectsReachEveryCell)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        auto pAnim = A1_Make1000A(0x1100, 0);
        std::vector<CVidCell*> aCells;
        for (int i = 0; i < 12; i++) {
            aCells.push_back(&pAnim->m_g1VidCellBase[i]);
            if (pAnim->m_g1VidCellExtend != nullptr) {
                aCells.push_back(&pAnim->m_g1VidCellExtend[i]);
            }
        }
        EXPECT_EQ(aCells.size(), bMirror ? 12u : 24u);

        pAnim->SetColorEffect(0, 0x05, RGB(200, 100, 50), 1);
        for (CVidCell* pCell : aCells) {
            EXPECT_EQ(pCell->GetTintColor(), RGB(200, 100, 50));
        }
        pAnim->SetColorEffect(1, 0x03, RGB(7, 8, 9), 2);
        for (CVidCell* pCell : aCells) {
            EXPECT_NE(pCell->m_pRangeLighten[0], nullptr);
            EXPECT_EQ(pCell->m_nLuminousRanges, 0x01);
        }
        {
            ErrLogCapture log;
            pAnim->SetColorEffect(2, 0x20, RGB(1, 1, 1), 1); // a part the figure lacks
            pAnim->SetColorRange(0x03, 40);
            pAnim->SetColorRangeAll(40);
            EXPECT_EQ(aCells[0]->m_pRangeAdd[0], nullptr);
            EXPECT_EQ(log.NewLines(), 0);
            pAnim->SetColorEffect(2, 0x45, RGB(1, 1, 1), 1);
            pAnim->SetColorEffect(7, 0x00, RGB(1, 1, 1), 1);
            pAnim->ClearColorEffects(0x40);
            EXPECT_EQ(aCells[0]->m_pRangeAdd[0], nullptr);
            EXPECT_EQ(aCells[0]->GetTintColor(), RGB(200, 100, 50));
            EXPECT_EQ(log.NewLines(), 3);
        }
        pAnim->ClearColorEffects(0x10); // a part the figure lacks
        EXPECT_EQ(aCells[1]->GetTintColor(), RGB(200, 100, 50));
        pAnim->ClearColorEffects(0x06);
        for (CVidCell* pCell : aCells) {
            EXPECT_EQ(pCell->GetTintColor(), RGB(255, 255, 255));
            EXPECT_EQ(pCell->m_pRangeLighten[0], nullptr);
            EXPECT_EQ(pCell->m_nLuminousRanges, 0);
        }
        pAnim->SetColorEffectAll(2, RGB(1, 2, 3), 4);
        EXPECT_NE(aCells.back()->m_pRangeAdd[0], nullptr);
        pAnim->ClearColorEffectsAll();
        EXPECT_EQ(aCells.back()->m_pRangeAdd[0], nullptr);
    }
}

// The part queries: no palette for any part; the prefix for the body, "" for the parts the figure
// lacks; other bytes refused with a log line.
TEST_F(CMonsterAnimation1000ATest, PartPaletteAndName)
{
    auto pWyvern = A1_Make1000A(0x1000, 0);
    auto pTank = A1_Make1000A(0x1100, 0);
    struct Row {
        BYTE nPart;
        const char* szWyvern;
        const char* szTank;
        int nLogLines;
    };
    const Row aRows[] = {
        { 0x00, "MWYV", "MTAN", 0 },
        { 0x10, "", "", 0 },
        { 0x20, "", "", 0 },
        { 0x30, "", "", 0 },
        { 0x05, "", "", 1 },
        { 0x40, "", "", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        ErrLogCapture log;
        EXPECT_EQ(pWyvern->GetPartPalette(r.nPart), nullptr);
        EXPECT_EQ(LargeStr(pWyvern->GetPartResRef(r.nPart)), r.szWyvern);
        EXPECT_EQ(LargeStr(pTank->GetPartResRef(r.nPart)), r.szTank);
        EXPECT_EQ(log.NewLines(), 3 * r.nLogLines);
    }
}

// Footsteps and idle loops: "MWYV" steps "WAL_17" and idles "WAL_77", "MTAN" steps "WAL_09" and
// has no idle loop (the shared empty name).
TEST_F(CMonsterAnimation1000ATest, FootstepAndIdleSounds)
{
    struct Row {
        WORD nId;
        std::set<std::string> aWalking;
        std::set<std::string> aIdle;
    };
    const Row aRows[] = {
        { 0x1000, { "WAL_17a", "WAL_17" }, { "WAL_77a", "WAL_77" } },
        { 0x1100, { "WAL_09a", "WAL_09b", "WAL_09c", "WAL_09" }, { "" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        auto pAnim = A1_Make1000A(r.nId, 0);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetWalkingSound(1); }), r.aWalking);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetMovingSound(); }), r.aIdle);
    }
    auto pTank = A1_Make1000A(0x1100, 0);
    EXPECT_EQ(pTank->GetMovingSound(), pTank->CAnimationBase::GetMovingSound());
}

// An id without a row (made anyway, as the factory never does) logs once, binds nothing and
// answers its operations without stopping.
TEST_F(CMonsterAnimation1000ATest, AnIdWithoutARowBindsNothing)
{
    ErrLogCapture log;
    auto pAnim = A1_Make1000A(0x1200, 5);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeStr(pAnim->m_resRef), "");
    EXPECT_EQ(LargeCellName(pAnim->m_currentVidCell), "");
    EXPECT_EQ(pAnim->SetSequence(10), 10);
    pAnim->ChangeDirection(12);
    pAnim->IncrementFrame();
    pAnim->SetColorEffectAll(1, RGB(1, 2, 3), 1);
    RECT rBox = { 1, 1, 1, 1 };
    POINT centre = { 1, 1 };
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(rBox.right, 0);
    EXPECT_EQ(centre.x, 0);
}

// ---- drawing -------------------------------------------------------------------------------------

// The four parts draw one after another, each placed by its own frame's centre; a missing part
// draws nothing and leaves the others.
class CMonsterAnimation1000ADrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            for (int nGroup = 1; nGroup <= 3; nGroup++) {
                for (int nPart = 1; nPart <= 4; nPart++) {
                    const std::string sName = "MWYVG" + std::to_string(nGroup) + std::to_string(nPart);
                    if (nPart == 3) {
                        set.Missing(sName);
                    } else {
                        set.Bam(sName, 80, A1_PartShape(nPart));
                    }
                }
            }
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    MonsterDrawBed m_bed;
};

TEST_F(CMonsterAnimation1000ADrawTest, EachPartDrawsAtItsOwnCentre)
{
    auto pAnim = A1_Make1000A(0x1000, 0);
    pAnim->SetSequence(7);
    const CPoint pt(200, 200);
    // Part p covers x from pt.x - 3p to pt.x + 10 + p and y from pt.y - 20 + p to pt.y + 10 - p
    // (both ends exclusive of the last): its top-left pixel is only its own for parts 1 to 3,
    // and (pt.x - 8, pt.y - 17) lies in part 3 alone, which is missing.
    struct Row {
        const char* szCase;
        CPoint ptArea;
        bool bDrawn;
    };
    const Row aRows[] = {
        { "part 1 top-left", CPoint(pt.x - 3, pt.y - 19), true },
        { "part 2 top-left", CPoint(pt.x - 6, pt.y - 18), true },
        { "part 4 top-left", CPoint(pt.x - 12, pt.y - 16), true },
        { "part 4 right edge", CPoint(pt.x + 13, pt.y), true },
        { "part 3 alone", CPoint(pt.x - 8, pt.y - 17), false },
        { "beyond part 4", CPoint(pt.x + 14, pt.y), false },
    };
    m_bed.Draw(*pAnim, pt, FALSE);
    std::vector<uint32_t> aGround;
    for (const Row& r : aRows) {
        aGround.push_back(m_bed.Pixel(r.ptArea));
    }
    m_bed.Draw(*pAnim, pt);
    for (size_t i = 0; i < std::size(aRows); i++) {
        SCOPED_TRACE(aRows[i].szCase);
        EXPECT_EQ(m_bed.Pixel(aRows[i].ptArea) != aGround[i], aRows[i].bDrawn);
    }
}
