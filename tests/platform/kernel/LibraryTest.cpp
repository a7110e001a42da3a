/*
 * Checks loading, looking up and freeing shared libraries against real ones built for the purpose.
 * Handles are counted per load: a handle works until its last FreeLibrary, and after that lookups,
 * frees and file queries on it fail with ERROR_INVALID_HANDLE. A library marked to be kept stays
 * in the process all the same, yet must be loaded again for a handle. Test hooks force failures
 * that healthy files would not give, and the fixture removes them after each test.
 */
#include "win32/Library.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// The test libraries are built beside this program; their paths come from the build.
const char* const kLibrary = PL_TEST_LIBRARY;
const char* const kKeptLibrary = PL_TEST_KEPT_LIBRARY;

class KernelLibrary : public ::testing::Test {
protected:
    // Runs even when a test stops at a fatal assertion, so a forced failure cannot leak into the
    // loads of a later test.
    void TearDown() override { PlResetTestHooks(); }
};

TEST_F(KernelLibrary, LoadsLooksUpAndFrees)
{
    HMODULE hModule = LoadLibrary(kLibrary);
    ASSERT_NE(hModule, nullptr);
    EXPECT_TRUE(PlIsLibraryLoaded(kLibrary));

    auto pfnAnswer = reinterpret_cast<int (*)()>(GetProcAddress(hModule, "PlTestLibraryAnswer"));
    auto pfnTwice = reinterpret_cast<int (*)(int)>(GetProcAddress(hModule, "PlTestLibraryTwice"));
    ASSERT_NE(pfnAnswer, nullptr);
    ASSERT_NE(pfnTwice, nullptr);
    EXPECT_EQ(pfnAnswer(), 42);
    EXPECT_EQ(pfnTwice(21), 42);

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(hModule, "PlTestLibraryMissing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_FALSE(PlIsLibraryLoaded(kLibrary));
    // The handle is dead now.
    EXPECT_EQ(GetProcAddress(hModule, "PlTestLibraryAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FreeLibrary(hModule));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(KernelLibrary, EachLoadTakesOneReference)
{
    // Both spellings of the load call are used, and the second load must give the same handle
    // rather than open a second copy.
    HMODULE hFirst = LoadLibrary(kLibrary);
    HMODULE hSecond = LoadLibraryA(kLibrary);
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(hSecond, hFirst);

    // Two loads were made, so this free takes the count from 2 to 1: the library stays loaded and
    // lookups still work. Only the second free unloads it.
    EXPECT_TRUE(FreeLibrary(hFirst));
    EXPECT_TRUE(PlIsLibraryLoaded(kLibrary));
    EXPECT_NE(GetProcAddress(hSecond, "PlTestLibraryAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(hSecond));
    EXPECT_FALSE(PlIsLibraryLoaded(kLibrary));
}

TEST_F(KernelLibrary, BadNamesAndHandlesFail)
{
    // The expected error tells a name that is no usable argument from one that names no library.
    // The last two rows cover a bare file name and a full path.
    struct Case {
        const char* pszName;
        DWORD dwError;
    };
    const Case cases[] = {
        { nullptr, ERROR_INVALID_PARAMETER },
        { "", ERROR_INVALID_PARAMETER },
        { "libPlNoSuchLibrary.so.7", ERROR_MOD_NOT_FOUND },
        { "/nonexistent/folder/libPlTest.so", ERROR_MOD_NOT_FOUND },
    };
    for (const Case& c : cases) {
        // All rows share the same expectations, so the trace is what tells which name failed.
        SCOPED_TRACE(c.pszName != nullptr ? c.pszName : "(null)");
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibrary(c.pszName), nullptr);
        EXPECT_EQ(GetLastError(), c.dwError);
    }

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(nullptr, "PlTestLibraryAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(KernelLibrary, HooksMakeALibraryOrANameFail)
{
    // The file itself is fine, as the other tests load it; the failure comes from the hook alone
    // and must look like that of a library that does not exist.
    PlHookLibraryOpenFailure(kLibrary);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibrary(kLibrary), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(PlIsLibraryLoaded(kLibrary));

    PlResetTestHooks();
    HMODULE hModule = LoadLibrary(kLibrary);
    ASSERT_NE(hModule, nullptr);
    PlHookProcNotFound("PlTestLibraryTwice");
    // The hook works by name: another export of the same library is still found.
    EXPECT_NE(GetProcAddress(hModule, "PlTestLibraryAnswer"), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(hModule, "PlTestLibraryTwice"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

    PlResetTestHooks();
    // The handle loaded before the hook was set finds the name again, so the hook only affected
    // lookups and left the module as it was.
    EXPECT_NE(GetProcAddress(hModule, "PlTestLibraryTwice"), nullptr);
    EXPECT_TRUE(FreeLibrary(hModule));
}

// A library marked to be kept stays loaded after its last FreeLibrary (a library of its own, as
// nothing can unload it afterwards).
TEST_F(KernelLibrary, KeptLibraryStaysLoaded)
{
    PlKeepLibraryLoaded(kKeptLibrary);
    HMODULE hModule = LoadLibrary(kKeptLibrary);
    ASSERT_NE(hModule, nullptr);
    // The free reports success although the library stays in memory, so callers see no difference.
    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_TRUE(PlIsLibraryLoaded(kKeptLibrary));

    // A new load answers a working handle again.
    hModule = LoadLibrary(kKeptLibrary);
    ASSERT_NE(hModule, nullptr);
    auto pfnAnswer = reinterpret_cast<int (*)()>(GetProcAddress(hModule, "PlTestLibraryAnswer"));
    ASSERT_NE(pfnAnswer, nullptr);
    EXPECT_EQ(pfnAnswer(), 42);
    EXPECT_TRUE(FreeLibrary(hModule));
}

} // namespace

namespace {

TEST_F(KernelLibrary, GetLibraryFileGivesThePathOpenedAndItsLastWriteTime)
{
    HMODULE hModule = LoadLibrary(kLibrary);
    ASSERT_NE(hModule, nullptr);
    char szPath[260];
    // Starts with values that are no real file time, so a call that stored nothing would fail the
    // comparison below.
    FILETIME ft { 1, 1 };
    ASSERT_TRUE(PlGetLibraryFile(hModule, szPath, sizeof szPath, &ft));
    EXPECT_STREQ(szPath, kLibrary);
    struct stat st;
    ASSERT_EQ(stat(kLibrary, &st), 0);
    // FILETIME counts 100 ns units from an earlier epoch than Unix time. Seconds are multiplied by
    // 10000000, nanoseconds divided by 100, and the distance between the epochs is added: a file
    // time of 1 s and 250 ns gives 10000000 + 2 + 116444736000000000 = 116444736010000002.
    const uint64_t nTicks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    EXPECT_EQ(nTicks,
        static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000u + st.st_mtim.tv_nsec / 100
            + 116444736000000000u);

    // A buffer one byte short: nothing stored.
    const DWORD nShort = static_cast<DWORD>(strlen(kLibrary));
    std::string sShort(nShort, 'x');
    EXPECT_FALSE(PlGetLibraryFile(hModule, &sShort[0], nShort, &ft));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The buffer was filled with 'x', so a terminator in front shows that the failing call emptied
    // it instead of leaving part of a path.
    EXPECT_EQ(sShort[0], '\0');
    // The successful call above left a high part that is not zero, because the epoch distance
    // alone exceeds 32 bits. Zero therefore shows that a failure clears the time as well.
    EXPECT_EQ(ft.dwHighDateTime, 0u);

    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_FALSE(PlGetLibraryFile(hModule, szPath, sizeof szPath, &ft));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // szPath still held the path from the first call, so a dead handle must clear the output too.
    EXPECT_STREQ(szPath, "");
    EXPECT_FALSE(PlGetLibraryFile(nullptr, szPath, sizeof szPath, nullptr));
}

} // namespace
