// The OpenGL driver loader: the driver list (one record for the system's OpenGL library) and the
// loading of that library into the platform's entry-point table.
#include "GLDriverLoader.h"

#include "gl/GLTable.h"
#include "win32/Library.h"

#include <cstdio>
#include <string>
#include <vector>

// The driver descriptions a test program lists instead of the machine's drivers
// (tests/support/GLDriverLoaderTestControl): defined only where a test links that control, null
// everywhere else. An answer of null lists the machine's drivers.
const std::vector<std::string>* GLDriverLoaderTestDescriptions() __attribute__((weak));

namespace {

// The description of the system's OpenGL library.
const char* const kDefaultDriverDescription = "Default OpenGL Driver";

// The system's library, in a system library folder, without version information or GLU.
constexpr DWORD kDefaultDriverFlags = GLS_FLAG_SYSTEM_LIBRARY | GLS_FLAG_IN_SYSTEM_FOLDER
    | GLS_FLAG_NO_GL_VERSION | GLS_FLAG_NO_GLU | GLS_FLAG_NO_GLU_VERSION;

// The flags answered when nothing is loaded: a record being described, without version
// information or GLU.
constexpr DWORD kNothingLoadedFlags
    = GLS_FLAG_DESCRIBING | GLS_FLAG_NO_GLU | GLS_FLAG_NO_GLU_VERSION | GLS_FLAG_NO_GL_VERSION;

// The driver list and its length (0: not enumerated yet, or nothing found).
OpenGLDriverInfo g_aDriverInfos[GLS_MAX_DRIVERS];
int g_nDriverInfos = 0;
// The loaded driver's index in the list and its library; -1 and null when nothing is loaded.
int g_nLoadedDriverIndex = -1;
HMODULE g_hOpenGLLibrary = nullptr;
// The options word.
DWORD g_dwOptions = 0;

// Describes the system's OpenGL library into *pInfo: FALSE when it does not open or its file
// cannot be examined. The library is freed again.
BOOL DescribeSystemLibrary(OpenGLDriverInfo* pInfo)
{
    HMODULE hLibrary = LoadLibrary(GLS_OPENGL_LIBRARY);
    if (hLibrary == nullptr)
        return FALSE;
    *pInfo = OpenGLDriverInfo();
    FILETIME ft { 0, 0 };
    BOOL bDescribed = PlGetLibraryFile(hLibrary, pInfo->aGLFilePath, sizeof(pInfo->aGLFilePath), &ft);
    FreeLibrary(hLibrary);
    if (!bDescribed)
        return FALSE;
    pInfo->dwFlags = kDefaultDriverFlags;
    snprintf(pInfo->aDriverDescription, sizeof(pInfo->aDriverDescription), "%s", kDefaultDriverDescription);
    pInfo->dwGLFileTimeHigh = ft.dwHighDateTime;
    pInfo->dwGLFileTimeLow = ft.dwLowDateTime;
    return TRUE;
}

} // namespace

int EnumerateOpenGLDrivers()
{
    g_nDriverInfos = 0;
    const std::vector<std::string>* plTest
        = GLDriverLoaderTestDescriptions != nullptr ? GLDriverLoaderTestDescriptions() : nullptr;
    if (plTest != nullptr) {
        for (const std::string& s : *plTest) {
            if (g_nDriverInfos >= GLS_MAX_DRIVERS)
                break;
            OpenGLDriverInfo& info = g_aDriverInfos[g_nDriverInfos++];
            info = OpenGLDriverInfo();
            snprintf(info.aDriverDescription, sizeof(info.aDriverDescription), "%s", s.c_str());
        }
        return g_nDriverInfos;
    }
    if (DescribeSystemLibrary(&g_aDriverInfos[0]))
        g_nDriverInfos = 1;
    return g_nDriverInfos;
}

int GetOpenGLDriverInfo(int nIndex, OpenGLDriverInfo* pInfo)
{
    if (g_nDriverInfos == 0)
        EnumerateOpenGLDrivers();
    if (pInfo == nullptr || nIndex < 0 || nIndex >= g_nDriverInfos)
        return GLS_ERROR_BAD_ARGUMENT;
    *pInfo = g_aDriverInfos[nIndex];
    return GLS_OK;
}

int LoadOpenGLDriverByIndex(int nIndex)
{
    if (g_nDriverInfos == 0)
        EnumerateOpenGLDrivers();
    if (nIndex < 0 || nIndex >= g_nDriverInfos)
        return GLS_ERROR_BAD_ARGUMENT;
    UnloadOpenGLDriver();
    // Every record stands for the system's library: no record names a file of its own.
    HMODULE hLibrary = LoadLibrary(GLS_OPENGL_LIBRARY);
    if (hLibrary == nullptr)
        return GLS_ERROR_NO_GL_LIBRARY;
    if (!LoadOpenGLEntryPoints(hLibrary)) {
        FreeLibrary(hLibrary);
        ClearOpenGLEntryPoints();
        return GLS_ERROR_MISSING_ENTRY;
    }
    g_hOpenGLLibrary = hLibrary;
    g_nLoadedDriverIndex = nIndex;
    return GLS_OK;
}

void UnloadOpenGLDriver()
{
    if (g_hOpenGLLibrary != nullptr) {
        FreeLibrary(g_hOpenGLLibrary);
        g_hOpenGLLibrary = nullptr;
    }
    ClearOpenGLEntryPoints();
    g_nLoadedDriverIndex = -1;
}

BOOL IsOpenGLDriverLoaded()
{
    return g_hOpenGLLibrary != nullptr;
}

int GetLoadedOpenGLDriverIndex()
{
    return g_nLoadedDriverIndex;
}

int GetLoadedOpenGLDriverInfo(OpenGLDriverInfo* pInfo)
{
    if (pInfo == nullptr || g_hOpenGLLibrary == nullptr || g_nLoadedDriverIndex < 0)
        return GLS_ERROR_NOTHING_LOADED;
    return GetOpenGLDriverInfo(g_nLoadedDriverIndex, pInfo);
}

DWORD GetLoadedOpenGLDriverFlags()
{
    OpenGLDriverInfo info;
    if (GetLoadedOpenGLDriverInfo(&info) != GLS_OK)
        return kNothingLoadedFlags;
    return info.dwFlags;
}

DWORD GetOpenGLDriverOptions()
{
    return g_dwOptions;
}

DWORD SetOpenGLDriverOptions(DWORD dwOptions)
{
    const DWORD dwPrevious = g_dwOptions;
    g_dwOptions = dwOptions;
    if ((dwOptions & GLS_OPTION_UNLOAD) != 0)
        UnloadOpenGLDriver();
    return dwPrevious;
}
