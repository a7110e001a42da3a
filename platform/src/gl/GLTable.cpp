/*
 * Fills the shared table of OpenGL function pointers from a loaded library. The PL_GL_ENTRY_POINTS
 * list is expanded once per task, so names, cells and tests keep the same order. Loading either
 * fills the whole table or leaves it cleared. Nothing here locks the table, so loading and
 * clearing must not overlap with drawing on another thread.
 */
#include "gl/GLTable.h"

#include "win32/Errors.h"
#include "win32/Library.h"

#include <cstring>

SGLTable g_glTable = {};

namespace {

// The cells' names, in binding order.
#define PL_GL_CELL_NAME(ret, name, params) #name,
const char* const kCellNames[] = { PL_GL_ENTRY_POINTS(PL_GL_CELL_NAME) };
#undef PL_GL_CELL_NAME

// Loading loops up to the count and indexes kCellNames with it, so a mismatch must stop the build.
static_assert(sizeof(kCellNames) / sizeof(kCellNames[0]) == PL_GL_ENTRY_POINT_COUNT,
    "the OpenGL cell list and its count differ");

// Stores a looked-up address into the named cell, converting it to the cell's own type.
void SetCell(int nIndex, FARPROC pfn)
{
    // The list expands to one test per cell, counting up from 0: for nIndex 2 the first two tests
    // fail and the third stores. An index past the end stores nothing.
    int nCell = 0;
#define PL_GL_SET_CELL(ret, name, params)                                                                    \
    if (nCell++ == nIndex) {                                                                                 \
        g_glTable.name = reinterpret_cast<PFN_##name>(pfn);                                                  \
        return;                                                                                              \
    }
    PL_GL_ENTRY_POINTS(PL_GL_SET_CELL)
#undef PL_GL_SET_CELL
}

void ClearOpenGLCells()
{
#define PL_GL_CLEAR_CELL(ret, name, params) g_glTable.name = nullptr;
    PL_GL_ENTRY_POINTS(PL_GL_CLEAR_CELL)
#undef PL_GL_CLEAR_CELL
}

} // namespace

BOOL LoadOpenGLEntryPoints(HMODULE hLibrary, const char** ppszMissing)
{
    if (ppszMissing != nullptr) {
        *ppszMissing = nullptr;
    }
    if (hLibrary == NULL) {
        // Addresses from an earlier load go too, so a failed call never leaves old cells behind.
        ClearOpenGLCells();
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const char* pszMissing = nullptr;
    for (int nIndex = 0; nIndex < PL_GL_ENTRY_POINT_COUNT; nIndex++) {
        FARPROC pfn = GetProcAddress(hLibrary, kCellNames[nIndex]);
        // Only the first missing name is kept for the caller.
        if (pfn == nullptr && pszMissing == nullptr) {
            pszMissing = kCellNames[nIndex];
        }
        SetCell(nIndex, pfn);
    }
    if (pszMissing != nullptr) {
        // All or nothing: drawing code calls the cells without testing them.
        ClearOpenGLCells();
        if (ppszMissing != nullptr) {
            *ppszMissing = pszMissing;
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

void ClearOpenGLEntryPoints()
{
    g_glTable = SGLTable {};
}

BOOL AreOpenGLEntryPointsLoaded()
{
    // One empty cell is enough to answer FALSE.
    BOOL bLoaded = TRUE;
#define PL_GL_TEST_CELL(ret, name, params)                                                                   \
    if (g_glTable.name == nullptr) {                                                                         \
        bLoaded = FALSE;                                                                                     \
    }
    PL_GL_ENTRY_POINTS(PL_GL_TEST_CELL)
#undef PL_GL_TEST_CELL
    return bLoaded;
}

const char* GetOpenGLEntryPointName(int nIndex)
{
    if (nIndex < 0 || nIndex >= PL_GL_ENTRY_POINT_COUNT) {
        return nullptr;
    }
    return kCellNames[nIndex];
}
