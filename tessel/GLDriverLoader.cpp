// The OpenGL driver loader.
// TEMPORARY (issue 26, the OpenGL output path): no driver is ever found, as on a machine without
// OpenGL drivers; the OpenGL output path replaces this with the real search and loading.
#include "GLDriverLoader.h"

#include "GLDriverLoaderTestControl.h"

namespace {
std::vector<std::string>* g_plTestDrivers = nullptr;
}

void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions)
{
    g_plTestDrivers = const_cast<std::vector<std::string>*>(plDescriptions);
}

int EnumerateOpenGLDrivers()
{
    if (g_plTestDrivers)
        return static_cast<int>(std::min<size_t>(g_plTestDrivers->size(), GLS_MAX_DRIVERS));
    return 0;
}

int GetOpenGLDriverInfo(int nIndex, OpenGLDriverInfo* pInfo)
{
    if (pInfo == nullptr || nIndex < 0 || nIndex >= EnumerateOpenGLDrivers())
        return GLS_ERROR_BAD_ARGUMENT;
    *pInfo = OpenGLDriverInfo();
    const std::string& s = (*g_plTestDrivers)[static_cast<size_t>(nIndex)];
    snprintf(pInfo->aDriverDescription, sizeof(pInfo->aDriverDescription), "%s", s.c_str());
    return GLS_OK;
}
