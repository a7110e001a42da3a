// The OpenGL driver loader's test control: answers the loader's hook with the test's list.
#include "GLDriverLoaderTestControl.h"

namespace {
bool g_bListSet = false;
std::vector<std::string> g_lDescriptions;
} // namespace

// The loader's hook (weak in the loader).
const std::vector<std::string>* GLDriverLoaderTestDescriptions()
{
    return g_bListSet ? &g_lDescriptions : nullptr;
}

void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions)
{
    g_bListSet = plDescriptions != nullptr;
    g_lDescriptions = plDescriptions != nullptr ? *plDescriptions : std::vector<std::string>();
}
