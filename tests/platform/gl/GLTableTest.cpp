/*
 * Checks how the process-wide g_glTable is filled from a library, refused and emptied. A test
 * opens a fake library through the fixture, runs the loader on it, and then reads the cells back
 * as plain addresses or calls through them. The table has two groups of cells: the OpenGL ones,
 * which loading fills or nulls together, and the dispatch ones, which loading leaves alone and
 * only the clear call empties. Table, hooks and last error outlive a test, so the fixture restores
 * the first two after each one.
 */
#include "gl/GLTable.h"
#include "win32/Library.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 36 functions the renderer calls, in the order they are bound.
const char* const kExpectedNames[] = { "glBegin", "glBindTexture", "glBlendFunc", "glClear", "glClearColor",
    "glClearDepth", "glColor4f", "glCullFace", "glDeleteTextures", "glDisable", "glEnable", "glEnd",
    "glFrontFace", "glGenTextures", "glGetError", "glGetIntegerv", "glIsTexture", "glLineWidth",
    "glLoadIdentity", "glMatrixMode", "glOrtho", "glPixelStorei", "glPointSize", "glPolygonStipple",
    "glPushMatrix", "glReadBuffer", "glReadPixels", "glScissor", "glShadeModel", "glTexCoord2f", "glTexEnvf",
    "glTexImage2D", "glTexParameterf", "glTexSubImage2D", "glVertex3f", "glViewport" };

// The table's OpenGL cells as plain addresses, in binding order.
std::vector<FARPROC> OpenGLCells()
{
    // A snapshot of the table: it has to be taken again after each load or clear. The cells have
    // different function pointer types, so each is cast to FARPROC to fit one vector. The list
    // macro supplies the order, which must match kExpectedNames for the comparison by index.
    std::vector<FARPROC> cells;
#define PL_GL_TEST_CELL(ret, name, params) cells.push_back(reinterpret_cast<FARPROC>(g_glTable.name));
    PL_GL_ENTRY_POINTS(PL_GL_TEST_CELL)
#undef PL_GL_TEST_CELL
    return cells;
}

// Counts the OpenGL cells only; the wgl and SwapBuffers cells are not in the list and need their
// own checks.
int CountSetCells()
{
    int nSet = 0;
    for (FARPROC pfn : OpenGLCells()) {
        nSet += pfn != nullptr ? 1 : 0;
    }
    return nSet;
}

// Only the address of this function matters: the tests store it in a cell and compare it, but do
// not call it.
HGLRC FakeCreateContext(HDC)
{
    return nullptr;
}

BOOL FakeSwapBuffers(HDC)
{
    return TRUE;
}

class GLTable : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The cells go first, because after FreeLibrary they could point into unloaded code.
        ClearOpenGLEntryPoints();
        for (HMODULE hLibrary : m_libraries) {
            FreeLibrary(hLibrary);
        }
        // A hooked name would otherwise still be missing for the next test.
        PlResetTestHooks();
    }

    HMODULE Open(const char* pszPath)
    {
        HMODULE hLibrary = LoadLibrary(pszPath);
        // A non-fatal check, since gtest's ASSERT macros work only in functions that return void.
        EXPECT_NE(hLibrary, nullptr) << pszPath;
        // Each successful load is recorded, also a repeated one of the same path, so that TearDown
        // pairs it with one FreeLibrary.
        m_libraries.push_back(hLibrary);
        return hLibrary;
    }

    std::vector<HMODULE> m_libraries;
};

TEST_F(GLTable, NamesFollowTheBindingOrder)
{
    // Must stop the test on a mismatch, as the loop below would otherwise index past the end of
    // kExpectedNames.
    ASSERT_EQ(sizeof(kExpectedNames) / sizeof(kExpectedNames[0]), size_t(PL_GL_ENTRY_POINT_COUNT));
    for (int i = 0; i < PL_GL_ENTRY_POINT_COUNT; i++) {
        EXPECT_STREQ(GetOpenGLEntryPointName(i), kExpectedNames[i]) << i;
    }
    // The first index on either side of the valid range gives null.
    EXPECT_EQ(GetOpenGLEntryPointName(-1), nullptr);
    EXPECT_EQ(GetOpenGLEntryPointName(PL_GL_ENTRY_POINT_COUNT), nullptr);
}

TEST_F(GLTable, BindsEveryCellFromTheLibrary)
{
    HMODULE hLibrary = Open(PL_FAKE_GL_LIBRARY);
    EXPECT_EQ(CountSetCells(), 0);
    EXPECT_FALSE(AreOpenGLEntryPointsLoaded());

    // Starts non-null so that the check below shows success writing null to it.
    const char* pszMissing = "not set";
    ASSERT_TRUE(LoadOpenGLEntryPoints(hLibrary, &pszMissing));
    EXPECT_EQ(pszMissing, nullptr);
    EXPECT_TRUE(AreOpenGLEntryPointsLoaded());

    // Each cell holds the library's function of the cell's own name.
    std::vector<FARPROC> cells = OpenGLCells();
    for (int i = 0; i < PL_GL_ENTRY_POINT_COUNT; i++) {
        EXPECT_EQ(cells[i], GetProcAddress(hLibrary, kExpectedNames[i])) << kExpectedNames[i];
    }
    // Calling through the cells shows that the stored addresses work with the cells' own
    // signatures.
    EXPECT_EQ(g_glTable.glGetError(), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_EQ(g_glTable.glIsTexture(7), GLboolean(GL_TRUE));
    EXPECT_EQ(g_glTable.glIsTexture(8), GLboolean(GL_FALSE));
    GLuint names[2] = {};
    g_glTable.glGenTextures(2, names);
    EXPECT_EQ(names[0], 100u);
    EXPECT_EQ(names[1], 101u);

    // The dispatch cells are the window layer's: binding leaves them alone.
    EXPECT_EQ(g_glTable.wglCreateContext, nullptr);
    EXPECT_EQ(g_glTable.SwapBuffers, nullptr);
}

// All or nothing: one name missing leaves every OpenGL cell null, also cells bound before, and
// names the missing function; the dispatch cells keep what they held.
TEST_F(GLTable, OneMissingNameLeavesEveryCellNull)
{
    struct Case {
        const char* pszLibrary;
        const char* pszHookedMissing; // a name GetProcAddress is made not to find, or null
        const char* pszExpectedMissing;
    };
    // The hooked names are the first and the last to be bound, so the failure comes once before
    // anything is found and once after all the others are.
    const Case cases[] = {
        { PL_FAKE_GL_NOSTIPPLE_LIBRARY, nullptr, "glPolygonStipple" },
        { PL_FAKE_GL_LIBRARY, "glBegin", "glBegin" },
        { PL_FAKE_GL_LIBRARY, "glViewport", "glViewport" },
    };
    HMODULE hComplete = Open(PL_FAKE_GL_LIBRARY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszExpectedMissing);
        // Drops the hook of the previous case, without which the complete load below would fail.
        PlResetTestHooks();
        ASSERT_TRUE(LoadOpenGLEntryPoints(hComplete));
        g_glTable.wglCreateContext = FakeCreateContext;
        g_glTable.SwapBuffers = FakeSwapBuffers;
        if (c.pszHookedMissing != nullptr) {
            PlHookProcNotFound(c.pszHookedMissing);
        }

        HMODULE hLibrary = Open(c.pszLibrary);
        const char* pszMissing = nullptr;
        // Cleared so that the code read below can only come from the failing load.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(LoadOpenGLEntryPoints(hLibrary, &pszMissing));
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
        ASSERT_NE(pszMissing, nullptr);
        EXPECT_STREQ(pszMissing, c.pszExpectedMissing);
        // These cells were all set by the complete load above, so zero shows that the failure
        // wiped them.
        EXPECT_EQ(CountSetCells(), 0);
        EXPECT_FALSE(AreOpenGLEntryPointsLoaded());
        EXPECT_EQ(g_glTable.wglCreateContext, &FakeCreateContext);
        EXPECT_EQ(g_glTable.SwapBuffers, &FakeSwapBuffers);
        // Without a place for the name the answer is the same.
        EXPECT_FALSE(LoadOpenGLEntryPoints(hLibrary));
        EXPECT_EQ(CountSetCells(), 0);
    }
}

TEST_F(GLTable, NullLibraryBindsNothing)
{
    ASSERT_TRUE(LoadOpenGLEntryPoints(Open(PL_FAKE_GL_LIBRARY)));
    // No particular function is missing here, so the loader is expected to overwrite this with
    // null.
    const char* pszMissing = "not set";
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(LoadOpenGLEntryPoints(nullptr, &pszMissing));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(pszMissing, nullptr);
    EXPECT_EQ(CountSetCells(), 0);
}

TEST_F(GLTable, ClearEmptiesEveryCell)
{
    ASSERT_TRUE(LoadOpenGLEntryPoints(Open(PL_FAKE_GL_LIBRARY)));
    // Loading does not fill the dispatch cells, so they are set by hand to give the clear
    // something to empty.
    g_glTable.wglCreateContext = FakeCreateContext;
    g_glTable.SwapBuffers = FakeSwapBuffers;

    ClearOpenGLEntryPoints();
    EXPECT_EQ(CountSetCells(), 0);
    EXPECT_EQ(g_glTable.wglCreateContext, nullptr);
    EXPECT_EQ(g_glTable.wglDeleteContext, nullptr);
    EXPECT_EQ(g_glTable.wglMakeCurrent, nullptr);
    EXPECT_EQ(g_glTable.ChoosePixelFormat, nullptr);
    EXPECT_EQ(g_glTable.SetPixelFormat, nullptr);
    EXPECT_EQ(g_glTable.SwapBuffers, nullptr);
}

} // namespace
