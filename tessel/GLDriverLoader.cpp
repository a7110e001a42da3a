// The OpenGL driver loader.
// TEMPORARY (issue 26, the OpenGL output path): no driver is ever found, as on a machine without
// OpenGL drivers; the OpenGL output path replaces this with the real search and loading.
#include "GLDriverLoader.h"

#include <cstdio>
#include <string>
#include <vector>

// The driver descriptions a test program lists instead (tests/support/GLDriverLoaderTestControl):
// defined only where a test links its control, null everywhere else.
const std::vector<std::string>* GLDriverLoaderTestDescriptions() __attribute__((weak));

namespace {

// The descriptions to list, or null for the machine's own (none).
const std::vector<std::string>* ListedDescriptions()
{
    return GLDriverLoaderTestDescriptions != nullptr ? GLDriverLoaderTestDescriptions() : nullptr;
}

} // namespace

int EnumerateOpenGLDrivers()
{
    const std::vector<std::string>* pl = ListedDescriptions();
    if (pl == nullptr)
        return 0;
    return pl->size() < static_cast<size_t>(GLS_MAX_DRIVERS) ? static_cast<int>(pl->size()) : GLS_MAX_DRIVERS;
}

int GetOpenGLDriverInfo(int nIndex, OpenGLDriverInfo* pInfo)
{
    if (pInfo == nullptr || nIndex < 0 || nIndex >= EnumerateOpenGLDrivers())
        return GLS_ERROR_BAD_ARGUMENT;
    *pInfo = OpenGLDriverInfo();
    const std::string& s = (*ListedDescriptions())[static_cast<size_t>(nIndex)];
    snprintf(pInfo->aDriverDescription, sizeof(pInfo->aDriverDescription), "%s", s.c_str());
    return GLS_OK;
}
