// Death tests that fork the process instead of starting the program again.
//
// The test programs run death tests in GoogleTest's "threadsafe" style by default (TestMain.cpp):
// the child starts the program afresh and runs the test from its beginning, which costs a whole
// program start under the sanitizers. While the process has no thread besides the test's own, a
// plain fork (the "fast" style) is as sound and much cheaper: nothing can hold a lock the child
// needs. A fixture whose death tests run on one thread holds a CForkDeathTests for the test's
// life:
//
//     class CThingDeathTest : public ::testing::Test {
//         CForkDeathTests m_forkDeathTests;
//     };
//
// It ends the platform's timer thread when no timer is set (an earlier test's run leaves it
// sleeping), waits for threads that earlier tests of the process are still ending and fails the
// test when another thread stays: a test that leaves a thread running must be mended, not forked around.
// Tests whose death statement needs other threads in the child keep the "threadsafe" style. The
// ctest entries fail on GoogleTest's warning about forking with several threads
// (ListSuites.cmake), so a test that starts a thread before its death statement is caught too.
#pragma once

#include <dirent.h>

#include <string>

#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "win32/Time.h"

// The number of threads of this process (the entries of /proc/self/task); 0 when unknown.
inline int ProcessThreadCount()
{
    DIR* pDir = opendir("/proc/self/task");
    if (pDir == nullptr) {
        return 0;
    }
    int nCount = 0;
    while (const dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] != '.') {
            nCount++;
        }
    }
    closedir(pDir);
    return nCount;
}

// The thread checker starts a thread of its own once the process has run threads: a death test
// that runs after threaded tests under it keeps the style that starts the program afresh
// (TAVREL_UNDER_THREAD_CHECKER tells such a test where it runs).
#if defined(__SANITIZE_THREAD__)
#define TAVREL_UNDER_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVREL_UNDER_THREAD_CHECKER 1
#endif
#endif
#ifndef TAVREL_UNDER_THREAD_CHECKER
#define TAVREL_UNDER_THREAD_CHECKER 0
#endif

class CForkDeathTests {
public:
    CForkDeathTests()
        : m_sOldStyle(GTEST_FLAG_GET(death_test_style))
    {
        // The child of a death test that starts the program afresh keeps that style: switching to
        // forking there would run the statement in a grandchild nobody waits for.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
            return;
        }
        PlStopIdleTimerThread();
        // Under the thread checker its own thread runs beside this one once the process has run
        // threads, and stays: the child then starts the program afresh (the style the program runs
        // in), which is sound whatever runs. A thread left running by a test is caught by the
        // builds without the checker, which run every test.
        const int nStaying = TAVREL_UNDER_THREAD_CHECKER ? 2 : 1;
        const bool bSettled = WaitUntil([nStaying] { return ProcessThreadCount() <= nStaying; });
        if (bSettled && ProcessThreadCount() == 1) {
            GTEST_FLAG_SET(death_test_style, "fast");
        } else if (!bSettled) {
            ADD_FAILURE() << "an earlier test left " << ProcessThreadCount() - nStaying
                          << " thread(s) running: a death test may not fork this process";
        }
    }
    ~CForkDeathTests() { GTEST_FLAG_SET(death_test_style, m_sOldStyle); }

    CForkDeathTests(const CForkDeathTests&) = delete;
    CForkDeathTests& operator=(const CForkDeathTests&) = delete;

private:
    std::string m_sOldStyle;
};
