/*
 * Starts real programs through the process calls and checks what reaches them, how they are found,
 * and what their handles tell while they run and after they end. Most tests go through RunToEnd,
 * which starts a command line, waits for it and hands back the exit code; those that need to look
 * at a running child call CreateProcess themselves. Files made by touch serve as evidence of the
 * arguments a child received. The last tests turn to the current process: its affinity mask, and
 * its identity after a fork.
 */
#include "win32/Process.h"
#include "win32/Thread.h"

#include "ForkDeathTests.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a command line to its end; its exit code, or -1 when it could not start.
int64_t RunToEnd(
    const std::string& sCommandLine, const char* pszFolder = NULL, LPCSTR lpApplicationName = NULL)
{
    // CreateProcess takes the command line as a writable buffer, so it gets a copy and not the
    // caller's string.
    std::string sLine = sCommandLine;
    STARTUPINFO startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    if (!CreateProcess(lpApplicationName, sLine.data(), NULL, NULL, FALSE, NORMAL_PRIORITY_CLASS, NULL,
            pszFolder, &startup, &info)) {
        return -1;
    }
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    // The wider return type keeps the results apart: an exit code of 0xFFFFFFFF comes back as
    // 4294967295, never as the -1 that means the program did not start.
    return dwExitCode;
}

// A set is used because a folder is listed in no particular order; tests can then compare the
// names directly.
std::set<std::string> Listing(const std::string& sFolder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(sFolder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(KernelProcess, ArgumentsReachTheChildVerbatimWithoutAShell)
{
    TempDir dir;
    // There before the run, so that a shell carrying out the "rm -rf x" inside the first argument
    // would be noticed by the file's absence.
    dir.WriteFile("x", "keep me");
    // touch makes one file per argument it receives: the folder shows exactly what arrived.
    // A shell would have run "rm -rf x", expanded $(...) and `...`, globbed * and redirected >.
    ASSERT_EQ(
        RunToEnd("/usr/bin/touch \"a b; rm -rf x\" \"$(touch y)\" `touch z` \"q\\\"uote\" 'single' * \">w\"",
            dir.Path().c_str()),
        0);
    // Double quotes group words and \" gives a literal quote. Single quotes and backticks mean
    // nothing, so `touch z` splits at its space into two names. The file x is the one written
    // beforehand.
    const std::set<std::string> expected
        = { "x", "a b; rm -rf x", "$(touch y)", "`touch", "z`", "q\"uote", "'single'", "*", ">w" };
    EXPECT_EQ(Listing(dir.Path()), expected);
    EXPECT_EQ(dir.ReadFile("x"), "keep me");
}

TEST(KernelProcess, ExitCodeAndWaiting)
{
    EXPECT_EQ(RunToEnd("/bin/true"), 0);
    EXPECT_EQ(RunToEnd("/bin/false"), 1);

    // Runs long enough for the checks that follow to find the child still active.
    std::string sLine = "/bin/sleep 0.3";
    STARTUPINFO startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess(NULL, sLine.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info));
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
    EXPECT_EQ(dwExitCode, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    HANDLE rgHandles[] = { info.hProcess, info.hThread };
    // Waits for both handles together, so the thread handle must become signalled at the end of
    // the child just as the process handle does.
    EXPECT_EQ(WaitForMultipleObjects(2, rgHandles, TRUE, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &dwExitCode));
    EXPECT_EQ(dwExitCode, 0u);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

TEST(KernelProcess, MissingProgramFailsCleanly)
{
    const char* rgLines[]
        = { "/nonexistent/folder/prog arg", "no_such_program_for_the_kernel_test.exe -x", "\"\"" };
    for (const char* pszLine : rgLines) {
        SCOPED_TRACE(pszLine);
        std::string sLine = pszLine;
        STARTUPINFO startup;
        memset(&startup, 0, sizeof(startup));
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info;
        // Cleared first, so that the null check below would catch a failed call that stored a
        // handle.
        memset(&info, 0, sizeof(info));
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CreateProcess(NULL, sLine.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info));
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
        EXPECT_EQ(info.hProcess, nullptr);
    }
    // WinExec hands its error back as the return value, where values up to 31 mean failure.
    EXPECT_EQ(WinExec("no_such_program_for_the_kernel_test.exe", 1), ERROR_FILE_NOT_FOUND);
    TempDir dir;
    dir.WriteFile("plain", "not a program");
    // This file exists but is no program, and so gives ERROR_ACCESS_DENIED rather than a not-found
    // error.
    EXPECT_EQ(RunToEnd(dir / "plain"), -1);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The program is fine here; the missing working folder alone must make the start fail.
    EXPECT_EQ(RunToEnd("/bin/true", (dir / "missing").c_str()), -1);
}

// Changes the current folder for one test.
class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::string& sFolder)
        : m_old(fs::current_path())
    {
        fs::current_path(sFolder);
    }
    // In the test below the TempDir is declared earlier and so destroyed later: the process has
    // left the folder by then.
    ~CCurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

TEST(KernelProcess, RelativeProgramsAndTheExeSuffix)
{
    TempDir dir;
    // A copy of touch under a name found nowhere else: each madeN file proves both that the copy
    // was found and that its argument arrived.
    fs::copy_file("/usr/bin/touch", dir / "toucher");
    CCurrentFolder folder(dir.Path());
    // Found in the current folder, without its ".exe", whatever the case of the suffix.
    EXPECT_EQ(RunToEnd("toucher.exe made1"), 0);
    EXPECT_EQ(RunToEnd(".\\toucher.EXE made2"), 0);
    // With an application name given, the first word of the command line does not choose the
    // program; the arguments still start after it.
    EXPECT_EQ(RunToEnd("ignored made3", NULL, "toucher.exe"), 0);
    EXPECT_TRUE(dir.Exists("made1"));
    EXPECT_TRUE(dir.Exists("made2"));
    EXPECT_TRUE(dir.Exists("made3"));
    // Any result above 31 means success for WinExec; this implementation answers 33.
    EXPECT_EQ(WinExec("toucher made4", 1), 33u);

    // Beside the running program: this test program itself, asked for as "<name>.exe".
    char szSelf[4096];
    const ssize_t nLength = readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1);
    ASSERT_GT(nLength, 0);
    const std::string sName = fs::path(std::string(szSelf, static_cast<size_t>(nLength))).filename().string();
    // The filter matches no test, so the second copy of this program exits with 0 at once instead
    // of running this test again and starting further copies.
    EXPECT_EQ(RunToEnd(sName + ".exe --gtest_filter=NoSuchTest.None"), 0);
}

TEST(KernelProcess, OpenAndTerminateARunningProcess)
{
    std::string sLine = "/bin/sleep 30";
    STARTUPINFO startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcess(NULL, sLine.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info));
    const DWORD dwProcessId = info.dwProcessId;
    // Closing both handles does not end the child; it runs on and can be reached again through its
    // id.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);

    // Only the id is kept; opening it tells that the program still runs.
    HANDLE hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, dwProcessId);
    ASSERT_NE(hProcess, nullptr);
    EXPECT_TRUE(TerminateProcess(hProcess, 7));
    EXPECT_EQ(WaitForSingleObject(hProcess, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeProcess(hProcess, &dwExitCode));
    EXPECT_EQ(dwExitCode, 7u);
    CloseHandle(hProcess);
    // Once the process has ended and the last handle is closed, its id no longer opens anything.
    EXPECT_EQ(OpenProcess(PROCESS_ALL_ACCESS, FALSE, dwProcessId), nullptr);

    // This process: a handle that never ends.
    HANDLE hSelf = OpenProcess(PROCESS_ALL_ACCESS, FALSE, GetCurrentProcessId());
    ASSERT_NE(hSelf, nullptr);
    EXPECT_EQ(WaitForSingleObject(hSelf, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(hSelf, &dwExitCode));
    EXPECT_EQ(dwExitCode, STILL_ACTIVE);
    // Terminating the own process through such a handle is refused; if it worked, the test run
    // would end here.
    EXPECT_FALSE(TerminateProcess(hSelf, 1));
    CloseHandle(hSelf);
}

TEST(KernelProcess, AffinityIsRecordedForThisProcess)
{
    DWORD_PTR nProcess = 0;
    DWORD_PTR nSystem = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &nProcess, &nSystem));
    EXPECT_NE(nSystem, 0u);
    HANDLE hSelf = OpenProcess(PROCESS_ALL_ACCESS, FALSE, GetCurrentProcessId());
    // Bit 0 alone selects the first processor. The handle comes from OpenProcess, yet the change
    // is read back through the pseudo handle, so both must reach the same record.
    EXPECT_TRUE(SetProcessAffinityMask(hSelf, 1));
    CloseHandle(hSelf);
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &nProcess, &nSystem));
    EXPECT_EQ(nProcess, 1u);
    EXPECT_FALSE(SetProcessAffinityMask(GetCurrentProcess(), 0));
    // Puts the full system mask back, so that later tests in this program do not start with a mask
    // of 1.
    EXPECT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), nSystem));
}

// A forked child is a process of its own: the calls that accept only "this process" accept the
// child's handle on itself, so a thread of the child can still be registered by duplicating its
// handle.
TEST(KernelProcessDeathTest, AForkedChildIsTheCurrentProcessOfItsOwn)
{
    const CForkDeathTests forkDeathTests;
    DWORD_PTR nProcess = 0;
    DWORD_PTR nSystem = 0;
    // Called before the fork, so that whatever the first call sets up for the parent is already in
    // place when the child inherits its memory.
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &nProcess, &nSystem)); // the parent's first
    // Each failed call sets its own bit in the exit code: 1 for the duplication, 2 for the
    // affinity query, 4 for opening itself. An exit code of 5 would mean that the first and the
    // last failed. _exit leaves without running the exit handlers inherited from the parent.
    EXPECT_EXIT(
        {
            HANDLE hThread = nullptr;
            const BOOL bDuplicated = DuplicateHandle(GetCurrentProcess(), GetCurrentThread(),
                GetCurrentProcess(), &hThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
            const BOOL bAffinity = GetProcessAffinityMask(GetCurrentProcess(), &nProcess, &nSystem);
            HANDLE hSelf = OpenProcess(PROCESS_ALL_ACCESS, FALSE, GetCurrentProcessId());
            const BOOL bOpened = hSelf != nullptr && GetProcessAffinityMask(hSelf, &nProcess, &nSystem);
            _exit((bDuplicated ? 0 : 1) | (bAffinity ? 0 : 2) | (bOpened ? 0 : 4));
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
