// The OpenGL driver loader on this machine's OpenGL library: the driver list, loading into the
// entry-point table, unloading, and the library or an entry point going missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CGLVideoFixture.h"
#include "GLDriverLoader.h"
#include "gl/GLTable.h"
#include "win32/Library.h"
#include "win32/MessageBox.h"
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

// The application's driver loading over the same library: the loader's driver or the library by
// name, the start-up box, and what FreeOpenGLDriver gives back.
class CTesselOpenGLDriverTest : public CGLVideoFixture {
protected:
    void SetUp() override
    {
        CGLVideoFixture::SetUp();
        PlKeepLibraryLoaded(GLS_OPENGL_LIBRARY);
        UnloadOpenGLDriver();
    }
    void TearDown() override
    {
        CGLVideoFixture::TearDown();
        UnloadOpenGLDriver();
        EnumerateOpenGLDrivers();
    }
};

TEST_F(CTesselOpenGLDriverTest, LoadsThroughTheLoaderOrByNameAndFreesWhatItLoaded)
{
    struct Case {
        const char* szName;
        std::vector<std::pair<const char*, const char*>> keys;
        const char* szFailOpen; // library hooked not to open
        const char* szMissing; // entry point hooked missing
        BOOL bResult;
        bool bByName; // m_hOpenGLDriver set
        bool bLoader; // the loader's driver 0 loaded
    };
    const std::string sBox = std::string(CGLTestApp::OPENGL_DLL_TEXT) + "libGL.so.1";
    const Case cases[] = {
        { "no Use GLSetup", {}, nullptr, nullptr, TRUE, false, true },
        { "Use GLSetup=0", { { "Use GLSetup", "0" } }, nullptr, nullptr, TRUE, true, false },
        { "driver 1", { { "GLSetup Driver", "1" } }, nullptr, nullptr, TRUE, true, false },
        { "driver -1", { { "GLSetup Driver", "-1" } }, nullptr, nullptr, TRUE, true, false },
        { "driver 2147483647", { { "GLSetup Driver", "2147483647" } }, nullptr, nullptr, TRUE, true, false },
        // A path is no number: driver 0, and still the system's library.
        { "driver named by a path", { { "GLSetup Driver", "/opt/other/libGL.so.1" } }, nullptr, nullptr, TRUE,
            false, true },
        { "library does not open", {}, GLS_OPENGL_LIBRARY, nullptr, FALSE, false, false },
        { "library does not open, Use GLSetup=0", { { "Use GLSetup", "0" } }, GLS_OPENGL_LIBRARY, nullptr,
            FALSE, false, false },
        { "glPolygonStipple missing", {}, nullptr, "glPolygonStipple", FALSE, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CTestIni ini;
        for (const auto& key : c.keys) {
            ini.Set("Program Options", key.first, key.second);
        }
        MakeGLApp(FALSE, ini);
        if (c.szFailOpen != nullptr) {
            PlHookLibraryOpenFailure(c.szFailOpen);
        }
        if (c.szMissing != nullptr) {
            PlHookProcNotFound(c.szMissing);
        }
        m_pBoxes->Clear();

        EXPECT_EQ(App().LoadOpenGLDriver(), c.bResult);
        EXPECT_EQ(App().m_hOpenGLDriver != nullptr, c.bByName);
        EXPECT_EQ(IsOpenGLDriverLoaded() != FALSE, c.bLoader);
        EXPECT_EQ(App().m_bOpenGLDriverLoaded != 0, c.bResult != FALSE);
        const std::vector<SRecordedBox> aBoxes = m_pBoxes->Boxes();
        if (c.bResult) {
            EXPECT_TRUE(aBoxes.empty());
            EXPECT_EQ(SetGLCells(), PL_GL_ENTRY_POINT_COUNT);
            EXPECT_EQ(SetDispatchCells(), 6);
            if (c.bLoader) {
                EXPECT_EQ(GetLoadedOpenGLDriverIndex(), 0);
            }
        } else {
            ASSERT_EQ(aBoxes.size(), 1u);
            EXPECT_EQ(aBoxes[0].sText, sBox);
            EXPECT_EQ(aBoxes[0].sCaption, "VidTest");
            EXPECT_EQ(aBoxes[0].uType, static_cast<UINT>(MB_OK));
            // The box comes before the main window exists.
            EXPECT_EQ(aBoxes[0].hMainWindow, nullptr);
            EXPECT_EQ(SetGLCells(), 0);
        }

        PlResetTestHooks();
        App().FreeOpenGLDriver();
        EXPECT_EQ(App().m_hOpenGLDriver, nullptr);
        EXPECT_EQ(App().m_bOpenGLDriverLoaded, 0u);
        // The library opened by name is given back with its cells; the loader keeps its own.
        EXPECT_EQ(IsOpenGLDriverLoaded() != FALSE, c.bLoader);
        if (c.bByName) {
            EXPECT_EQ(SetGLCells(), 0);
        }
        m_pApp.reset();
        UnloadOpenGLDriver();
    }
}

TEST_F(CTesselOpenGLDriverTest, StartUpLoadsOnlyWith3dAcceleration)
{
    // 2D: nothing of OpenGL is loaded.
    MakeGLApp(FALSE);
    ASSERT_TRUE(OpenWindow());
    EXPECT_FALSE(IsOpenGLDriverLoaded());
    EXPECT_EQ(App().m_hOpenGLDriver, nullptr);
    EXPECT_EQ(App().m_bOpenGLDriverLoaded, 0u);
    m_pApp.reset();

    // OpenGL without its library: the program does not start, and no window is made.
    MakeGLApp(FALSE);
    Video().m_b3dAccelerated = TRUE;
    PlHookLibraryOpenFailure(GLS_OPENGL_LIBRARY);
    m_pBoxes->Clear();
    EXPECT_FALSE(OpenWindow());
    EXPECT_EQ(App().GetWnd()->GetSafeHwnd(), nullptr);
    ASSERT_EQ(m_pBoxes->Boxes().size(), 1u);
    EXPECT_EQ(m_pBoxes->Boxes()[0].sText, std::string(CGLTestApp::OPENGL_DLL_TEXT) + "libGL.so.1");
}

} // namespace
