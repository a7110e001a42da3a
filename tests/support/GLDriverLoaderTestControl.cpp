// The OpenGL driver loader's test control: answers the loader's hook with the test's list.
#include "GLDriverLoaderTestControl.h"

namespace {
std::vector<std::string> g_lDescriptions;
} // namespace

// The loader's hook (weak in the loader): never null, so the machine's drivers are never listed.
const std::vector<std::string>* GLDriverLoaderTestDescriptions()
{
    return &g_lDescriptions;
}

void SetOpenGLDriversForTest(const std::vector<std::string>* plDescriptions)
{
    g_lDescriptions = plDescriptions != nullptr ? *plDescriptions : std::vector<std::string>();
}
