// Tests of the sprite cell's core: construction and re-pointing, the header source (BAM or BAH)
// and its holds, the sequence and frame rules, the queries, the frame fetch for a draw, the
// palette operations and the colour effects with their assertions. The BAMs come from the
// resource manager's override folder.
#include "CVidCell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "ForkDeathTests.h"

namespace {

// CLAMP: five frames, frame k of (k + 1) x (10 + k) pixels with its centre at (k, 20 + k), so a
// frame's size tells which one it is. Sequence 0 shows frames 0..4, sequence 1 frames 4..0,
// sequence 2 is empty (and last, so that its lookup lies past the table).
const int CLAMP_FRAMES = 5;

BamBuilder ClampBam()
{
    BamBuilder bam;
    for (int k = 0; k < CLAMP_FRAMES; k++) {
        BamFrameSpec frame;
        frame.nWidth = static_cast<WORD>(k + 1);
        frame.nHeight = static_cast<WORD>(10 + k);
        frame.nCentreX = static_cast<SHORT>(k);
        frame.nCentreY = static_cast<SHORT>(20 + k);
        // The fill value does not matter to the tests that use this sprite; they tell frames apart
        // by size and centre alone.
        frame.aPixels.assign(static_cast<size_t>(frame.nWidth) * frame.nHeight, 2);
        bam.AddFrame(frame);
    }
    bam.AddSequence({ 0, 1, 2, 3, 4 });
    bam.AddSequence({ 4, 3, 2, 1, 0 });
    bam.AddSequence({});
    return bam;
}

// Restates what ClampBam builds, by frame entry and not by position in a sequence: entry 3 is 4 x
// 13 pixels, and ClampCentre gives (3, 23) for it. A change to the builder's formulas has to be
// made in both helpers, and in the sizes some tests write out as numbers.
CSize ClampSize(int nEntry)
{
    return CSize(nEntry + 1, 10 + nEntry);
}

CPoint ClampCentre(int nEntry)
{
    return CPoint(nEntry, 20 + nEntry);
}

// Serves the sprites by name before the engine starts and keeps track of the resource objects a
// test holds, so that a test can read request and demand counts even after its cells are gone.
class CVidCellTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ServeBam("CLAMP", ClampBam());
        // The same sprite as CLAMP, but with a BAH beside its BAM. Since the frames are equal, the
        // same expected numbers can check both header sources.
        ServeBam("CLAMPH", ClampBam(), TRUE);
        ServeBam("SEQ0", BamBuilder::Seq0());
        ServeBam("LONG", BamBuilder::Long());
        ServeBam("SPRITE", BamBuilder::Sprite());
        // Found by name, but its bytes are no BAM.
        ServeFile("BADBAM.BAM", std::vector<BYTE>(40, 0x5A));
    }

    // The resource object of a name, held for the test (given back by TearDown).
    CRes* Hold(const char* szName, WORD nType)
    {
        CRes* pRes = Dimm().GetResObject(CResRef(szName), nType);
        // A null result is stored as well, which is why TearDown tests each pointer before giving
        // it back.
        m_aHeld.push_back(pRes);
        return pRes;
    }
    CResCell* HoldBam(const char* szName)
    {
        // The cast rests on having asked for the BAM type; a null pointer stays null through it.
        return static_cast<CResCell*>(Hold(szName, CVidCell::RES_TYPE_BAM));
    }

    // Gives the holds back before the base fixture is taken down, so that they return to the
    // resource manager that handed them out.
    void TearDown() override
    {
        for (CRes* pRes : m_aHeld) {
            if (pRes != nullptr) {
                Dimm().ReleaseResObject(pRes);
            }
        }
        m_aHeld.clear();
        CSpriteFixture::TearDown();
    }

    // Gives back what a successful GetFrame left for the draw.
    static void EndDraw(CVidCell& cell)
    {
        // A successful GetFrame(FALSE) leaves two things, the frame pointer and one demand on the
        // BAM, and both must go or the following check for 0 demands fails. After GetFrame(TRUE)
        // the demand is the caller's own, so there only the pointer is to be cleared.
        cell.m_pFrame = nullptr;
        cell.m_cResCell.GetRes()->Release();
    }

    // One entry for each Hold call: an object asked for twice is listed twice and given back
    // twice.
    std::vector<CRes*> m_aHeld;
};

// Runs f in a death-test child with the error log in a shared folder, and expects the assertion
// with the expression text sExp.
template <class F> void ExpectAssertion(F f, const std::string& sExp)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_VIDCELL_DEATH_DIR");
    // The child has to die of SIGABRT. If f returns, the child exits with 0 and the expectation
    // fails. The empty pattern accepts whatever stands on the error stream, because the
    // assertion's text is looked for in the log below.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            f();
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        // The line breaks around the expression make the match cover its whole line: with "FALSE",
        // a longer expression that merely begins with FALSE does not pass.
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: " + sExp + "\n"), std::string::npos) << logs.ErrorLog();
    }
}

// ---- construction and resources ------------------------------------------------------------------

TEST_F(CVidCellTest, ConstructionRequestsTheBamAndTheBahOfTheName)
{
    // A default cell names no resource, yet its setters, colour effects and luminous ranges work.
    // Later tests use such a cell wherever no sprite is needed.
    CVidCell empty;
    EXPECT_EQ(empty.m_cResCell.GetRes(), nullptr);
    EXPECT_EQ(empty.m_cResBAH.GetRes(), nullptr);
    EXPECT_EQ(empty.m_nCurrentFrame, 0);
    EXPECT_EQ(empty.m_nCurrentSequence, 0);
    EXPECT_EQ(empty.m_bLoop, TRUE);
    EXPECT_EQ(empty.m_bPaletteSet, FALSE);
    EXPECT_EQ(empty.m_pFrame, nullptr);
    EXPECT_EQ(empty.m_bShadowOn, TRUE);
    EXPECT_EQ(empty.m_bDoubleSize, FALSE);

    // These holds keep the objects alive past the inner scope, so their counts can still be read
    // at the end. A hold does not count as a request: with one hold and one cell the count is 1.
    CResCell* pBam = HoldBam("CLAMP");
    CResCell* pBamH = HoldBam("CLAMPH");
    CRes* pBah = Hold("CLAMPH", CVidCell::RES_TYPE_BAH);
    ASSERT_NE(pBam, nullptr);
    ASSERT_NE(pBamH, nullptr);
    ASSERT_NE(pBah, nullptr);
    {
        CVidCell cell(CResRef("CLAMP"), TRUE);
        EXPECT_EQ(cell.m_cResCell.GetRes(), pBam);
        EXPECT_EQ(cell.m_cResBAH.GetRes(), nullptr) << "no CLAMP.BAH";
        EXPECT_EQ(pBam->m_nRequests.load(), 1);
        EXPECT_TRUE(pBam->m_bCopyTables) << "without a BAH the BAM keeps its tables";
        EXPECT_EQ(cell.m_bDoubleSize, TRUE);
        EXPECT_EQ(cell.m_bLoop, TRUE);

        CVidCell cellH(CResRef("CLAMPH"), FALSE);
        EXPECT_EQ(cellH.m_cResCell.GetRes(), pBamH);
        EXPECT_EQ(cellH.m_cResBAH.GetRes(), pBah);
        EXPECT_EQ(pBamH->m_nRequests.load(), 1);
        EXPECT_EQ(pBah->m_nRequests.load(), 1);
        EXPECT_FALSE(pBamH->m_bCopyTables) << "the BAH holds the tables";
    }
    // Both cells are destroyed by now, and each destructor has cancelled its request on the BAM,
    // and on the BAH where there was one.
    EXPECT_EQ(pBam->m_nRequests.load(), 0);
    EXPECT_EQ(pBamH->m_nRequests.load(), 0);
    EXPECT_EQ(pBah->m_nRequests.load(), 0);
}

// Sequence 1 and frame 3 are set first so that the reset to 0 is visible. The old BAM is held by
// the test, because its request count is read after the cell has let go of it.
TEST_F(CVidCellTest, SetResRefRepointsTheCellAndResetsItsFrame)
{
    CResCell* pBam = HoldBam("CLAMP");
    CResCell* pBamH = HoldBam("CLAMPH");
    CVidCell cell(CResRef("CLAMP"), FALSE);
    cell.SetSequence(1);
    cell.SetFrame(3);

    cell.SetResRef(CResRef("CLAMPH"), TRUE);
    EXPECT_EQ(cell.m_cResCell.GetRes(), pBamH);
    EXPECT_NE(cell.m_cResBAH.GetRes(), nullptr);
    EXPECT_EQ(pBam->m_nRequests.load(), 0) << "the old BAM's request is cancelled";
    EXPECT_EQ(pBamH->m_nRequests.load(), 1);
    EXPECT_EQ(cell.m_nCurrentSequence, 0);
    EXPECT_EQ(cell.m_nCurrentFrame, 0);
    EXPECT_EQ(cell.m_bDoubleSize, TRUE);

    // Leaving out the second argument does not keep the earlier setting: double size goes from
    // TRUE back to FALSE.
    cell.SetResRef(CResRef("NOSUCH"));
    EXPECT_EQ(cell.m_cResCell.GetRes(), nullptr) << "an unknown name leaves the cell without a BAM";
    EXPECT_EQ(cell.m_cResBAH.GetRes(), nullptr);
    EXPECT_EQ(pBamH->m_nRequests.load(), 0);
    EXPECT_EQ(cell.m_bDoubleSize, FALSE);
}

TEST_F(CVidCellTest, CellWithoutBamAnswersNothing)
{
    CVidCell cell(CResRef("NOSUCH"), FALSE);
    ASSERT_EQ(cell.m_cResCell.GetRes(), nullptr);
    // The sevens show whether an output is written. Without a BAM the two current-frame queries
    // set it to zero, while for a BAM that does not parse, in the next test, GetCurrentFrameSize
    // leaves it alone.
    CSize size(7, 7);
    CPoint point(7, 7);
    EXPECT_EQ(cell.GetNumberSequences(FALSE), 0);
    EXPECT_EQ(cell.GetSequenceLength(0, FALSE), 0);
    EXPECT_FALSE(cell.GetCurrentFrameSize(size, FALSE));
    EXPECT_EQ(size, CSize(0, 0));
    EXPECT_FALSE(cell.GetCurrentCenterPoint(point, FALSE));
    EXPECT_EQ(point, CPoint(0, 0));
    EXPECT_FALSE(cell.IsEndOfSequence(FALSE));
    EXPECT_FALSE(cell.IsFrameInSequence(FALSE));
    EXPECT_FALSE(cell.GetFrame(FALSE));
    EXPECT_EQ(cell.m_pFrame, nullptr);
}

// A BAM whose bytes do not parse: every query fails and no demand is left behind.
TEST_F(CVidCellTest, UnreadableBamFailsWithoutLeavingADemand)
{
    // The name is found, so the cell does get a resource object; the failure shows only when a
    // query needs the contents.
    CVidCell cell(CResRef("BADBAM"), FALSE);
    CResCell* pRes = cell.m_cResCell.GetRes();
    ASSERT_NE(pRes, nullptr);
    CSize size(7, 7);
    EXPECT_EQ(cell.GetNumberSequences(FALSE), 0);
    EXPECT_EQ(cell.GetSequenceLength(0, FALSE), 0);
    EXPECT_FALSE(cell.GetCurrentFrameSize(size, FALSE));
    EXPECT_EQ(size, CSize(7, 7)) << "output untouched";
    EXPECT_FALSE(cell.IsEndOfSequence(FALSE));
    EXPECT_FALSE(cell.GetFrame(FALSE));
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(pRes->GetDemands(), 0);
}

// ---- sequence and frame rules --------------------------------------------------------------------

TEST_F(CVidCellTest, SequenceAndFrameAreBroughtIntoRange)
{
    // With looping the frame is taken modulo the length, and a negative remainder has the length
    // added: 7 becomes 2, and -6 leaves -1 and becomes 4. Without looping it is clamped to 0..4. A
    // sequence past the count becomes 0 first and the frame is then fitted to that one, so
    // sequence 0xFFFF with frame 9 ends on frame 4 of sequence 0. An empty sequence gives frame 0
    // and no entry.
    const struct {
        BOOL bLoop;
        WORD nSequence;
        SHORT nFrame;
        WORD nExpSequence;
        SHORT nExpFrame;
        int nExpEntry; // -1: no frame entry
    } cases[] = {
        { TRUE, 0, 7, 0, 2, 2 },
        { TRUE, 0, 5, 0, 0, 0 },
        { TRUE, 0, 4, 0, 4, 4 },
        { TRUE, 0, -1, 0, 4, 4 },
        { TRUE, 0, -5, 0, 0, 0 },
        { TRUE, 0, -6, 0, 4, 4 },
        { TRUE, 0, -32768, 0, 2, 2 }, // -32768 mod 5 = -3
        { FALSE, 0, 7, 0, 4, 4 },
        { FALSE, 0, -1, 0, 0, 0 },
        { FALSE, 0, 32767, 0, 4, 4 },
        { TRUE, 1, 6, 1, 1, 3 }, // sequence 1 is frames 4..0
        { TRUE, 2, 3, 2, 0, -1 }, // the empty sequence
        { FALSE, 2, 3, 2, 0, -1 },
        { FALSE, 2, -4, 2, 0, -1 },
        { TRUE, 3, 2, 0, 2, 2 }, // past the sequence count
        { TRUE, 0xFFFF, 9, 0, 4, 4 },
    };
    CVidCell cell(CResRef("CLAMP"), FALSE);
    CResCell* pRes = cell.m_cResCell.GetRes();
    ASSERT_NE(pRes, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "loop " << c.bLoop << " sequence " << c.nSequence << " frame " << c.nFrame);
        // One cell serves all rows, so each row sets all three values again: the fetch of the row
        // before may have changed the sequence and frame.
        cell.SetLoop(c.bLoop);
        cell.SetSequence(c.nSequence);
        cell.SetFrame(c.nFrame);

        // The queries bring copies into range; the cell is not changed.
        CSize size;
        CPoint point;
        // The queries have to run before the fetch. Afterwards the members would already be in
        // range, and the row would no longer show that the queries do the fitting themselves.
        EXPECT_EQ(cell.GetCurrentFrameSize(size, FALSE), c.nExpEntry >= 0 ? TRUE : FALSE);
        EXPECT_EQ(cell.GetCurrentCenterPoint(point, FALSE), c.nExpEntry >= 0 ? TRUE : FALSE);
        if (c.nExpEntry >= 0) {
            EXPECT_EQ(size, ClampSize(c.nExpEntry));
            EXPECT_EQ(point, ClampCentre(c.nExpEntry));
        }
        EXPECT_EQ(cell.m_nCurrentSequence, c.nSequence);
        EXPECT_EQ(cell.m_nCurrentFrame, c.nFrame);

        // The fetch for a draw brings the members themselves into range.
        const BOOL bFetched = cell.GetFrame(FALSE);
        // The members are brought into range even when the fetch fails: on the empty sequence
        // frame 3 becomes 0, although no frame is found.
        EXPECT_EQ(cell.m_nCurrentSequence, c.nExpSequence);
        EXPECT_EQ(cell.m_nCurrentFrame, c.nExpFrame);
        ASSERT_EQ(bFetched, c.nExpEntry >= 0 ? TRUE : FALSE);
        if (bFetched) {
            ASSERT_NE(cell.m_pFrame, nullptr);
            EXPECT_EQ(CSize(cell.m_pFrame->nWidth, cell.m_pFrame->nHeight), ClampSize(c.nExpEntry));
            EXPECT_EQ(pRes->GetDemands(), 1) << "the fetch leaves its demand for the draw";
            EndDraw(cell);
        } else {
            EXPECT_EQ(cell.m_pFrame, nullptr);
        }
        // Holds on both paths: EndDraw has given back the demand of a successful fetch, and a
        // failed fetch must have given back its own.
        EXPECT_EQ(pRes->GetDemands(), 0);
    }
}

TEST_F(CVidCellTest, FetchDemandsOnlyWhenTheCallerHasNot)
{
    CVidCell cell(CResRef("CLAMP"), TRUE);
    CResCell* pRes = cell.m_cResCell.GetRes();
    ASSERT_NE(pRes, nullptr);
    // The caller's own demand, matched by the Release at the end of the test.
    ASSERT_NE(pRes->Demand(), nullptr);
    ASSERT_TRUE(cell.GetFrame(TRUE));
    EXPECT_EQ(pRes->GetDemands(), 1) << "the caller's demand serves";
    // EndDraw would be wrong here, as it would also release the one demand there is, which is the
    // caller's.
    cell.m_pFrame = nullptr;
    // Only the low byte says so.
    ASSERT_TRUE(cell.GetFrame(0x100));
    // The low byte of 0x100 is 0, so the argument counts as FALSE and the fetch adds a demand of
    // its own to the caller's: 1 + 1 = 2.
    EXPECT_EQ(pRes->GetDemands(), 2);
    // Frames are looked up at double size.
    EXPECT_EQ(CSize(cell.m_pFrame->nWidth, cell.m_pFrame->nHeight), CSize(2, 20));
    EndDraw(cell);
    pRes->Release();
    EXPECT_EQ(pRes->GetDemands(), 0);
}

// The setters take any value and succeed even without a sprite. Bringing a number into range is
// left to the queries and the fetch, which know the sequence.
TEST_F(CVidCellTest, FrameSetters)
{
    CVidCell cell;
    EXPECT_TRUE(cell.SetFrame(32767));
    EXPECT_TRUE(cell.FrameAdvance());
    EXPECT_EQ(cell.m_nCurrentFrame, -32768) << "16-bit";
    EXPECT_TRUE(cell.SetSequence(0xFFFF));
    EXPECT_EQ(cell.m_nCurrentSequence, 0xFFFF);
    cell.SetLoop(0);
    EXPECT_EQ(cell.m_bLoop, FALSE);
    // Here the whole value counts, unlike GetFrame's argument, of which only the low byte is read:
    // 0x100 means TRUE and is stored as TRUE.
    cell.SetLoop(0x100);
    EXPECT_EQ(cell.m_bLoop, TRUE);
}

// ---- queries -------------------------------------------------------------------------------------

TEST_F(CVidCellTest, HeaderWithNoSequencesMeans256)
{
    CVidCell cell(CResRef("SEQ0"), FALSE);
    // A count of 0 in the header is read as 256, so the valid sequence numbers are 0..255 and 256
    // is the first one past the end. For that one GetSequenceLength answers 0 and does not assert.
    EXPECT_EQ(cell.GetNumberSequences(FALSE), 256);
    EXPECT_EQ(cell.GetSequenceLength(200, FALSE), 1);
    EXPECT_EQ(cell.GetSequenceLength(255, FALSE), 1);
    EXPECT_EQ(cell.GetSequenceLength(256, FALSE), 0);
    cell.SetSequence(200);
    // Each sequence asked about here has a single frame, so frame 0 is both inside the sequence
    // and its end.
    EXPECT_TRUE(cell.IsFrameInSequence(FALSE));
    EXPECT_TRUE(cell.IsEndOfSequence(FALSE));
    CSize size;
    EXPECT_TRUE(cell.GetFrameSize(200, 0, size, FALSE));
    ASSERT_TRUE(cell.GetFrame(FALSE));
    // Were the count taken as 0, the fetch would treat 200 as out of range and put the cell back
    // on sequence 0.
    EXPECT_EQ(cell.m_nCurrentSequence, 200) << "sequence 200 is valid";
    EndDraw(cell);
}

TEST_F(CVidCellTest, LongSequenceLengthIsTakenTo8Bits)
{
    CVidCell cell(CResRef("LONG"), FALSE);
    // Sequence 0 has 300 frames, as the checks on frames 299 and 300 show, and 300 - 256 = 44 is
    // what remains in 8 bits. Code that needs the last frame of a long sequence cannot work it out
    // from this result.
    EXPECT_EQ(cell.GetSequenceLength(0, FALSE), 44);
    EXPECT_EQ(cell.GetSequenceLength(1, FALSE), 0);
    // The rules use the full count.
    cell.SetFrame(299);
    EXPECT_TRUE(cell.IsEndOfSequence(FALSE));
    cell.SetFrame(43);
    // Frame 43 would be the end if the rule went by the reported length of 44.
    EXPECT_FALSE(cell.IsEndOfSequence(FALSE));
    EXPECT_TRUE(cell.IsFrameInSequence(FALSE));
    cell.SetFrame(300);
    EXPECT_FALSE(cell.IsFrameInSequence(FALSE));
}

TEST_F(CVidCellTest, EndOfSequenceAndFrameInSequence)
{
    // Both queries use the frame number as it stands, without looping or clamping. Only the exact
    // last frame is the end: 4 is, 5 is not, though looping would make 5 a valid frame 0. Frame -1
    // counts as in the sequence. An empty sequence answers TRUE to both for frames 0 and 9 alike,
    // and a sequence past the count answers FALSE to both.
    const struct {
        WORD nSequence;
        SHORT nFrame;
        BOOL bEnd;
        BOOL bIn;
    } cases[] = {
        { 0, 0, FALSE, TRUE },
        { 0, 1, FALSE, TRUE },
        { 0, 3, FALSE, TRUE },
        { 0, 4, TRUE, TRUE },
        { 0, 5, FALSE, FALSE },
        { 0, -1, FALSE, TRUE },
        { 2, 0, TRUE, TRUE }, // empty
        { 2, 9, TRUE, TRUE },
        { 3, 0, FALSE, FALSE }, // out of range
        { 3, 4, FALSE, FALSE },
    };
    CVidCell cell(CResRef("CLAMP"), FALSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sequence " << c.nSequence << " frame " << c.nFrame);
        cell.SetSequence(c.nSequence);
        cell.SetFrame(c.nFrame);
        EXPECT_EQ(cell.IsEndOfSequence(FALSE), c.bEnd);
        EXPECT_EQ(cell.IsFrameInSequence(FALSE), c.bIn);
        EXPECT_EQ(cell.m_nCurrentFrame, c.nFrame);
    }
    // Ten rows with two queries each have run on this cell, so a single query that kept its demand
    // would show here.
    EXPECT_EQ(cell.m_cResCell.GetRes()->GetDemands(), 0);
}

TEST_F(CVidCellTest, NamedFrameQueriesTakeMinusOneAsCurrent)
{
    // CLAMP is answered from the BAM and CLAMPH from its BAH; the results must not differ.
    for (const char* szName : { "CLAMP", "CLAMPH" }) {
        SCOPED_TRACE(szName);
        CVidCell cell(CResRef(szName), FALSE);
        CSize size;
        CPoint point;
        // Sequence -1 is the current one: frame 3 of sequence 1 is entry 1.
        cell.SetSequence(1);
        cell.SetFrame(0);
        ASSERT_TRUE(cell.GetFrameSize(-1, 3, size, FALSE));
        EXPECT_EQ(size, ClampSize(1));
        ASSERT_TRUE(cell.GetFrameCenterPoint(-1, 3, point, FALSE));
        EXPECT_EQ(point, ClampCentre(1));
        // Frame -1 is the current frame of the current sequence (0), whatever the sequence says:
        // entry 1, not entry 3 (frame 1 of sequence 1).
        cell.SetSequence(0);
        cell.SetFrame(1);
        ASSERT_TRUE(cell.GetFrameSize(1, -1, size, FALSE));
        EXPECT_EQ(size, ClampSize(1));
        ASSERT_TRUE(cell.GetFrameCenterPoint(1, -1, point, FALSE));
        EXPECT_EQ(point, ClampCentre(1));
        // Explicit numbers.
        ASSERT_TRUE(cell.GetFrameSize(1, 0, size, FALSE));
        // Sequence 1 runs backwards, so its frame 0 is entry 4, which is 5 x 14.
        EXPECT_EQ(size, ClampSize(4));
        // The current frame is not brought into range: frame -3 has no entry.
        cell.SetFrame(-3);
        size = CSize(7, 7);
        // GetCurrentFrameSize would loop -3 round to frame 2. This query takes the current frame
        // as it is and fails quietly with the output untouched, whereas an explicit frame number
        // past the end is an assertion.
        EXPECT_FALSE(cell.GetFrameSize(0, -1, size, FALSE));
        EXPECT_EQ(size, CSize(7, 7));
    }
}

// With a BAH attached every size, centre and sequence query reads it: the BAM is never demanded,
// nor even loaded.
TEST_F(CVidCellTest, BahAnswersTheQueriesWithoutTheBam)
{
    // The cell is at double size, so each expected size and centre is twice that of its entry.
    CVidCell cell(CResRef("CLAMPH"), TRUE);
    CResCell* pBam = cell.m_cResCell.GetRes();
    CResBAH* pBah = cell.m_cResBAH.GetRes();
    ASSERT_NE(pBam, nullptr);
    ASSERT_NE(pBah, nullptr);
    CSize size;
    CPoint point;
    cell.SetSequence(1);
    // Deliberately past the five frames. The current-frame queries loop it to 6 - 5 = 1, and frame
    // 1 of sequence 1 is entry 3.
    cell.SetFrame(6);
    for (int nRound = 0; nRound < 2; nRound++) { // first with the BAH's demand, then its copies
        SCOPED_TRACE(nRound);
        EXPECT_EQ(cell.GetNumberSequences(FALSE), 3);
        EXPECT_EQ(cell.GetSequenceLength(0, FALSE), CLAMP_FRAMES);
        ASSERT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
        EXPECT_EQ(size, CSize(2 * 4, 2 * 13)) << "frame 6 of sequence 1 is entry 3, doubled";
        ASSERT_TRUE(cell.GetCurrentCenterPoint(point, FALSE));
        EXPECT_EQ(point, CPoint(2 * 3, 2 * 23));
        ASSERT_TRUE(cell.GetFrameSize(0, 2, size, FALSE));
        EXPECT_EQ(size, CSize(2 * 3, 2 * 12));
        // These two do not loop the frame: 6 is neither the last frame nor inside the sequence,
        // although the size query above resolved it to frame 1.
        EXPECT_FALSE(cell.IsEndOfSequence(FALSE));
        EXPECT_FALSE(cell.IsFrameInSequence(FALSE));
        EXPECT_EQ(pBam->GetDemands(), 0);
        EXPECT_EQ(pBam->m_pData, nullptr) << "the BAM is not loaded";
        EXPECT_EQ(pBah->GetDemands(), 0);
    }
    // Drawing reads the BAM.
    ASSERT_TRUE(cell.GetFrame(FALSE));
    EXPECT_EQ(pBam->GetDemands(), 1);
    EndDraw(cell);
}

// Without a BAH the first query demands the BAM; its kept tables answer the next ones.
TEST_F(CVidCellTest, QueriesGiveTheirDemandsBack)
{
    CVidCell cell(CResRef("CLAMP"), FALSE);
    CResCell* pRes = cell.m_cResCell.GetRes();
    ASSERT_NE(pRes, nullptr);
    CSize size;
    EXPECT_EQ(cell.GetNumberSequences(FALSE), 3);
    // The query has already given its demand back; the queries that follow must leave the count at
    // 0 too.
    EXPECT_EQ(pRes->GetDemands(), 0);
    EXPECT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
    EXPECT_EQ(cell.GetSequenceLength(1, FALSE), CLAMP_FRAMES);
    EXPECT_EQ(pRes->GetDemands(), 0);
    // A caller that holds the demand keeps it.
    ASSERT_NE(pRes->Demand(), nullptr);
    EXPECT_TRUE(cell.GetFrameSize(0, 0, size, TRUE));
    EXPECT_TRUE(cell.IsFrameInSequence(TRUE));
    // TRUE tells the queries that the caller holds the demand. They neither add one nor release
    // the caller's, so the count stays at 1 until the test's own Release.
    EXPECT_EQ(pRes->GetDemands(), 1);
    pRes->Release();
}

// ---- palette -------------------------------------------------------------------------------------

TEST_F(CVidCellTest, PaletteIsTheBamsUnlessOneIsSet)
{
    // The cell's palette points at this storage after SetPalette, as the pointer check below
    // shows, so the vector has to outlive the cells made in the loop.
    std::vector<RGBQUAD> aOwn(256);
    for (int i = 0; i < 256; i++) {
        // The members are in the order blue, green, red: entry 10 is blue 245, green 10, red 6.
        // The channels run differently, so swapped channels or shifted entries show up.
        aOwn[i] = { static_cast<BYTE>(255 - i), static_cast<BYTE>(i), static_cast<BYTE>(i / 2 + 1), 0 };
    }
    const std::vector<RGBQUAD> aBam = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 1);
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const auto expectTable = [this](const std::vector<RGBQUAD>& aEntries) {
            for (int i = 0; i < 256; i++) {
                const RGBQUAD& q = aEntries[i];
                // The realized table is static and shared, so it must be read right after the
                // realize under test. A failed assertion here leaves only the lambda, and the test
                // goes on.
                ASSERT_EQ(CVidImage::m_realizedPalette[i], SurfaceValue(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)))
                    << "entry " << i;
            }
        };
        CVidCell cell(CResRef("SPRITE"), FALSE);
        CResCell* pRes = cell.m_cResCell.GetRes();
        ASSERT_NE(pRes, nullptr);

        // The BAM's colours, demanded around the realize when the caller holds no demand.
        cell.RealizePalette(0);
        expectTable(aBam);
        EXPECT_EQ(pRes->GetDemands(), 0);
        EXPECT_EQ(cell.m_bPaletteSet, FALSE);

        cell.SetPaletteData(aOwn.data(), 256, CVidPalette::TYPE_RESOURCE);
        EXPECT_EQ(cell.m_bPaletteSet, TRUE);
        cell.RealizePalette(0);
        expectTable(aOwn);

        // A null pointer takes the set palette away. The TYPE_RANGE passed with it is not adopted:
        // the palette is left as an empty TYPE_RESOURCE one, and the next realize uses the BAM's
        // colours again.
        cell.SetPaletteData(nullptr, 256, CVidPalette::TYPE_RANGE);
        EXPECT_EQ(cell.m_bPaletteSet, FALSE);
        EXPECT_EQ(cell.m_cPalette.m_nType, CVidPalette::TYPE_RESOURCE);
        EXPECT_EQ(cell.m_cPalette.m_nEntries, 0);
        // Held across the realize and the checks, so that the BAM's palette table is in place when
        // the two pointers are compared.
        ASSERT_NE(pRes->Demand(), nullptr);
        cell.RealizePalette(0);
        EXPECT_EQ(cell.m_cPalette.m_pPalette, pRes->GetPalette()) << "the BAM's table is installed";
        expectTable(aBam);
        pRes->Release();

        CVidPalette other(CVidPalette::TYPE_RESOURCE);
        other.SetPalette(aOwn.data(), 256, CVidPalette::TYPE_RESOURCE);
        cell.SetPalette(other);
        EXPECT_EQ(cell.m_bPaletteSet, TRUE);
        EXPECT_EQ(cell.m_cPalette.m_pPalette, aOwn.data()) << "the colours are shared";
        cell.RealizePalette(0);
        expectTable(aOwn);
        EXPECT_EQ(pRes->GetDemands(), 0);
        Deactivate();
    }
}

// ---- colour effects ------------------------------------------------------------------------------

TEST_F(CVidCellTest, ColourEffectWordsAreAllocatedOnceAndFreed)
{
    CVidCell cell;
    // A word belongs to one kind of effect and one range. Setting the same pair again changes the
    // colour and period in place, and the other two kinds stay null for that range.
    cell.SetColorEffect(CVIDIMG_EFFECT_TINT, 3, RGB(1, 2, 3), 4);
    COLORREF* pWord = cell.m_pRangeTint[3];
    ASSERT_NE(pWord, nullptr);
    EXPECT_EQ(*pWord, RGB(1, 2, 3));
    EXPECT_EQ(cell.m_nRangeTintPeriod[3], 4);
    cell.SetColorEffect(CVIDIMG_EFFECT_TINT, 3, RGB(9, 8, 7), 1);
    EXPECT_EQ(cell.m_pRangeTint[3], pWord) << "the word is reused";
    EXPECT_EQ(*pWord, RGB(9, 8, 7));
    EXPECT_EQ(cell.m_nRangeTintPeriod[3], 1);
    EXPECT_EQ(cell.m_pRangeLighten[3], nullptr);
    EXPECT_EQ(cell.m_pRangeAdd[3], nullptr);

    cell.SetColorEffect(CVIDIMG_EFFECT_LIGHTEN, 6, RGB(5, 5, 5), 10);
    cell.SetColorEffect(CVIDIMG_EFFECT_ADD, 3, RGB(6, 6, 6), 2);
    ASSERT_NE(cell.m_pRangeLighten[6], nullptr);
    EXPECT_EQ(*cell.m_pRangeLighten[6], RGB(5, 5, 5));
    EXPECT_EQ(cell.m_nRangeLightenPeriod[6], 10);
    ASSERT_NE(cell.m_pRangeAdd[3], nullptr);
    EXPECT_EQ(cell.m_nRangeAddPeriod[3], 2);

    // The form for the whole sprite keeps its words at index 0 of the same arrays, which is where
    // DeleteResPaletteAffect clears them further down.
    cell.SetColorEffectAll(CVIDIMG_EFFECT_ADD, RGB(16, 16, 16), 1);
    cell.SetColorEffectAll(CVIDIMG_EFFECT_TINT, RGB(200, 0, 0), 5);
    ASSERT_NE(cell.m_pRangeAdd[0], nullptr);
    EXPECT_EQ(*cell.m_pRangeAdd[0], RGB(16, 16, 16));
    ASSERT_NE(cell.m_pRangeTint[0], nullptr);
    EXPECT_EQ(cell.m_nRangeTintPeriod[0], 5);

    // Takes away the words of each kind for this one range, here the tint and the add.
    cell.DeleteRangeAffects(3);
    EXPECT_EQ(cell.m_pRangeTint[3], nullptr);
    EXPECT_EQ(cell.m_pRangeAdd[3], nullptr);
    EXPECT_NE(cell.m_pRangeLighten[6], nullptr) << "other ranges keep theirs";

    cell.DeleteResPaletteAffect();
    EXPECT_EQ(cell.m_pRangeTint[0], nullptr);
    EXPECT_EQ(cell.m_pRangeAdd[0], nullptr);
    // The periods go back to 0 along with the words.
    EXPECT_EQ(cell.m_nRangeTintPeriod[0], 0);
    EXPECT_EQ(cell.m_nRangeAddPeriod[0], 0);

    cell.DeleteAllRangeAffects();
    for (int n = 0; n < CVIDIMG_NUM_RANGES; n++) {
        EXPECT_EQ(cell.m_pRangeTint[n], nullptr);
        EXPECT_EQ(cell.m_pRangeLighten[n], nullptr);
        EXPECT_EQ(cell.m_pRangeAdd[n], nullptr);
    }
    // Words still set at destruction are freed by it (the leak checker would say otherwise).
    cell.SetColorEffect(CVIDIMG_EFFECT_LIGHTEN, 1, RGB(1, 1, 1), 1);
    cell.SetColorEffectAll(CVIDIMG_EFFECT_TINT, RGB(1, 1, 1), 1);
}

TEST_F(CVidCellTest, LuminousRangesAreBitsOfTheRecord)
{
    CVidCell cell;
    cell.SuppressTint(0);
    cell.SuppressTint(6);
    // Range n is bit n: ranges 0 and 6 give 0x01 + 0x40 = 0x41.
    EXPECT_EQ(cell.m_nLuminousRanges, 0x41);
    // Suppressing a range twice leaves its bit set, so this is no toggle; only the bit of range 0
    // goes, which leaves 0x40.
    cell.SuppressTint(6);
    cell.UnsuppressTint(0);
    EXPECT_EQ(cell.m_nLuminousRanges, 0x40);
    // A range that does not exist is ignored here, while SetColorEffect and DeleteRangeAffects
    // assert on one.
    cell.SuppressTint(200); // no such range
    cell.UnsuppressTint(200);
    EXPECT_EQ(cell.m_nLuminousRanges, 0x40);
}

// ---- assertions ----------------------------------------------------------------------------------

TEST_F(CVidCellTest, EffectKindAndRangeOutsideTheirSetsAreAssertions)
{
    ExpectAssertion(
        [] {
            CVidCell cell;
            // Kind 3 is none of tint, lighten and add. The range is a valid one, so the kind alone
            // causes the assertion.
            cell.SetColorEffect(3, 0, RGB(1, 1, 1), 1);
        },
        "FALSE");
    ExpectAssertion(
        [] {
            CVidCell cell;
            // The ranges are 0..6, so 7 is the first one outside. The expected string is the
            // asserted expression as text, and rewording the condition in the cell means changing
            // it here too.
            cell.SetColorEffect(CVIDIMG_EFFECT_TINT, 7, RGB(1, 1, 1), 1);
        },
        "nRangeId < CVidPalette::NUM_RANGES");
    ExpectAssertion(
        [] {
            CVidCell cell;
            cell.SetColorEffectAll(3, RGB(1, 1, 1), 1);
        },
        "FALSE");
    ExpectAssertion(
        [] {
            CVidCell cell;
            cell.DeleteRangeAffects(7);
        },
        "nRangeId < CVidPalette::NUM_RANGES");
}

TEST_F(CVidCellTest, NamedFrameOutsideTheSpriteIsAnAssertion)
{
    ExpectAssertion(
        [] {
            CVidCell cell(CResRef("CLAMP"), FALSE);
            CSize size;
            // The valid sequences are 0..2. GetSequenceLength and the current-frame queries accept
            // a number past them, but a query that names its frame treats it as a caller's error.
            cell.GetFrameSize(3, 0, size, FALSE);
        },
        "nSequence < ((GetResBamHeader()->nSequences==0) ? 256 : GetResBamHeader()->nSequences)");
    ExpectAssertion(
        [] {
            CVidCell cell(CResRef("CLAMP"), FALSE);
            CPoint point;
            // Frame 5 is the first past the five frames of sequence 0; an explicit number is
            // neither looped nor clamped.
            cell.GetFrameCenterPoint(0, 5, point, FALSE);
        },
        "nFrame < GetResSequences()[nSequence].nFrames");
    ExpectAssertion(
        [] {
            CVidCell cell;
            CSize size;
            // Without a BAM this asserts, where GetCurrentFrameSize returns FALSE and a size of
            // zero.
            cell.GetFrameSize(0, 0, size, FALSE);
        },
        "pRes != NULL");
    ExpectAssertion(
        [] {
            CVidCell cell;
            // With no palette set the colours have to come from the BAM, and this cell has none.
            cell.RealizePalette(0);
        },
        "pRes != NULL");
}

} // namespace
