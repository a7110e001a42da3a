/*
 * Checks what the platform reports about memory, system version, processors, process id and
 * environment variables. Real values are compared with sysconf and getpid or held to ranges, and
 * hooks then replace some of them with fixed ones. The hooks outlast the calls that set them, so
 * the fixture resets them after each test.
 */
#include "win32/SysInfo.h"

#include "win32/Process.h"
#include "win32/TestHooks.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class KernelSysInfo : public ::testing::Test {
protected:
    void TearDown() override { PlResetKernelTestHooks(); }
};

TEST_F(KernelSysInfo, MemorySizesAreThoseOfA32BitProcess)
{
    MEMORYSTATUS status;
    // Filled with a pattern that breaks the checks below: a field left unwritten would read as
    // 0xCCCCCCCC, above both 100 and 0x7FFFFFFF.
    memset(&status, 0xCC, sizeof(status));
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_LE(status.dwMemoryLoad, 100u);
    const SIZE_T rgSizes[] = { status.dwTotalPhys, status.dwAvailPhys, status.dwTotalPageFile,
        status.dwAvailPageFile, status.dwTotalVirtual, status.dwAvailVirtual };
    for (SIZE_T nSize : rgSizes) {
        EXPECT_LE(nSize, 0x7FFFFFFFu);
    }
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);

    // The hook sets the total to 64 MB, and the available amount has to stay within it too.
    PlHookPhysicalMemory(64u << 20);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPhys, 64u << 20);
    EXPECT_LE(status.dwAvailPhys, 64u << 20);
}

TEST_F(KernelSysInfo, VersionIsTheNtFamily)
{
    OSVERSIONINFO version;
    memset(&version, 0, sizeof(version));
    // The caller states the structure's size before the call; the size of 8 further down is
    // refused for being too small.
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(GetVersionEx(&version));
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(version.dwMajorVersion, 5u);
    EXPECT_EQ(version.dwMinorVersion, 0u);

    PlHookPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);

    version.dwOSVersionInfoSize = 8;
    EXPECT_FALSE(GetVersionEx(&version));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(KernelSysInfo, ProcessorsAndProcessId)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    // The reported number stops at 32: a machine with 64 processors online is expected to answer
    // 32.
    EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(std::min(sysconf(_SC_NPROCESSORS_ONLN), 32L)));
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST_F(KernelSysInfo, EnvironmentVariables)
{
    ASSERT_TRUE(SetEnvironmentVariable("PL_KERNEL_TEST_VAR", "abc"));
    char szBuffer[16];
    // On success the length comes back without the terminating zero, 3 for "abc"; the failing call
    // below answers 4 because it counts the zero.
    EXPECT_EQ(GetEnvironmentVariable("PL_KERNEL_TEST_VAR", szBuffer, sizeof(szBuffer)), 3u);
    EXPECT_STREQ(szBuffer, "abc");
    // Too small: the size needed, with the terminating zero, and the buffer untouched.
    strcpy(szBuffer, "zz");
    EXPECT_EQ(GetEnvironmentVariable("PL_KERNEL_TEST_VAR", szBuffer, 3), 4u);
    EXPECT_STREQ(szBuffer, "zz");

    // A NULL value deletes the variable, so the next read answers 0 with its own error code.
    ASSERT_TRUE(SetEnvironmentVariable("PL_KERNEL_TEST_VAR", NULL));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetEnvironmentVariable("PL_KERNEL_TEST_VAR", szBuffer, sizeof(szBuffer)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    // A name may neither contain '=' nor be empty.
    EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
    EXPECT_FALSE(SetEnvironmentVariable("", "x"));
}

} // namespace
