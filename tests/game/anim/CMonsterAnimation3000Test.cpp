// CMonsterAnimation3000: the id table, the cells of both layers with and without "Sprite Mirror",
// the two sequence tables and the state they move, directions, the two layers' box and steps,
// colours and the two-layer drawing.
#include "CMonsterAnimation3000.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "ErrLogCapture.h"
#include "MonsterDrawBed.h"

using namespace AnimLargeTest;

namespace {

// Body and hole shapes differ, so the box shows both.
MonsterBamShape H3_BodyShape()
{
    MonsterBamShape shape;
    shape.nWidth = 20;
    shape.nHeight = 30;
    shape.nCentreX = 8;
    shape.nCentreY = 25;
    shape.nFrames = 4;
    return shape;
}

MonsterBamShape H3_HoleShape()
{
    MonsterBamShape shape;
    shape.nWidth = 30;
    shape.nHeight = 10;
    shape.nCentreX = 15;
    shape.nCentreY = 5;
    shape.nFrames = 2;
    return shape;
}

std::unique_ptr<CMonsterAnimation3000> H3_Make3000(WORD nId = 0x3000, WORD nFacing = 0)
{
    return std::make_unique<CMonsterAnimation3000>(nId, kLargeColours, nFacing);
}

// The body cell drawn now, as "G2" or "G2E"; "?" for none of them.
std::string H3_BodyCell(const CMonsterAnimation3000& anim)
{
    const CVidCell* const apCells[6] = { &anim.m_g1VidCellBase, &anim.m_g1VidCellExtend,
        &anim.m_g2VidCellBase, &anim.m_g2VidCellExtend, &anim.m_g3VidCellBase, &anim.m_g3VidCellExtend };
    for (int i = 0; i < 6; i++) {
        if (anim.m_currentVidCell == apCells[i]) {
            return std::string("G") + char('1' + i / 2) + ((i % 2) ? "E" : "");
        }
    }
    return "?";
}

// The hole cell drawn now, as "DG2" or "DG2E".
std::string H3_HoleCell(const CMonsterAnimation3000& anim)
{
    const CVidCell* const apCells[6]
        = { &anim.m_g1VidCellHoleBase, &anim.m_g1VidCellHoleExtend, &anim.m_g2VidCellHoleBase,
              &anim.m_g2VidCellHoleExtend, &anim.m_g3VidCellHoleBase, &anim.m_g3VidCellHoleExtend };
    for (int i = 0; i < 6; i++) {
        if (anim.m_currentVidCellHole == apCells[i]) {
            return std::string("DG") + char('1' + i / 2) + ((i % 2) ? "E" : "");
        }
    }
    return "?";
}

// Both layers show the same cell group, cycle and frame.
void H3_ExpectLayersInStep(const CMonsterAnimation3000& anim)
{
    EXPECT_EQ("D" + H3_BodyCell(anim), H3_HoleCell(anim));
    EXPECT_EQ(anim.m_currentVidCell->m_nCurrentSequence, anim.m_currentVidCellHole->m_nCurrentSequence);
    EXPECT_EQ(anim.m_currentVidCell->m_nCurrentFrame, anim.m_currentVidCellHole->m_nCurrentFrame);
}

bool H3_IsEmptyRect(const RECT* p)
{
    return p->left == 0 && p->top == 0 && p->right == 0 && p->bottom == 0;
}

const char* const H3_kSuffixes[12]
    = { "G1", "G1E", "G2", "G2E", "G3", "G3E", "DG1", "DG1E", "DG2", "DG2E", "DG3", "DG3E" };

} // namespace

class CMonsterAnimation3000Test : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            for (const char* szSuffix : H3_kSuffixes) {
                const bool bHole = szSuffix[0] == 'D';
                set.Bam(std::string("MAKH") + szSuffix, 32, bHole ? H3_HoleShape() : H3_BodyShape());
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    static std::vector<const CVidCell*> Cells(const CMonsterAnimation3000& a)
    {
        return { &a.m_g1VidCellBase, &a.m_g1VidCellExtend, &a.m_g2VidCellBase, &a.m_g2VidCellExtend,
            &a.m_g3VidCellBase, &a.m_g3VidCellExtend, &a.m_g1VidCellHoleBase, &a.m_g1VidCellHoleExtend,
            &a.m_g2VidCellHoleBase, &a.m_g2VidCellHoleExtend, &a.m_g3VidCellHoleBase,
            &a.m_g3VidCellHoleExtend };
    }
};

// Construction: 0x3000 and 0x30FF alike; twelve BAMs bound, or six with "Sprite Mirror" (whose
// main cells then draw no shadow); a new creature is in its hole: it cannot move, keeps its
// footprint of 6 and offers the empty box, and counts as not emerged.
TEST_F(CMonsterAnimation3000Test, ANewCreatureIsInItsHole)
{
    struct Row {
        WORD nId;
        BOOL bMirror;
    };
    for (const Row& r : { Row { 0x3000, FALSE }, Row { 0x30FF, FALSE }, Row { 0x3042, TRUE } }) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId << (r.bMirror ? " mirrored" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        auto pAnim = H3_Make3000(r.nId, 3);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), "MAKH");
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), "MAKH");
        const std::vector<const CVidCell*> aCells = Cells(*pAnim);
        int nRequested = 0;
        for (int i = 0; i < 12; i++) {
            SCOPED_TRACE(H3_kSuffixes[i]);
            const bool bExtend = H3_kSuffixes[i][std::string(H3_kSuffixes[i]).size() - 1] == 'E';
            const bool bBound = !(bExtend && r.bMirror);
            EXPECT_EQ(LargeCellName(aCells[i]), bBound ? std::string("MAKH") + H3_kSuffixes[i] : "");
            nRequested += LargeRequested(*aCells[i]) ? 1 : 0;
            if (!bExtend) {
                EXPECT_EQ(bool(aCells[i]->m_bShadowOn), !r.bMirror);
            }
        }
        EXPECT_EQ(nRequested, r.bMirror ? 6 : 12);

        EXPECT_FALSE(pAnim->m_bEmerged);
        EXPECT_FALSE(pAnim->IsEmerged());
        EXPECT_FALSE(pAnim->CanMove());
        EXPECT_EQ(pAnim->GetPersonalSpace(), 6);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), 6);
        EXPECT_TRUE(H3_IsEmptyRect(pAnim->GetBoundingRect()));
        EXPECT_EQ(pAnim->GetBoundingRect(), &CMonsterAnimation3000::m_rEmptyBoundingRect);
        EXPECT_EQ(pAnim->GetSize(), 5);
        EXPECT_EQ(pAnim->GetColorBlood(), 47);
        EXPECT_EQ(pAnim->GetColorChunks(), 255);
        EXPECT_STREQ(pAnim->GetFallingSound(), "FAL_03B");
        EXPECT_FALSE(pAnim->IsFalseColor());
        EXPECT_EQ(pAnim->GetMoveType(), 0);
        EXPECT_EQ(pAnim->m_currentBamSequence, 3);
        EXPECT_EQ(H3_BodyCell(*pAnim), "G1");
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, 3 * 8 + 1);
        H3_ExpectLayersInStep(*pAnim);
        // The colour values reach nothing.
        EXPECT_EQ(pAnim->GetPartPalette(0x00), nullptr);
        EXPECT_EQ(LargeStr(pAnim->GetPartResRef(0x00)), "");
    }
    EXPECT_TRUE(CMonsterAnimation3000::IsSupportedId(0x30FF));
    EXPECT_FALSE(CMonsterAnimation3000::IsSupportedId(0x3100));
    EXPECT_FALSE(CMonsterAnimation3000::IsSupportedId(0x4000));
}

// Both tables, every sequence: the group and index of both layers, a random or zero start frame,
// the sequence answered and the state afterwards with its footprint, box and mobility. The random
// draw is seeded to frame 3 of the body's four; a row marked random starts at 0 when its loop was
// current already.
TEST_F(CMonsterAnimation3000Test, SequencesFollowTheTableOfTheState)
{
    enum Frame { ZERO, RANDOM, BACK };
    struct Row {
        BOOL bOut; // the state the call begins in
        WORD nSequence;
        const char* szGroup;
        SHORT nIndex;
        Frame frame;
        WORD nResult;
        BOOL bOutAfter;
    };
    const Row aRows[] = {
        // in the hole
        { FALSE, 1, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 2, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 3, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 4, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 5, "G1", 0, ZERO, 5, FALSE },
        { FALSE, 6, "G2", 0, RANDOM, 6, FALSE },
        { FALSE, 7, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 8, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 9, "G1", 0, ZERO, 9, FALSE },
        { FALSE, 10, "G1", 0, ZERO, 10, FALSE },
        { FALSE, 11, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 12, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 13, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 14, "G2", 1, ZERO, 14, TRUE },
        { FALSE, 15, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 16, "G1", 0, ZERO, 16, FALSE },
        { FALSE, 0, "G2", 0, RANDOM, 7, FALSE },
        { FALSE, 17, "G2", 0, RANDOM, 7, FALSE },
        // out of it
        { TRUE, 1, "G1", 1, BACK, 1, TRUE },
        { TRUE, 2, "G1", 3, RANDOM, 2, TRUE },
        { TRUE, 3, "G1", 3, RANDOM, 3, TRUE },
        { TRUE, 4, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 5, "G1", 1, ZERO, 5, TRUE },
        { TRUE, 6, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 7, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 8, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 9, "G1", 0, ZERO, 9, TRUE },
        { TRUE, 10, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 11, "G3", 0, ZERO, 0, TRUE },
        { TRUE, 12, "G3", 1, ZERO, 0, TRUE },
        { TRUE, 13, "G3", 0, ZERO, 0, TRUE },
        { TRUE, 14, "G1", 3, RANDOM, 7, TRUE },
        { TRUE, 15, "G2", 2, ZERO, 15, FALSE },
        { TRUE, 16, "G1", 1, ZERO, 16, TRUE },
        { TRUE, 0, "G1", 3, RANDOM, 7, TRUE },
    };
    const unsigned nSeed = LargeSeedFor({ { 4, 3 } });
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::string(r.bOut ? "out, " : "in, ") + "sequence " + std::to_string(r.nSequence));
        for (bool bFromLoop : { false, true }) {
            SCOPED_TRACE(bFromLoop ? "from the state's loop" : "from elsewhere");
            auto pAnim = H3_Make3000(0x3000, 6);
            if (r.bOut) {
                pAnim->SetSequence(14);
            }
            // Elsewhere: in the hole walking (G1 index 0), out of it twitching (G1 index 0).
            // The loop: waiting in the hole (G2 index 0) or standing outside (G1 index 3).
            pAnim->SetSequence(bFromLoop ? (r.bOut ? 7 : 6) : (r.bOut ? 9 : 10));
            pAnim->IncrementFrame();
            ASSERT_EQ(pAnim->m_bEmerged, r.bOut);
            ErrLogCapture log;
            srand(nSeed);
            EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
            EXPECT_EQ(log.NewLines(), (r.nSequence >= 1 && r.nSequence <= 16) ? 0 : 1);
            EXPECT_EQ(H3_BodyCell(*pAnim), r.szGroup);
            EXPECT_EQ(pAnim->m_currentBamSequence, r.nIndex);
            // Facing 6: column 3.
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nIndex * 8 + 3);
            const bool bLoopRow = (!r.bOut && std::string(r.szGroup) == "G2" && r.nIndex == 0)
                || (r.bOut && std::string(r.szGroup) == "G1" && r.nIndex == 3);
            SHORT nFrame = 0;
            if (r.frame == BACK) {
                nFrame = -1;
            } else if (r.frame == RANDOM && !(bFromLoop && bLoopRow)) {
                nFrame = 3;
            }
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, nFrame);
            H3_ExpectLayersInStep(*pAnim);

            EXPECT_EQ(pAnim->m_bEmerged, r.bOutAfter);
            EXPECT_EQ(pAnim->IsEmerged(), r.bOutAfter);
            EXPECT_EQ(pAnim->CanMove(), r.bOutAfter);
            EXPECT_EQ(pAnim->GetPersonalSpace(), r.bOutAfter ? 0 : 6);
            EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), r.bOutAfter ? 0 : 6);
            const RECT* pBox = pAnim->GetBoundingRect();
            if (r.bOutAfter) {
                EXPECT_EQ(pBox->left, -32);
                EXPECT_EQ(pBox->top, -24);
                EXPECT_EQ(pBox->right, 32);
                EXPECT_EQ(pBox->bottom, 24);
            } else {
                EXPECT_TRUE(H3_IsEmptyRect(pBox));
            }
        }
    }
}

// The footprint members keep their base behaviour while the creature is out and show again when
// it goes back down.
TEST_F(CMonsterAnimation3000Test, TheFootprintShowsAgainInTheHole)
{
    auto pAnim = H3_Make3000();
    pAnim->SetSequence(14);
    pAnim->SetPersonalSpace(9);
    EXPECT_EQ(pAnim->GetPersonalSpace(), 0);
    pAnim->SetSequence(15);
    EXPECT_EQ(pAnim->GetPersonalSpace(), 9);
    EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), 6);
    pAnim->ResetPersonalSpace();
    EXPECT_EQ(pAnim->GetPersonalSpace(), 6);
}

// Directions: both layers take the main or extend cells and the same cycle; with "Sprite Mirror"
// directions 10 to 15 show mirrored columns 3, 3, 2, 2, 1, 1 of the main files; 9 never mirrors.
// Frames are kept through a turn.
TEST_F(CMonsterAnimation3000Test, DirectionsPickCellsCycleAndMirror)
{
    struct Row {
        BOOL bMirror;
        SHORT nFacing;
        const char* szBody;
        WORD nCycle; // in G2 index 0 (waiting in the hole)
    };
    const Row aRows[] = {
        { FALSE, 0, "G2", 0 },
        { FALSE, 9, "G2", 4 },
        { FALSE, 10, "G2E", 5 },
        { FALSE, 15, "G2E", 7 },
        { TRUE, 9, "G2", 4 },
        { TRUE, 10, "G2", 3 },
        { TRUE, 11, "G2", 3 },
        { TRUE, 12, "G2", 2 },
        { TRUE, 13, "G2", 2 },
        { TRUE, 14, "G2", 1 },
        { TRUE, 15, "G2", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nFacing) + (r.bMirror ? " mirrored" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        auto pAnim = H3_Make3000();
        srand(1);
        pAnim->SetSequence(6);
        pAnim->ChangeDirection(0);
        pAnim->m_currentVidCell->SetFrame(2);
        pAnim->m_currentVidCellHole->SetFrame(2);
        pAnim->ChangeDirection(r.nFacing);
        EXPECT_EQ(H3_BodyCell(*pAnim), r.szBody);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(pAnim->m_currentVidCellHole->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ("D" + H3_BodyCell(*pAnim), H3_HoleCell(*pAnim));
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirror && r.nFacing > 9);
        if (!(r.nFacing > 9 && !r.bMirror)) {
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, 2);
        }
    }
}

// Steps keep the layers together: forwards, backwards below 0, and the frame tests read the body
// (four frames) while the hole has two.
TEST_F(CMonsterAnimation3000Test, TheLayersStepTogether)
{
    auto pAnim = H3_Make3000();
    pAnim->SetSequence(10); // G1 index 0, frame 0
    EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    for (int i = 0; i < 3; i++) {
        pAnim->IncrementFrame();
        H3_ExpectLayersInStep(*pAnim);
    }
    EXPECT_TRUE(pAnim->IsEndOfSequence());
    EXPECT_TRUE(pAnim->IsFrameInSequence());
    pAnim->IncrementFrame();
    EXPECT_FALSE(pAnim->IsFrameInSequence());
    pAnim->SetSequence(14);
    pAnim->SetSequence(1); // out: G1 index 1 one before frame 0
    EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, -1);
    EXPECT_EQ(pAnim->m_currentVidCellHole->m_nCurrentFrame, -1);
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());
    for (int i = 0; i < 3; i++) {
        pAnim->DecrementFrame();
        H3_ExpectLayersInStep(*pAnim);
    }
    EXPECT_TRUE(pAnim->IsBeginningOfSequence()); // -4: frame 0 of four
    SHORT nCycle = 0, nFrame = 0;
    EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
    EXPECT_EQ(nCycle, 8);
    EXPECT_EQ(nFrame, -4);
    CString sBody, s2("x"), s3("x"), s4("x");
    EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, s2, s3, s4));
    EXPECT_EQ(LargeStr(sBody), "MAKHG1");
    EXPECT_EQ(LargeStr(s2) + LargeStr(s3) + LargeStr(s4), "");
}

// The box holds both layers, each placed by its own centre on the shared one; the bounds place a
// frame by the centre, from the right edge when mirrored.
TEST_F(CMonsterAnimation3000Test, TheBoxHoldsBothLayers)
{
    // Body 20 x 30 centre (8, 25), hole 30 x 10 centre (15, 5): centre (15, 25), right
    // max(20 + 15 - 8, 30) = 30, bottom max(30, 10 + 25 - 5) = 30.
    auto pAnim = H3_Make3000();
    RECT rBox = { -1, -1, -1, -1 };
    POINT centre = { -1, -1 };
    pAnim->GetCurrentCenter(rBox, centre, 7);
    EXPECT_EQ(centre.x, 15);
    EXPECT_EQ(centre.y, 25);
    EXPECT_EQ(rBox.left, 0);
    EXPECT_EQ(rBox.top, 0);
    EXPECT_EQ(rBox.right, 30);
    EXPECT_EQ(rBox.bottom, 30);

    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        auto pTurned = H3_Make3000(0x3000, 12);
        RECT rBounds = {};
        pTurned->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 15, 25 }, -5, 30, 30);
        EXPECT_EQ(rBounds.left, bMirror ? 100 - (30 - 15) : 100 - 15);
        EXPECT_EQ(rBounds.top, 200 - 25 - 5);
        EXPECT_EQ(rBounds.right, rBounds.left + 30);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 30);
    }
}

// Colour effects reach the body cells only (three, or six without "Sprite Mirror"), never the
// hole; parts the figure lacks change nothing; a part nibble above 0x30 or an unknown kind is
// logged; colour ranges do nothing.
TEST_F(CMonsterAnimation3000Test, ColourEffectsReachTheBodyOnly)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        auto pAnim = H3_Make3000();
        CVidCell* const aBody[6]
            = { &pAnim->m_g1VidCellBase, &pAnim->m_g2VidCellBase, &pAnim->m_g3VidCellBase,
                  &pAnim->m_g1VidCellExtend, &pAnim->m_g2VidCellExtend, &pAnim->m_g3VidCellExtend };
        const int nBody = bMirror ? 3 : 6;
        pAnim->SetColorEffect(0, 0x04, RGB(10, 20, 30), 1);
        pAnim->SetColorEffect(1, 0x02, RGB(1, 2, 3), 1);
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(aBody[i]->GetTintColor(), i < nBody ? RGB(10, 20, 30) : RGB(255, 255, 255));
            EXPECT_EQ(aBody[i]->m_pRangeLighten[0] != nullptr, i < nBody);
            EXPECT_EQ(aBody[i]->m_nLuminousRanges, i < nBody ? 0x01 : 0);
        }
        EXPECT_EQ(pAnim->m_g1VidCellHoleBase.GetTintColor(), RGB(255, 255, 255));
        EXPECT_EQ(pAnim->m_g2VidCellHoleBase.m_pRangeLighten[0], nullptr);
        {
            ErrLogCapture log;
            pAnim->SetColorEffect(2, 0x30, RGB(1, 1, 1), 1);
            pAnim->SetColorRange(0x01, 9);
            pAnim->SetColorRangeAll(9);
            EXPECT_EQ(aBody[0]->m_pRangeAdd[0], nullptr);
            EXPECT_EQ(log.NewLines(), 0);
            pAnim->SetColorEffect(2, 0x50, RGB(1, 1, 1), 1);
            pAnim->SetColorEffect(3, 0x00, RGB(1, 1, 1), 1);
            pAnim->ClearColorEffects(0x44);
            EXPECT_EQ(aBody[0]->m_pRangeAdd[0], nullptr);
            EXPECT_EQ(aBody[0]->GetTintColor(), RGB(10, 20, 30));
            EXPECT_EQ(log.NewLines(), 3);
        }
        pAnim->ClearColorEffects(0x03);
        for (int i = 0; i < nBody; i++) {
            EXPECT_EQ(aBody[i]->GetTintColor(), RGB(255, 255, 255)) << i;
            EXPECT_EQ(aBody[i]->m_pRangeLighten[0], nullptr) << i;
            EXPECT_EQ(aBody[i]->m_nLuminousRanges, 0) << i;
        }
        pAnim->SetColorEffectAll(0, RGB(5, 6, 7), 1);
        EXPECT_EQ(aBody[2]->GetTintColor(), RGB(5, 6, 7));
        pAnim->ClearColorEffectsAll();
        EXPECT_EQ(aBody[2]->GetTintColor(), RGB(255, 255, 255));
    }
}

// An id without a row (made anyway, as the factory never does) logs once, binds nothing and
// answers its operations without stopping.
TEST_F(CMonsterAnimation3000Test, AnIdWithoutARowBindsNothing)
{
    ErrLogCapture log;
    auto pAnim = H3_Make3000(0x3100, 4);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeStr(pAnim->m_resRef), "");
    EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellBase), "");
    EXPECT_EQ(pAnim->SetSequence(14), 14);
    pAnim->IncrementFrame();
    RECT rBox = { 1, 1, 1, 1 };
    POINT centre = { 1, 1 };
    pAnim->GetCurrentCenter(rBox, centre, 0);
    EXPECT_EQ(rBox.right, 0);
    EXPECT_EQ(centre.x, 0);
}

// ---- drawing -------------------------------------------------------------------------------------

// Drawing: the hole under the body, each placed by its own centre; the caller's light colour
// replaces a tint set before; a missing layer draws nothing and leaves the other.
class CMonsterAnimation3000DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            for (const char* szSuffix : H3_kSuffixes) {
                const bool bHole = szSuffix[0] == 'D';
                set.Bam(std::string("MAKH") + szSuffix, 32, bHole ? H3_HoleShape() : H3_BodyShape());
            }
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    MonsterDrawBed m_bed;
};

TEST_F(CMonsterAnimation3000DrawTest, TheHoleLiesUnderTheBody)
{
    LargeSpriteMirror mirror(FALSE);
    auto pAnim = H3_Make3000();
    pAnim->SetSequence(10);
    const CPoint pt(200, 200);
    // Body: x from pt.x - 8 to pt.x + 11, y from pt.y - 25 to pt.y + 4; hole: x from pt.x - 15
    // to pt.x + 14, y from pt.y - 5 to pt.y + 4.
    struct Row {
        const char* szCase;
        CPoint ptArea;
        bool bDrawn;
    };
    const Row aRows[] = {
        { "body top", CPoint(pt.x, pt.y - 25), true },
        { "hole left of the body", CPoint(pt.x - 15, pt.y - 5), true },
        { "hole right of the body", CPoint(pt.x + 14, pt.y - 5), true },
        { "above the hole, left of the body", CPoint(pt.x - 12, pt.y - 6), false },
        { "beyond the hole", CPoint(pt.x + 15, pt.y - 5), false },
    };
    m_bed.Draw(*pAnim, pt, FALSE);
    std::vector<uint32_t> aGround;
    for (const Row& r : aRows) {
        aGround.push_back(m_bed.Pixel(r.ptArea));
    }
    m_bed.Draw(*pAnim, pt);
    std::vector<uint32_t> aDrawn;
    for (size_t i = 0; i < std::size(aRows); i++) {
        SCOPED_TRACE(aRows[i].szCase);
        aDrawn.push_back(m_bed.Pixel(aRows[i].ptArea));
        EXPECT_EQ(aDrawn[i] != aGround[i], aRows[i].bDrawn);
    }
    // Where the two overlap the body lies over the hole: the middle of the body's bottom rows
    // shows the body's pixel, not the hole's (their BAM bands differ).
    const uint32_t nOverlap = m_bed.Pixel(CPoint(pt.x, pt.y - 5));

    // A tint set before is replaced by the caller's light colour (white here) at the next draw.
    pAnim->SetColorEffect(0, 0, RGB(40, 40, 40), 1);
    EXPECT_EQ(pAnim->m_currentVidCell->GetTintColor(), RGB(40, 40, 40));
    m_bed.Draw(*pAnim, pt);
    EXPECT_EQ(pAnim->m_currentVidCell->GetTintColor(), RGB(255, 255, 255));
    EXPECT_EQ(pAnim->m_currentVidCellHole->GetTintColor(), RGB(255, 255, 255));
    EXPECT_EQ(m_bed.Pixel(aRows[0].ptArea), aDrawn[0]);
    EXPECT_EQ(m_bed.Pixel(CPoint(pt.x, pt.y - 5)), nOverlap);

    // Without its hole images the body still draws, and where only the hole was the ground stays.
    pAnim->m_currentVidCellHole->SetResRef(CResRef(), FALSE);
    m_bed.Draw(*pAnim, pt);
    EXPECT_EQ(m_bed.Pixel(aRows[0].ptArea), aDrawn[0]);
    EXPECT_EQ(m_bed.Pixel(aRows[1].ptArea), aGround[1]);
}
