// Tests of the loading-progress record: the scaling of AddActionTarget (single precision,
// unsigned comparisons, both assertions), Initialize, and the per-player slots with their range
// assertion.
#include "ForkDeathTests.h"
#include "CProgressBar.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "CDeathLogFolder.h"

namespace {

// Checks the arithmetic and the range rules of the progress record. The scaling and slot tests set
// fields or slots on a fresh CProgressBar, make the call and compare the results. The death test
// makes each broken call in a child process, whose error output goes to a log; the parent then
// reads that log and passes it to ExpectAssertion, which looks for the assertion's heading and the
// exact text of the failed expression.
void ExpectAssertion(const std::string& sErr, const char* szExpression)
{
    // The search stops after "Line: ", so the assertion may move within its source file without
    // breaking the test.
    EXPECT_NE(sErr.find("ASSERTION FAILED!\nFile: CProgressBar.cpp\nLine: "), std::string::npos) << sErr;
    // The blank lines on both sides are part of the search, so the expression has to match as a
    // whole and not as a piece of a longer one.
    EXPECT_NE(sErr.find(std::string("\n\nExp: ") + szExpression + "\n\nMsg: no msg.\n"), std::string::npos)
        << sErr;
}

} // namespace

TEST(CProgressBarTest, AddActionTargetScalesTheRemainingPart)
{
    // The remaining part grows by n, and both figures are scaled by the same factor. For 25 of 100
    // plus 50, f = (75 + 50) / 75; the target is 166.67, cut to 166, and the progress 41.67, cut
    // to 41. When the progress has reached the old or the new target, both become n + t: 50 of 100
    // with -60 gives 40 and 40.
    const struct {
        LONG nProgress;
        LONG nTarget;
        int n;
        LONG nExpectedTarget;
        LONG nExpectedProgress;
    } cases[] = {
        { 25, 100, 50, 166, 41 }, // f = 125 / 75 in single precision
        { 100, 100, 50, 150, 150 }, // complete: both n + t
        { 0, 100, 50, 150, 0 },
        { 99, 100, 1, 200, 198 },
        { 10, 100, -60, 33, 3 }, // the target shrinks with the bar's fraction
        { 50, 100, -60, 40, 40 }, // progress past the new target: complete
        { 120, 100, 50, 150, 150 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nProgress << "/" << c.nTarget << " + " << c.n);
        CProgressBar bar;
        bar.m_nActionProgress = c.nProgress;
        bar.m_nActionTarget = c.nTarget;
        bar.AddActionTarget(c.n);
        EXPECT_EQ(bar.m_nActionTarget, c.nExpectedTarget);
        EXPECT_EQ(bar.m_nActionProgress, c.nExpectedProgress);
    }
    // The fraction is computed in single precision: 16,777,217 is no float, so f comes out as
    // 16777218 / 16777216 and the target as 16,777,220 (in double it would be 16,777,219).
    CProgressBar bar;
    bar.m_nActionProgress = 1;
    // The remaining part is 16777217, which a float rounds to 16777216. Adding 1 to the true value
    // gives 16777218, which a float holds exactly.
    bar.m_nActionTarget = 16777218;
    bar.AddActionTarget(1);
    EXPECT_EQ(bar.m_nActionTarget, 16777220);
    EXPECT_EQ(bar.m_nActionProgress, 1);
}

TEST(CProgressBarTest, InitializeKeepsOnlyTheTwoStatusValues)
{
    CProgressBar bar;
    EXPECT_EQ(bar.m_nWaitNumber, 255);
    // The fields get non-zero values, and the wait number one other than 255, so that a field
    // Initialize leaves alone shows up below.
    bar.m_nWaitNumber = 3;
    bar.m_nStatusA = 11;
    bar.m_nStatusB = 12;
    bar.m_nActionProgress = 5;
    bar.m_nActionTarget = 10;
    bar.m_bStatusA = 1;
    bar.m_bStatusB = 2;
    bar.m_nStatusC = 13;
    bar.m_bNoWait = 1;
    bar.m_bStatusC = 4;
    bar.m_bShowing = 1;
    for (SHORT i = 0; i < CPROGRESSBAR_MAX_PLAYERS; i++) {
        bar.SetRemoteProgress(i, 100 + i);
        bar.SetRemoteTarget(i, 200 + i);
        bar.SetRemoteStatus(i, static_cast<BYTE>(i + 1));
        bar.SetRemoteValue(i, 300 + i);
    }
    bar.Initialize();
    EXPECT_EQ(bar.m_nWaitNumber, 255);
    EXPECT_EQ(bar.m_nStatusA, 11);
    EXPECT_EQ(bar.m_nStatusB, 12);
    EXPECT_EQ(bar.m_nActionProgress, 0);
    EXPECT_EQ(bar.m_nActionTarget, 0);
    // m_bStatusA and m_bStatusB are cleared although m_nStatusA and m_nStatusB, which differ in
    // name by the prefix alone, are kept.
    EXPECT_EQ(bar.m_bStatusA, 0);
    EXPECT_EQ(bar.m_bStatusB, 0);
    EXPECT_EQ(bar.m_nStatusC, 0);
    EXPECT_EQ(bar.m_bNoWait, 0);
    EXPECT_EQ(bar.m_bStatusC, 0);
    EXPECT_EQ(bar.m_bShowing, 0);
    for (SHORT i = 0; i < CPROGRESSBAR_MAX_PLAYERS; i++) {
        EXPECT_EQ(bar.GetRemoteProgress(i), 0);
        EXPECT_EQ(bar.GetRemoteTarget(i), 0);
        EXPECT_EQ(bar.GetRemoteStatus(i), 0);
        EXPECT_EQ(bar.GetRemoteValue(i), 0);
    }
}

TEST(CProgressBarTest, RemoteSlotsAreKeptPerPlayer)
{
    CProgressBar bar;
    // Players 0 and 5 are the first and last valid slots. The values also test the widths: 0xF5
    // must come back as an unsigned byte, and -12 must keep its sign.
    for (SHORT nPlayer : { SHORT(0), SHORT(5) }) {
        bar.SetRemoteProgress(nPlayer, -7 - nPlayer);
        bar.SetRemoteTarget(nPlayer, 100000 + nPlayer);
        bar.SetRemoteStatus(nPlayer, static_cast<BYTE>(0xF0 + nPlayer));
        bar.SetRemoteValue(nPlayer, 0x7FFFFFF0 + nPlayer);
    }
    for (SHORT nPlayer : { SHORT(0), SHORT(5) }) {
        EXPECT_EQ(bar.GetRemoteProgress(nPlayer), -7 - nPlayer);
        EXPECT_EQ(bar.GetRemoteTarget(nPlayer), 100000 + nPlayer);
        EXPECT_EQ(bar.GetRemoteStatus(nPlayer), 0xF0 + nPlayer);
        EXPECT_EQ(bar.GetRemoteValue(nPlayer), 0x7FFFFFF0 + nPlayer);
    }
    // The players between keep their own (zero) slots.
    for (SHORT nPlayer = 1; nPlayer < 5; nPlayer++) {
        EXPECT_EQ(bar.GetRemoteProgress(nPlayer), 0);
        EXPECT_EQ(bar.GetRemoteTarget(nPlayer), 0);
        EXPECT_EQ(bar.GetRemoteStatus(nPlayer), 0);
        EXPECT_EQ(bar.GetRemoteValue(nPlayer), 0);
    }
}

using CProgressBarDeathTest = ::testing::Test;

TEST_F(CProgressBarDeathTest, BrokenTargetsAndPlayerNumbersAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    // The expression texts contain variable names from the class's source, so renaming one there
    // means changing it here. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const struct {
        const char* szName;
        void (*pfnCall)(CProgressBar& bar);
        const char* szExpression;
    } cases[] = {
        { "old target 0",
            [](CProgressBar& bar) {
                bar.m_nActionProgress = 5;
                bar.AddActionTarget(10);
            },
            "oldActionTarget > 0" },
        { "new target 0",
            [](CProgressBar& bar) {
                // The new target is 100 - 100 = 0. The old target passes its own check, so it is
                // the second assertion that fires.
                bar.m_nActionProgress = 50;
                bar.m_nActionTarget = 100;
                bar.AddActionTarget(-100);
            },
            "m_nActionTarget > 0" },
        { "set player 6", [](CProgressBar& bar) { bar.SetRemoteProgress(6, 1); },
            "nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS" },
        { "set player -1", [](CProgressBar& bar) { bar.SetRemoteStatus(-1, 1); },
            "nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS" },
        { "get player 6", [](CProgressBar& bar) { (void)bar.GetRemoteValue(6); },
            "nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS" },
        { "get player -1", [](CProgressBar& bar) { (void)bar.GetRemoteTarget(-1); },
            "nPlayerNum >= 0 && nPlayerNum < CPROGRESSBAR_MAX_PLAYERS" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CDeathLogFolder logs("TAVREL_CPROGRESSBAR_DEATH_DIR");
        // If the call returns, the child leaves with exit code 0 instead of SIGABRT and the
        // expectation fails.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CProgressBar bar;
                c.pfnCall(bar);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            ExpectAssertion(logs.ErrorLog(), c.szExpression);
        }
    }
}
