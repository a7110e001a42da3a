// The OpenGL driver loader on this machine's OpenGL library: the driver list, loading into the
// entry-point table, unloading, and the library or an entry point going missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "GLDriverLoader.h"
#include "gl/GLTable.h"
#include "win32/Library.h"
#include "win32/TestHooks.h"

// The driver-list control of the configuration tool's tests; this program must not link it, or
// the machine's drivers would never be listed.
const std::vector<std::string>* GLDriverLoaderTestDescriptions() __attribute__((weak));

namespace {

// The set OpenGL cells and dispatch cells of the table.
int SetGLCells()
{
    int n = 0;
#define PL_COUNT_CELL(ret, name, params) n += g_glTable.name != nullptr ? 1 : 0;
    PL_GL_ENTRY_POINTS(PL_COUNT_CELL)
#undef PL_COUNT_CELL
    return n;
}

int SetDispatchCells()
{
    return (g_glTable.wglCreateContext != nullptr) + (g_glTable.wglDeleteContext != nullptr)
        + (g_glTable.wglMakeCurrent != nullptr) + (g_glTable.ChoosePixelFormat != nullptr)
        + (g_glTable.SetPixelFormat != nullptr) + (g_glTable.SwapBuffers != nullptr);
}

BOOL FakeSwapBuffers(HDC)
{
    return TRUE;
}

class OpenGLDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLDriverLoaderTestDescriptions == nullptr) << "the driver-list test control is linked";
        // The GL stack keeps caches it frees only at process end.
        PlKeepLibraryLoaded(GLS_OPENGL_LIBRARY);
        UnloadOpenGLDriver();
    }
    void TearDown() override
    {
        PlResetTestHooks();
        SetOpenGLDriverOptions(0);
        UnloadOpenGLDriver();
        EnumerateOpenGLDrivers();
    }
};

TEST_F(OpenGLDriverTest, ListsTheSystemLibraryOnce)
{
    ASSERT_EQ(EnumerateOpenGLDrivers(), 1);
    OpenGLDriverInfo info;
    ASSERT_EQ(GetOpenGLDriverInfo(0, &info), GLS_OK);
    EXPECT_STREQ(info.aDriverDescription, "Default OpenGL Driver");
    EXPECT_EQ(info.dwFlags, 0x7Cu);
    EXPECT_EQ(info.dwGLFileVersionMS, 0u);
    EXPECT_EQ(info.dwGLFileVersionLS, 0u);
    EXPECT_STREQ(info.aGLUFilePath, "");
    EXPECT_EQ(
        info.dwGLUFileTimeHigh | info.dwGLUFileTimeLow | info.dwGLUFileVersionMS | info.dwGLUFileVersionLS,
        0u);

    // The path is the file the dynamic linker found, and the time that file's last write.
    EXPECT_EQ(info.aGLFilePath[0], '/') << info.aGLFilePath;
    EXPECT_NE(std::string(info.aGLFilePath).find("libGL.so.1"), std::string::npos) << info.aGLFilePath;
    struct stat st;
    ASSERT_EQ(stat(info.aGLFilePath, &st), 0) << info.aGLFilePath;
    const uint64_t nTicks = (static_cast<uint64_t>(info.dwGLFileTimeHigh) << 32) | info.dwGLFileTimeLow;
    EXPECT_EQ(nTicks,
        static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000u + st.st_mtim.tv_nsec / 100
            + 116444736000000000u);
    // Describing it does not leave it loaded.
    EXPECT_FALSE(IsOpenGLDriverLoaded());
}

TEST_F(OpenGLDriverTest, DriverInfoChecksIndexAndRecord)
{
    struct Case {
        int nIndex;
        bool bRecord;
        int nExpected;
    };
    const Case aCases[] = {
        { 1, true, GLS_ERROR_BAD_ARGUMENT },
        { 0, false, GLS_ERROR_BAD_ARGUMENT },
        { -1, true, GLS_ERROR_BAD_ARGUMENT },
        { 0, true, GLS_OK },
    };
    for (const Case& c : aCases) {
        OpenGLDriverInfo info;
        EXPECT_EQ(GetOpenGLDriverInfo(c.nIndex, c.bRecord ? &info : nullptr), c.nExpected)
            << c.nIndex << (c.bRecord ? " with" : " without") << " a record";
    }
}

TEST_F(OpenGLDriverTest, LibraryThatDoesNotOpenListsNothingAndIsSearchedAgain)
{
    PlHookLibraryOpenFailure(GLS_OPENGL_LIBRARY);
    EXPECT_EQ(EnumerateOpenGLDrivers(), 0);
    OpenGLDriverInfo info;
    EXPECT_EQ(GetOpenGLDriverInfo(0, &info), GLS_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(LoadOpenGLDriverByIndex(0), GLS_ERROR_BAD_ARGUMENT);
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(SetGLCells(), 0);

    // With nothing listed, the next call searches again.
    PlResetTestHooks();
    ASSERT_EQ(GetOpenGLDriverInfo(0, &info), GLS_OK);
    EXPECT_STREQ(info.aDriverDescription, "Default OpenGL Driver");
}

TEST_F(OpenGLDriverTest, NothingLoaded)
{
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(GetLoadedOpenGLDriverFlags(), 0x80000070u);
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), -1);
    OpenGLDriverInfo info;
    EXPECT_EQ(GetLoadedOpenGLDriverInfo(&info), GLS_ERROR_NOTHING_LOADED);
}

TEST_F(OpenGLDriverTest, LoadsBindsTheTableAndUnloads)
{
    g_glTable.SwapBuffers = FakeSwapBuffers;
    ASSERT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
    EXPECT_TRUE(IsOpenGLDriverLoaded());
    EXPECT_EQ(SetGLCells(), PL_GL_ENTRY_POINT_COUNT);
    EXPECT_EQ(SetDispatchCells(), 0) << "the load starts with an unload, which empties every cell";
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), 0);
    EXPECT_EQ(GetLoadedOpenGLDriverFlags(), 0x7Cu);
    OpenGLDriverInfo info;
    ASSERT_EQ(GetLoadedOpenGLDriverInfo(&info), GLS_OK);
    EXPECT_STREQ(info.aDriverDescription, "Default OpenGL Driver");
    EXPECT_EQ(GetLoadedOpenGLDriverInfo(nullptr), GLS_ERROR_NOTHING_LOADED);

    // A bad index leaves the loaded driver alone.
    for (int nIndex : { 1, -1, 2147483647 }) {
        EXPECT_EQ(LoadOpenGLDriverByIndex(nIndex), GLS_ERROR_BAD_ARGUMENT) << nIndex;
        EXPECT_TRUE(IsOpenGLDriverLoaded()) << nIndex;
        EXPECT_EQ(SetGLCells(), PL_GL_ENTRY_POINT_COUNT) << nIndex;
    }

    // Loading again unloads first and binds again.
    ASSERT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
    EXPECT_EQ(SetGLCells(), PL_GL_ENTRY_POINT_COUNT);
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), 0);

    UnloadOpenGLDriver();
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(SetGLCells(), 0);
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), -1);
    EXPECT_EQ(GetLoadedOpenGLDriverFlags(), 0x80000070u);
    ASSERT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
    EXPECT_EQ(SetGLCells(), PL_GL_ENTRY_POINT_COUNT);
}

TEST_F(OpenGLDriverTest, OptionsWordUnloadsOn0x40)
{
    EXPECT_EQ(SetOpenGLDriverOptions(0x10), 0u);
    ASSERT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
    g_glTable.SwapBuffers = FakeSwapBuffers;
    EXPECT_EQ(SetOpenGLDriverOptions(0x40), 0x10u);
    EXPECT_EQ(GetOpenGLDriverOptions(), 0x40u);
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(SetGLCells(), 0);
    EXPECT_EQ(SetDispatchCells(), 0);
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), -1);
}

TEST_F(OpenGLDriverTest, MissingEntryPointLeavesNothingLoaded)
{
    ASSERT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
    PlHookProcNotFound("glPolygonStipple");
    EXPECT_EQ(LoadOpenGLDriverByIndex(0), GLS_ERROR_MISSING_ENTRY);
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(SetGLCells(), 0);
    EXPECT_EQ(SetDispatchCells(), 0);
    EXPECT_EQ(GetLoadedOpenGLDriverIndex(), -1);
    EXPECT_EQ(GetLoadedOpenGLDriverFlags(), 0x80000070u);

    // The list still holds the driver, and it loads once the name is found again.
    PlResetTestHooks();
    EXPECT_EQ(LoadOpenGLDriverByIndex(0), GLS_OK);
}

} // namespace
