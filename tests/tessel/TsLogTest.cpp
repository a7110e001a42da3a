// Tests of the log service: opening with and without the banner, whole lines from several
// threads, files that cannot be opened.
#include "TsLog.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CTestTessel.h"
#include "TempDir.h"

namespace {

// Runs the log service against files in a temporary folder and compares their text with what
// should have been appended. The service keeps its state in globals (g_bLoggingOn,
// g_bLogFilesOpen, g_logLine and the two files), so the fixture resets it around each test. A test
// sets the switch, opens, formats g_logLine, writes and flushes, then reads the files back. The
// switch must be set before opening, since that is when the banner is written.
const std::string s_sTsLogBanner = "\n\n---------------------Start Logging Session---------------------\n\n";

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { g_bLoggingOn = 0; }
    void TearDown() override
    {
        // Runs even after a test that closed the log itself, so a second close must be harmless.
        // It comes before m_dir is destroyed with the fixture.
        LogClose();
        g_bLoggingOn = 0;
        g_logLine.Empty();
    }
    void Open() { LogOpenFiles((m_dir / "Test.log").c_str(), (m_dir / "Test.err").c_str()); }

    TempDir m_dir;
};

TEST_F(LogTest, BannerIsAppendedWhenLoggingIsOn)
{
    // The two newlines take positions 0 and 1. With 22 dashes before the word the match would
    // start at 3, and with 20 there would be none.
    ASSERT_EQ(s_sTsLogBanner.find("---------------------Start"), 2u); // 21 dashes on each side
    m_dir.WriteFile("Test.log", "old\n");
    g_bLoggingOn = 1;
    Open();
    EXPECT_TRUE(g_bLogFilesOpen);
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "old\n" + s_sTsLogBanner);
    EXPECT_EQ(m_dir.ReadFile("Test.err"), s_sTsLogBanner);

    g_logLine.Format("Tessel: line %d\n", 7);
    LogWrite(&g_logFile, &g_logLine);
    // The log is still open here, so the line has to be flushed before the file is read back.
    LogFlush(&g_logFile);
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "old\n" + s_sTsLogBanner + "Tessel: line 7\n");
    LogClose();

    // A second run appends another banner.
    Open();
    LogClose();
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "old\n" + s_sTsLogBanner + "Tessel: line 7\n" + s_sTsLogBanner);
    EXPECT_EQ(m_dir.ReadFile("Test.err"), s_sTsLogBanner + s_sTsLogBanner);
}

TEST_F(LogTest, LoggingOffCreatesEmptyFilesAndKeepsOldOnes)
{
    m_dir.WriteFile("Test.err", "old\n");
    Open();
    EXPECT_TRUE(g_bLogFilesOpen);
    LogClose();
    EXPECT_TRUE(m_dir.Exists("Test.log"));
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "");
    EXPECT_EQ(m_dir.ReadFile("Test.err"), "old\n");
}

TEST_F(LogTest, NothingIsWrittenWhileClosed)
{
    g_logLine = "early\n";
    LogWrite(&g_logFile, &g_logLine); // before any open: skipped
    LogFlush(&g_logFile);
    Open();
    LogClose();
    LogWrite(&g_logFile, &g_logLine); // after the close: skipped
    LogFlush(&g_logFile);
    EXPECT_FALSE(g_bLogFilesOpen);
    // The open in between ran with logging off and wrote no banner, so any text here would come
    // from one of the two skipped writes.
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "");
}

TEST_F(LogTest, FilesThatCannotBeOpenedMeanNoLogging)
{
    // With logging on, a banner in Test.log would also fail the check for an empty file at the
    // end.
    g_bLoggingOn = 1;
    struct Case {
        const char* szName;
        std::string sLog;
        std::string sErr;
    } cases[] = {
        { "log in a missing folder", m_dir / "Missing/Test.log", m_dir / "Test.err" },
        { "error log in a missing folder", m_dir / "Test.log", m_dir / "Missing/Test.err" },
    };
    for (const Case& c : cases) {
        LogOpenFiles(c.sLog.c_str(), c.sErr.c_str());
        EXPECT_FALSE(g_bLogFilesOpen) << c.szName;
        g_logLine = "lost\n";
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
        LogClose();
    }
    // The log that could be opened in the second case is not written to either.
    EXPECT_EQ(m_dir.ReadFile("Test.log"), "");
    EXPECT_FALSE(m_dir.Exists("Missing"));
}

TEST_F(LogTest, ManyThreadsWriteWholeLines)
{
    g_bLoggingOn = 1;
    Open();
    const int nThreads = 4;
    const int nLines = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t) {
        // t is captured by value because the loop changes it while earlier threads run.
        threads.emplace_back([t] {
            for (int n = 0; n < nLines; ++n) {
                if (g_bLoggingOn) {
                    // No lock is held from here to the write, so the test passes only if another
                    // thread cannot replace this text in between.
                    g_logLine.Format(
                        "thread %d line %d: %s\n", t, n, "the quick brown fox jumps over the lazy dog");
                    LogWrite(&g_logFile, &g_logLine);
                    LogFlush(&g_logFile);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    LogClose();

    std::string sLog = m_dir.ReadFile("Test.log");
    // Must stop the test on failure: substr below throws if the file is shorter than the banner.
    ASSERT_EQ(sLog.compare(0, s_sTsLogBanner.size(), s_sTsLogBanner), 0);
    std::istringstream lines(sLog.substr(s_sTsLogBanner.size()));
    std::set<std::string> seen;
    std::string sLine;
    int nCount = 0;
    while (std::getline(lines, sLine)) {
        ++nCount;
        seen.insert(sLine);
    }
    std::set<std::string> expected;
    for (int t = 0; t < nThreads; ++t) {
        for (int n = 0; n < nLines; ++n) {
            std::ostringstream s;
            s << "thread " << t << " line " << n << ": the quick brown fox jumps over the lazy dog";
            expected.insert(s.str());
        }
    }
    // The set hides duplicates, so the count of 4 x 1000 = 4000 is needed too; together they show
    // each line was written exactly once, in whatever order.
    EXPECT_EQ(nCount, nThreads * nLines);
    EXPECT_TRUE(seen == expected);
    // getline also accepts a last line without its newline, so that is checked separately.
    EXPECT_EQ(sLog.back(), '\n');
}

TEST_F(LogTest, LogOpenUsesTheApplicationsFileNames)
{
    {
        CTessel::FRAME_RATE = 30;
        CTestTessel app(m_dir.Path().c_str());
        g_bLoggingOn = 1;
        LogOpen();
        EXPECT_TRUE(g_bLogFilesOpen);
        LogClose();
        EXPECT_EQ(m_dir.ReadFile("Tessel.log"), s_sTsLogBanner);
        EXPECT_EQ(m_dir.ReadFile("Tessel.err"), s_sTsLogBanner);
    }
    // app is gone after the block, and g_bLoggingOn is still 1, so only the null pointer can keep
    // the next LogOpen from opening files.
    g_pTessel = nullptr;

    // Without an application object nothing is opened.
    LogOpen();
    EXPECT_FALSE(g_bLogFilesOpen);
}

} // namespace
