// CAnimationBase's cell helpers: binding with a remembered missing name and an optional log, the
// drawable test, the first-frame test, and variant sound names.
#include "CAnimationBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CResCell.h"
#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

class CAnimationBaseCellsTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            bams.Bam("MCELLA", 4); // three frames a cycle
            bams.Bam("MCELLB", 4, MonsterBamSet::Shape(), { 2 }); // cycle 2 empty
            bams.Missing("MNOSUCH");
        });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// A name without a resource is reported once (never with the log flag clear) and remembered:
// binding it again, also after other names, neither looks it up nor logs, and keeps the cell's
// cycle and frame.
TEST_F(CAnimationBaseCellsTest, AMissingNameIsReportedOnceAndRemembered)
{
    CAnimationBase anim;
    anim.m_animationID = 0x7300;
    CVidCell cell;
    {
        ErrLogCapture log;
        for (int i = 0; i < 20; i++) {
            anim.BindCell(cell, "MNOSUCH");
            EXPECT_EQ(cell.m_cResCell.GetRes(), nullptr);
        }
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_NE(log.NewText().find("Could Not Find Resource: MNOSUCH.BAM"), std::string::npos) << log.NewText();
        EXPECT_NE(log.NewText().find("0x7300"), std::string::npos);
    }
    {
        // Switching between a found name and the missing one reports nothing more.
        ErrLogCapture log;
        for (int i = 0; i < 5; i++) {
            anim.BindCell(cell, "MCELLA");
            ASSERT_NE(cell.m_cResCell.GetRes(), nullptr);
            cell.m_nCurrentSequence = 3;
            cell.m_nCurrentFrame = 2;
            anim.BindCell(cell, "MNOSUCH");
            EXPECT_EQ(cell.m_cResCell.GetRes(), nullptr);
            EXPECT_EQ(cell.m_nCurrentSequence, 3);
            EXPECT_EQ(cell.m_nCurrentFrame, 2);
        }
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
    }
    {
        // An optional image is looked up silently; the animation's other cells share the memory.
        ErrLogCapture log;
        CVidCell optional;
        anim.BindCell(optional, "MNOSUCH2", FALSE);
        anim.BindCell(optional, "MNOSUCH", TRUE);
        EXPECT_EQ(optional.m_cResCell.GetRes(), nullptr);
        EXPECT_EQ(log.NewLines(), 0);
        EXPECT_EQ(anim.m_missingCellNames.size(), 2u);
    }
}

// The drawable test: FALSE without a resource or for an empty cycle, TRUE otherwise, and it leaves
// no demand behind. The first-frame test resolves the index as a draw would.
TEST_F(CAnimationBaseCellsTest, DrawableAndFirstFrameTests)
{
    CAnimationBase anim;
    CVidCell cellA, cellB, none;
    anim.BindCell(cellA, "MCELLA");
    anim.BindCell(cellB, "MCELLB");
    ASSERT_NE(cellA.m_cResCell.GetRes(), nullptr);
    ASSERT_NE(cellB.m_cResCell.GetRes(), nullptr);
    const LONG nDemands = cellA.m_cResCell.GetRes()->GetDemands();

    EXPECT_FALSE(CAnimationBase::IsCellDrawable(none));
    cellB.m_nCurrentSequence = 2;
    EXPECT_FALSE(CAnimationBase::IsCellDrawable(cellB));
    cellB.m_nCurrentSequence = 1;
    EXPECT_TRUE(CAnimationBase::IsCellDrawable(cellB));
    cellA.m_nCurrentSequence = 1;
    cellA.m_nCurrentFrame = 4; // resolves to frame 1
    EXPECT_TRUE(CAnimationBase::IsCellDrawable(cellA));
    EXPECT_EQ(cellA.m_pFrame, nullptr);
    EXPECT_EQ(cellA.m_cResCell.GetRes()->GetDemands(), nDemands);
    EXPECT_EQ(CAnimationBase::CellCycleCount(cellA), 4);
    EXPECT_EQ(CAnimationBase::CellCycleLength(cellA, 1), 3);
    EXPECT_EQ(CAnimationBase::CellCycleLength(cellB, 2), 0);
    EXPECT_EQ(CAnimationBase::CellCycleCount(none), 0);

    struct Row {
        SHORT nFrame;
        BOOL bLoop;
        BOOL bFirst;
    };
    const Row aRows[] = {
        { 0, TRUE, TRUE }, { 3, TRUE, TRUE }, { -1, TRUE, FALSE }, { -3, TRUE, TRUE }, { 2, TRUE, FALSE },
        { -5, FALSE, TRUE }, { 7, FALSE, FALSE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nFrame);
        cellA.m_nCurrentFrame = r.nFrame;
        cellA.SetLoop(r.bLoop);
        EXPECT_EQ(CAnimationBase::IsCellAtFirstFrame(cellA), r.bFirst);
    }
    none.m_nCurrentFrame = 0;
    EXPECT_TRUE(CAnimationBase::IsCellAtFirstFrame(none));
    none.m_nCurrentFrame = -1;
    EXPECT_FALSE(CAnimationBase::IsCellAtFirstFrame(none));
}

// A variant sound name is the stem with 'a' + k, the last variant the bare stem.
TEST_F(CAnimationBaseCellsTest, VariantSoundNames)
{
    struct Row {
        const char* szStem;
        int nVariants;
        int nDraw;
        const char* szName;
    };
    const Row aRows[] = {
        { "WAL_04 ", 4, 0, "WAL_04a" },
        { "WAL_04 ", 4, 2, "WAL_04c" },
        { "WAL_04 ", 4, 3, "WAL_04" },
        { "ARM_02", 7, 5, "ARM_02f" },
        { "ARM_02", 7, 6, "ARM_02" },
        { "LONGSTEMS", 2, 0, "LONGSTa" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szName);
        srand(SeedFor({ { r.nVariants, r.nDraw } }));
        char* szName = CAnimationBase::NewVariantSoundName(r.szStem, r.nVariants);
        EXPECT_STREQ(szName, r.szName);
        delete[] szName;
    }
}
