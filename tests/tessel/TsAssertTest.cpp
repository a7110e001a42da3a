// Tests of the assertion handler: the error-log text, the box, the abort, the frozen threads.
//
// The death tests fork the process (CForkDeathTests): the child starts from the parent's state, in
// the parent's folder. A thread that a test needs is started in the child, by its death statement.
#include "TsAssert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "CTestTessel.h"
#include "CWarningRecorder.h"
#include "ForkDeathTests.h"
#include "TempDir.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"

namespace {

const std::string s_sBanner = "\n\n---------------------Start Logging Session---------------------\n\n";

TEST(AssertFileNameTest, KeepsTheLastComponent)
{
    struct Case {
        const char* szPath;
        const char* szExpected;
    } cases[] = {
        { "src\\dir\\Foo.cpp", "Foo.cpp" },
        { "/b/Foo.cpp", "Foo.cpp" },
        { "a/b\\c/Foo.cpp", "Foo.cpp" },
        { "Foo.cpp", "Foo.cpp" },
        { "dir\\", "" },
        { nullptr, "" },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(AssertFileName(c.szPath), c.szExpected) << (c.szPath ? c.szPath : "NULL");
    }
}

int CountingMessageBox(void* pContext, LPCSTR, LPCSTR, UINT)
{
    ++*static_cast<int*>(pContext);
    return IDOK;
}

// A warning, with an application, logging on and both logs open, leaves no line in either log
// and the shared line buffer as it was, shows no box, freezes no thread, does not shut down, and the
// caller goes on.
TEST(WarningFailedTest, DoesNothing)
{
    CTestTessel::ResetProcessState();
    TempDir dir;
    auto pApp = std::make_unique<CTestTessel>(dir.Path().c_str());
    g_bLoggingOn = 1;
    LogOpen();
    int nBoxes = 0;
    PlSetMessageBoxHook(CountingMessageBox, &nBoxes);

    const std::string sLineBefore = static_cast<const char*>(g_logLine);
    int nGoneOn = 0;
    WarningFailed(1, "src\\Foo.cpp", "FALSE", "message");
    ++nGoneOn;
    WarningFailed(2, "Foo.cpp", "x > 0", nullptr);
    ++nGoneOn;
    TESSEL_WARNING(1 == 2);
    ++nGoneOn;
    TESSEL_WARNING_MSG(1 == 2, "arithmetic");
    ++nGoneOn;

    EXPECT_EQ(nGoneOn, 4);
    EXPECT_EQ(static_cast<const char*>(g_logLine), sLineBefore);
    EXPECT_EQ(nBoxes, 0);
    EXPECT_FALSE(CTessel::ThreadsFrozen());
    EXPECT_FALSE(pApp->m_bShutDown);
    EXPECT_EQ(pApp->m_nShutDownCalls.load(), 0u);
    LogClose();
    EXPECT_EQ(dir.ReadFile("Tessel.log"), s_sBanner);
    EXPECT_EQ(dir.ReadFile("Tessel.err"), s_sBanner);

    PlSetMessageBoxHook(nullptr, nullptr);
    g_bLoggingOn = 0;
    pApp.reset();
    g_pTessel = nullptr;
}

// The test hook sees every warning with its arguments, in order, macros included; a warning
// raised while no recorder is installed reaches nothing.
TEST(WarningFailedTest, TheTestRecorderSeesEachWarning)
{
    WarningFailed(9, "before.cpp", "FALSE", "not recorded");
    CWarningRecorder recorder;
    WarningFailed(1, "src\\Foo.cpp", "FALSE", "message");
    const int nLine = __LINE__ + 1;
    TESSEL_WARNING_MSG(1 == 2, "arithmetic");
    TESSEL_WARNING(3 > 4);
    const std::vector<CWarningRecorder::SWarning> aWarnings = recorder.Warnings();
    ASSERT_EQ(aWarnings.size(), 3u);
    EXPECT_EQ(aWarnings[0].nLine, 1);
    EXPECT_EQ(aWarnings[0].sFile, "Foo.cpp");
    EXPECT_EQ(aWarnings[0].sExpression, "FALSE");
    EXPECT_EQ(aWarnings[0].sMessage, "message");
    EXPECT_EQ(aWarnings[1].nLine, nLine);
    EXPECT_EQ(aWarnings[1].sFile, "TsAssertTest.cpp");
    EXPECT_EQ(aWarnings[1].sExpression, "1 == 2");
    EXPECT_EQ(aWarnings[1].sMessage, "arithmetic");
    EXPECT_EQ(aWarnings[2].sExpression, "3 > 4");
    EXPECT_EQ(aWarnings[2].sMessage, "");
}

// Where the child writes what the box showed.
std::string s_sBoxFile;
// The worker's counter for the freezing test, and whether the box saw it standing still.
std::atomic<int> s_nWorkerCount { 0 };
// Set by the worker when it comes to the head of its loop and finds the threads frozen: from
// then on it parks, unless freezing does not work.
BOOL s_bCheckFrozen = FALSE;

void AppendToFile(const std::string& sFile, const std::string& sText)
{
    FILE* pFile = fopen(sFile.c_str(), "ab");
    if (pFile != nullptr) {
        fwrite(sText.data(), 1, sText.size(), pFile);
        fclose(pFile);
    }
}

int TsAssertRecordingMessageBox(void* pContext, LPCSTR szCaption, LPCSTR szText, UINT uType)
{
    (void)pContext;
    (void)szCaption;
    (void)uType;
    std::string sRecord = szText != nullptr ? szText : "(null)";
    if (s_bCheckFrozen) {
        // The threads are frozen by now. A worker that was past its parking point may still
        // count once: wait until it is parked at the head of its loop (the limit is only
        // reached by a fault).
        for (int i = 0; i < 30000 && CTessel::ParkedThreadCount() == 0; i++) {
            Sleep(1);
        }
        const int nFirst = s_nWorkerCount.load();
        Sleep(50);
        const int nSecond = s_nWorkerCount.load();
        sRecord += nFirst == nSecond ? "|frozen" : "|running";
    }
    AppendToFile(s_sBoxFile, sRecord);
    return IDOK;
}

class AssertionDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TempDir>();
        m_sDir = m_pDir->Path();
        s_sBoxFile = m_sDir + "/box.txt";
        s_bCheckFrozen = FALSE;
        s_nWorkerCount = 0;
        g_bLoggingOn = 0;
        CTessel::FRAME_RATE = 30;
        PlResetTestHooks();
    }
    void TearDown() override
    {
        LogClose();
        g_bLoggingOn = 0;
        PlSetMessageBoxHook(nullptr, nullptr);
        PlResetTestHooks();
    }

    // What the child does before its assertion: an application, the logs in the shared folder
    // and the recording box.
    void StartApplication(BYTE bLoggingOn)
    {
        m_pApp = new CTestTessel(m_sDir.c_str()); // never deleted: the process aborts
        g_bLoggingOn = bLoggingOn;
        LogOpen(); // "<folder>/Tessel.log" and "<folder>/Tessel.err"
        PlSetMessageBoxHook(TsAssertRecordingMessageBox, nullptr);
    }

    std::string Read(const char* szName) const
    {
        std::string sText;
        FILE* pFile = fopen((m_sDir + "/" + szName).c_str(), "rb");
        if (pFile != nullptr) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
                sText.append(buffer, n);
            }
            fclose(pFile);
        }
        return sText;
    }
    bool Exists(const char* szName) const
    {
        FILE* pFile = fopen((m_sDir + "/" + szName).c_str(), "rb");
        if (pFile != nullptr) {
            fclose(pFile);
        }
        return pFile != nullptr;
    }

    // The process has no other thread: the death tests fork it.
    CForkDeathTests m_forkDeathTests;
    std::unique_ptr<TempDir> m_pDir;
    std::string m_sDir;
    CTestTessel* m_pApp = nullptr;
};

TEST_F(AssertionDeathTest, WritesTheErrorLogShowsTheBoxAndAborts)
{
    struct Case {
        const char* szMessage;
        const char* szLog;
        const char* szBox;
    } cases[] = {
        { nullptr, "ASSERTION FAILED!\nFile: Foo.cpp\nLine: 42\n\nExp: x > 0\n\nMsg: no msg.\nRun Debugger?",
            "An Assertion failed in Foo.cpp at line number 42" },
        { "boom", "ASSERTION FAILED!\nFile: Foo.cpp\nLine: 42\n\nExp: x > 0\n\nMsg: boom\nRun Debugger?",
            "An Assertion failed in Foo.cpp at line number 42 \n Programmer says: boom" },
    };
    for (const Case& c : cases) {
        remove((m_sDir + "/Tessel.err").c_str());
        remove(s_sBoxFile.c_str());
        EXPECT_EXIT(
            {
                StartApplication(1);
                AssertionFailed(42, "src\\dir\\Foo.cpp", "x > 0", c.szMessage);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        EXPECT_EQ(Read("Tessel.err"), s_sBanner + c.szLog);
        EXPECT_EQ(Read("box.txt"), c.szBox);
    }
}

TEST_F(AssertionDeathTest, LongTextIsCut)
{
    const std::string sExpression(3000, 'x');
    const std::string sFull = "ASSERTION FAILED!\nFile: Foo.cpp\nLine: 42\n\nExp: " + sExpression
        + "\n\nMsg: no msg.\nRun Debugger?";
    EXPECT_EXIT(
        {
            StartApplication(1);
            AssertionFailed(42, "src\\dir\\Foo.cpp", sExpression.c_str(), nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(Read("Tessel.err"), s_sBanner + sFull.substr(0, 1023));
}

TEST_F(AssertionDeathTest, LoggingOffLeavesTheLogsAlone)
{
    AppendToFile(m_sDir + "/Tessel.log", "old log\n");
    EXPECT_EXIT(
        {
            StartApplication(0);
            AssertionFailed(7, "Bar.cpp", "FALSE", nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(Read("Tessel.log"), "old log\n");
    EXPECT_TRUE(Exists("Tessel.err"));
    EXPECT_EQ(Read("Tessel.err"), "");
    EXPECT_EQ(Read("box.txt"), "An Assertion failed in Bar.cpp at line number 7");
}

TEST_F(AssertionDeathTest, AfterShutDownNoBoxButStillAborts)
{
    EXPECT_EXIT(
        {
            StartApplication(1);
            m_pApp->ShutDown(-1, nullptr, nullptr);
            AssertionFailed(42, "Foo.cpp", "x > 0", nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(Exists("box.txt"));
    EXPECT_NE(Read("Tessel.err").find("Exp: x > 0"), std::string::npos);
}

TEST_F(AssertionDeathTest, OtherThreadsAreFrozenBeforeTheBox)
{
    EXPECT_EXIT(
        {
            StartApplication(0);
            s_bCheckFrozen = TRUE;
            std::thread worker([] {
                g_pTessel->RegisterThread();
                for (;;) {
                    CTessel::ParkIfFrozen();
                    ++s_nWorkerCount;
                    Sleep(1);
                }
            });
            worker.detach();
            while (s_nWorkerCount.load() < 3) {
                Sleep(1);
            }
            AssertionFailed(42, "Foo.cpp", "x > 0", nullptr);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(Read("box.txt"), "An Assertion failed in Foo.cpp at line number 42|frozen");
}

TEST_F(AssertionDeathTest, WithoutAnApplicationItStillLogsAndAborts)
{
    EXPECT_EXIT(
        {
            g_bLoggingOn = 1;
            LogOpenFiles((m_sDir + "/Tessel.log").c_str(), (m_sDir + "/Tessel.err").c_str());
            TESSEL_ASSERT_MSG(1 + 1 == 3, "arithmetic");
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string sErr = Read("Tessel.err");
    EXPECT_NE(sErr.find("File: TsAssertTest.cpp\n"), std::string::npos);
    EXPECT_NE(sErr.find("Exp: 1 + 1 == 3\n\nMsg: arithmetic\n"), std::string::npos);
}

TEST_F(AssertionDeathTest, RotationOfAFieldWiderThan32Bits)
{
    EXPECT_EXIT(
        {
            g_bLoggingOn = 1;
            LogOpenFiles((m_sDir + "/Tessel.log").c_str(), (m_sDir + "/Tessel.err").c_str());
            RotateBitsLeft(1, 33, 1);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_NE(Read("Tessel.err").find("Exp: nBits <= 32\n"), std::string::npos);
}

} // namespace
