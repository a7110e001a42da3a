/*
 * Checks who may take and release a mutex, first between threads and then, for named mutexes,
 * between handles and processes. Named mutexes keep lock files under TMPDIR, so those tests point
 * it at a folder of their own before creating one. The test with two processes starts this same
 * program again to run a single disabled test as the holder, waits for a file that says the mutex
 * is held, and then kills the holder to see the mutex become free.
 */
#include "win32/Kernel.h"

#include "TempDir.h"
#include "WaitUntil.h"
#include "win32/Thread.h"
#include "win32/Time.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Points TMPDIR (where named mutexes keep their lock files) at a folder of the test's own.
class CTempFolderOverride {
public:
    explicit CTempFolderOverride(const std::string& sPath)
    {
        const char* pszOld = getenv("TMPDIR");
        // Remembers whether the variable existed at all, so that the destructor can unset it
        // rather than leave it defined but empty.
        m_bHadOld = pszOld != nullptr;
        // The value is copied before setenv runs, because the pointer from getenv need not stay
        // valid once the environment changes.
        m_sOld = m_bHadOld ? pszOld : "";
        setenv("TMPDIR", sPath.c_str(), 1);
    }
    // The tests declare this object after their TempDir, so it is destroyed first and TMPDIR no
    // longer names the folder when the TempDir goes.
    ~CTempFolderOverride()
    {
        if (m_bHadOld) {
            setenv("TMPDIR", m_sOld.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    bool m_bHadOld;
    std::string m_sOld;
};

// A name no other test run uses.
std::string UniqueName(const char* pszBase)
{
    // The process id separates programs running at the same time, and the tick count separates
    // later runs that get the same id, as in "KernelMutexShared-1234-567890".
    return std::string(pszBase) + "-" + std::to_string(getpid()) + "-" + std::to_string(GetTickCount());
}

TEST(KernelMutex, OwnerMayTakeItAgainOthersWait)
{
    HANDLE hMutex = CreateMutex(NULL, FALSE, NULL);
    ASSERT_NE(hMutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_OBJECT_0);

    DWORD dwOtherWait = 0;
    // Starts as TRUE so that the FALSE checked below must come from ReleaseMutex refusing a thread
    // that is not the owner.
    BOOL bOtherRelease = TRUE;
    std::thread other([&] {
        dwOtherWait = WaitForSingleObject(hMutex, 20);
        bOtherRelease = ReleaseMutex(hMutex);
    });
    other.join();
    EXPECT_EQ(dwOtherWait, WAIT_TIMEOUT);
    EXPECT_FALSE(bOtherRelease);

    // The owner took the mutex twice, so this release brings the count from 2 to 1 and other
    // threads must still time out. The next one frees it, and a third has nothing left to release.
    EXPECT_TRUE(ReleaseMutex(hMutex));
    std::thread stillHeld([&] { dwOtherWait = WaitForSingleObject(hMutex, 0); });
    stillHeld.join();
    EXPECT_EQ(dwOtherWait, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReleaseMutex(hMutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    std::thread taker([&] {
        dwOtherWait = WaitForSingleObject(hMutex, TEST_PATIENCE_MS);
        // Released before the thread ends; otherwise the mutex would be left abandoned, as in the
        // next test.
        bOtherRelease = ReleaseMutex(hMutex);
    });
    taker.join();
    EXPECT_EQ(dwOtherWait, WAIT_OBJECT_0);
    EXPECT_TRUE(bOtherRelease);
    CloseHandle(hMutex);
}

TEST(KernelMutex, MutexOfAThreadThatEndedIsAbandoned)
{
    HANDLE hMutex = CreateMutex(NULL, FALSE, NULL);
    std::thread owner([&] { EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_OBJECT_0); });
    owner.join();
    // WAIT_ABANDONED still hands over ownership, so the release below succeeds. It is reported
    // once: the next wait gives a plain WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(hMutex, TEST_PATIENCE_MS), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    CloseHandle(hMutex);
}

TEST(KernelMutex, NamedMutexLockFileStaysInTheTemporaryFolder)
{
    TempDir dir;
    CTempFolderOverride tmp(dir.Path());
    // Used as a path as it stands, this name would climb out of the folder. The checks below want
    // exactly one entry in the folder, with no separator, no leading dot and no "..".
    HANDLE hMutex = CreateMutex(NULL, TRUE, "..\\..\\Global/../../x y");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    ASSERT_NE(hMutex, nullptr);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].find('/'), std::string::npos);
    EXPECT_NE(names[0][0], '.');
    EXPECT_EQ(names[0].find(".."), std::string::npos) << names[0];
    EXPECT_TRUE(ReleaseMutex(hMutex));
    CloseHandle(hMutex);
}

TEST(KernelMutex, SecondHandleOfANameInTheProcessSharesTheMutex)
{
    TempDir dir;
    CTempFolderOverride tmp(dir.Path());
    const std::string sName = UniqueName("KernelMutexShared");
    HANDLE hFirst = CreateMutex(NULL, TRUE, sName.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Asking for initial ownership has no effect on a mutex that exists. The releases prove it:
    // the count is 1 from the first create, 2 after the wait, and two releases bring it to 0, so
    // the third fails.
    HANDLE hSecond = CreateMutex(NULL, TRUE, sName.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The same mutex, owned by this thread: taking it through the other handle recurses.
    EXPECT_EQ(WaitForSingleObject(hSecond, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(hSecond));
    EXPECT_TRUE(ReleaseMutex(hFirst));
    EXPECT_FALSE(ReleaseMutex(hFirst));
    CloseHandle(hFirst);
    CloseHandle(hSecond);
}

// Run only as the child of NamedMutexHeldByAnotherProcess: takes the named mutex, reports
// through a file that it holds it, and waits to be killed.
TEST(KernelMutexHelper, DISABLED_HoldNamedMutex)
{
    const char* pszName = getenv("PL_TEST_MUTEX_NAME");
    const char* pszReady = getenv("PL_TEST_MUTEX_READY");
    ASSERT_NE(pszName, nullptr);
    ASSERT_NE(pszReady, nullptr);
    HANDLE hMutex = CreateMutex(NULL, TRUE, pszName);
    ASSERT_NE(hMutex, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    FILE* pFile = fopen(pszReady, "w");
    ASSERT_NE(pFile, nullptr);
    // The file is made only once the mutex is held, so its mere existence is the signal; it stays
    // empty.
    fclose(pFile);
    // Bounds the child's life, so it ends by itself after a minute if nobody kills it.
    Sleep(60000);
}

TEST(KernelMutex, NamedMutexHeldByAnotherProcess)
{
    TempDir dir;
    CTempFolderOverride tmp(dir.Path());
    const std::string sName = UniqueName("KernelMutex Instance");
    const std::string sReady = dir / "ready";

    char szSelf[4096];
    // readlink does not terminate its result, hence the byte held back for the terminator added
    // below.
    const ssize_t nLength = readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1);
    ASSERT_GT(nLength, 0);
    szSelf[nLength] = '\0';
    // The filter picks the one helper test, and the second option is needed because its DISABLED_
    // prefix would otherwise keep it from running.
    std::vector<std::string> args = { szSelf, "--gtest_filter=KernelMutexHelper.DISABLED_HoldNamedMutex",
        "--gtest_also_run_disabled_tests" };
    std::vector<std::string> env;
    // Copied after TMPDIR was changed, so the child inherits the same folder and both processes
    // meet at the same lock file.
    for (char** p = environ; *p != nullptr; ++p) {
        env.push_back(*p);
    }
    env.push_back("PL_TEST_MUTEX_NAME=" + sName);
    env.push_back("PL_TEST_MUTEX_READY=" + sReady);
    std::vector<char*> argv;
    for (std::string& s : args) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The pointers lead into the strings of env, so env must be complete by now: adding to it
    // later could move the strings and leave envp dangling.
    for (std::string& s : env) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, szSelf, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    if (!WaitUntil([&] { return dir.Exists("ready"); })) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the helper process did not take the mutex";
    }

    HANDLE hMutex = CreateMutex(NULL, FALSE, sName.c_str());
    ASSERT_NE(hMutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(hMutex, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(hMutex, 50), WAIT_TIMEOUT);

    // The holder dies without releasing: the system drops its lock and the name is free.
    kill(child, SIGKILL);
    // Reaping the child makes sure that it has really ended before the mutex is tried.
    waitpid(child, nullptr, 0);
    // Unlike the mutex of a thread that ended, one left by a dead process is reported as an
    // ordinary WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(hMutex, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(hMutex));
    CloseHandle(hMutex);

    // With the earlier handle closed and the holder gone, the name counts as new: no
    // ERROR_ALREADY_EXISTS.
    HANDLE hAgain = CreateMutex(NULL, TRUE, sName.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(ReleaseMutex(hAgain));
    CloseHandle(hAgain);
}

} // namespace
